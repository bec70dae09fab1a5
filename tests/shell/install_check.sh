#!/bin/sh
# install_check.sh BUILD_DIR
# Installs the build into a scratch prefix as `cmake --install` does for a
# user, and checks what a desktop finds there: both programs in bin/ with their
# manual pages, a valid desktop entry that starts rotavix with the icon
# Rotavix, and the icon in the hicolor theme in every size.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in rotavix rotavix-convert; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program missing"
    [ -f "$prefix/share/man/man1/$program.1.gz" ] || fail "share/man/man1/$program.1.gz missing"
done
entry=$prefix/share/applications/Rotavix.desktop
[ -f "$entry" ] || fail "share/applications/Rotavix.desktop missing"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
for line in Name=Rotavix Exec=rotavix Icon=Rotavix StartupWMClass=Rotavix; do
    grep -qx "$line" "$entry" || fail "the entry lacks $line"
done
for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/Rotavix.png
    [ -f "$icon" ] || fail "hicolor ${size}x${size} icon missing"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not $size x $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/Rotavix.svg" ] || fail "scalable icon missing"

# The installed converter runs from its installed path.
[ "$("$prefix/bin/rotavix-convert" to-quaternion 30 45 60)" = "$(printf ' 0.82236\t 0.36042\t 0.43968\t 0.02226')" ] ||
    fail "installed rotavix-convert gives another result"
echo "installed into $prefix: programs, desktop entry and icons as expected"
