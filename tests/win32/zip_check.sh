#!/bin/sh
# zip_check.sh BUILD_DIR VERSION
# CPack's zip for Windows: rotavix.exe and rotavix-convert.exe side by side,
# with the licence, and nothing else; the window's version resource names
# the project's version.
set -eu
build=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G ZIP -B "$out" >"$out/cpack.log" 2>&1) || fail "cpack: $(cat "$out/cpack.log")"
zip=$out/rotavix-$version-win64.zip
[ -f "$zip" ] || fail "no $zip: $(ls "$out")"
listing=$(/usr/bin/python3 -c 'import sys, zipfile; print("\n".join(sorted(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if not n.endswith("/"))))' "$zip")
expected=$(printf '%s\n' "rotavix-$version-win64/LICENSE.txt" "rotavix-$version-win64/bin/rotavix-convert.exe" \
    "rotavix-$version-win64/bin/rotavix.exe")
[ "$listing" = "$expected" ] || fail "the zip holds
$listing
not
$expected"
# The version resource, as UTF-16 text in the .exe: "ProductVersion" then the version.
/usr/bin/python3 - "$zip" "$version" <<'PY' || fail "rotavix.exe has no version resource for $version"
import sys, zipfile
archive, version = sys.argv[1], sys.argv[2]
exe = zipfile.ZipFile(archive).read(f"rotavix-{version}-win64/bin/rotavix.exe")
wanted = "ProductVersion".encode("utf-16-le")
at = exe.find(wanted)
sys.exit(0 if at >= 0 and version.encode("utf-16-le") in exe[at:at + 80] else 1)
PY
echo "$zip: $(echo "$listing" | tr '\n' ' ')"
