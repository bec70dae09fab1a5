#!/bin/sh
# deb_check.sh DEBS_DIR SOURCE_DIR WITH_PYTHON
# The .deb packages as Debian ships a library: each package there under its
# name and version with the files it owns, lintian without an error or a
# warning, each package's copyright file carrying LICENSE, and the manual pages
# found by name and rendered by man from the unpacked rotavix, the converter's
# page naming every option its --help names.
set -eu
debs=$1 source=$2 with_python=$3
version=1.2.0-1
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# has PACKAGE PATH...: the package holds each path (relative to /).
has() {
    package=$1
    shift
    for path in "$@"; do
        grep -qx "\./$path" "$scratch/$package.list" || fail "$package lacks /$path"
    done
}

packages="rotavix librotavix1 librotavix-dev"
[ "$with_python" = ON ] && packages="$packages python3-rotavix"
for package in $packages; do
    deb=$debs/${package}_${version}_amd64.deb
    [ -f "$deb" ] || fail "no $deb among: $(ls "$debs")"
    [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$deb is not $package"
    dpkg-deb -c "$deb" | awk '{ print $6 }' >"$scratch/$package.list"
    has "$package" "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.Debian.gz"
    mkdir "$scratch/$package"
    dpkg-deb -x "$deb" "$scratch/$package"
    # The copyright file's licence paragraph, unindented, is LICENSE's terms.
    sed -n '/^License: Expat$/,$p' "$scratch/$package/usr/share/doc/$package/copyright" | tail -n +2 |
        sed 's/^ //; s/^\.$//' >"$scratch/terms"
    sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | cmp -s - "$scratch/terms" ||
        fail "$package's copyright file does not carry LICENSE's terms"
done
has rotavix usr/bin/rotavix usr/bin/rotavix-convert \
    usr/share/man/man1/rotavix.1.gz usr/share/man/man1/rotavix-convert.1.gz
has librotavix1 "usr/lib/$multiarch/librotavix.so.1" "usr/lib/$multiarch/librotavix.so.$(echo "$version" | cut -d- -f1)"
dpkg-deb --ctrl-tarfile "$debs/librotavix1_${version}_amd64.deb" | tar -xO ./shlibs | grep -qx "librotavix 1 librotavix1 (>= $version)" ||
    fail "librotavix1 has no shlibs entry for librotavix.so.1"
readelf -d "$scratch/librotavix1/usr/lib/$multiarch/librotavix.so.1" | grep -q 'SONAME.*\[librotavix\.so\.1\]' ||
    fail "librotavix.so.1 has no SONAME librotavix.so.1"
! grep -v '/$' "$scratch/librotavix1.list" | grep -v "usr/lib/$multiarch/librotavix\.so\.\|usr/share/doc/" ||
    fail "librotavix1 carries files of the other packages"
dpkg-deb -f "$debs/librotavix-dev_${version}_amd64.deb" Depends | grep -q "librotavix1 (= $version)" ||
    fail "librotavix-dev does not depend on librotavix1 (= $version)"
has librotavix-dev usr/include/rotavix/rotavix.h usr/include/rotavix/rotavix.hpp "usr/lib/$multiarch/librotavix.a" \
    "usr/lib/$multiarch/librotavix.so" \
    "usr/lib/$multiarch/pkgconfig/rotavix.pc" "usr/lib/$multiarch/cmake/Rotavix/RotavixConfig.cmake"
! grep -q 'rotavix\.h\|librotavix\.a\|cpython' "$scratch/rotavix.list" ||
    fail "rotavix carries files of the other packages"
if [ "$with_python" = ON ]; then
    has python3-rotavix usr/lib/python3/dist-packages/rotavix/__init__.py usr/lib/python3/dist-packages/rotavix/py.typed
    grep -qx '\./usr/lib/python3/dist-packages/rotavix/_rotavix\.cpython-[^/]*\.so' "$scratch/python3-rotavix.list" ||
        fail "python3-rotavix lacks the compiled module in /usr/lib/python3/dist-packages/rotavix"
    dpkg-deb -f "$debs/python3-rotavix_${version}_amd64.deb" Depends | grep -q 'python3-numpy' ||
        fail "python3-rotavix does not depend on python3-numpy"
fi

# lintian on every package at once; an info or a pedantic note does not fail.
set +e
lintian --fail-on error,warning $(for package in $packages; do echo "$debs/${package}_${version}_amd64.deb"; done) \
    >"$scratch/lintian" 2>"$scratch/lintian.err"
status=$?
set -e
cat "$scratch/lintian"
if [ $status -ne 0 ] || grep -q '^[EW]: ' "$scratch/lintian"; then
    cat "$scratch/lintian.err" >&2
    fail "lintian reports errors or warnings (status $status)"
fi

# man finds the pages by name in the unpacked tree and renders them without a
# warning; the converter's page has an entry for every command and option of
# its --help.
export MANPATH="$scratch/rotavix/usr/share/man" MANWIDTH=80
for page in rotavix rotavix-convert; do
    [ "$(man -w "$page")" = "$MANPATH/man1/$page.1.gz" ] || fail "man finds $page as $(man -w "$page" 2>&1)"
    man -E ascii --warnings "$page" 2>"$scratch/man.err" | col -bx >"$scratch/$page.txt"
    [ ! -s "$scratch/man.err" ] || fail "man $page warns: $(cat "$scratch/man.err")"
    grep -Eq "^ +$page +- " "$scratch/$page.txt" || fail "man $page has no NAME line for $page"
done
"$scratch/rotavix/usr/bin/rotavix-convert" --help >"$scratch/help"
for word in to-quaternion to-euler $(grep -o -- '--[a-z][a-z-]*' "$scratch/help" | sort -u); do
    grep -Eq -- "^ +$word( |,|\$)" "$scratch/rotavix-convert.txt" || fail "man rotavix-convert has no entry for $word"
done
echo "$packages $version: lintian clean, man pages found and rendered"
