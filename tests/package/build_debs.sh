#!/bin/sh
# build_debs.sh CPACK BUILD_DIR DEBS_DIR
# Builds the .deb packages from the build's install rules into DEBS_DIR, as
# make package does, for the tests that check and unpack them.
set -eu
cpack=$1 build=$2 debs=$3
rm -rf "$debs"
if ! "$cpack" -G DEB -B "$debs" --config "$build/CPackConfig.cmake" >"$debs.log" 2>&1; then
    cat "$debs.log" >&2
    echo "FAIL: cpack could not build the packages" >&2
    exit 1
fi
ls "$debs"/*.deb
