#!/bin/sh
# installed_check.sh install BUILD_DIR SOURCE_DIR PYTHON PYTHON_DIR
# installed_check.sh deb DEBS_DIR SOURCE_DIR PYTHON PYTHON_DIR
# The library as a program outside Rotavix finds it: installed by
# `cmake --install` into a scratch prefix, or unpacked from the .deb packages
# in DEBS_DIR (tests/package builds them). There the example consumer is built
# twice, with find_package(Rotavix) and with pkg-config, both with -ffast-math,
# and must print the converter's contract lines; Debian's python3 must import
# the installed module (PYTHON_DIR, relative to the prefix; empty: no module;
# the packages have it in lib/python3/dist-packages).
set -eu
mode=$1 build=$2 source=$3 python=$4 python_dir=${5:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

case $mode in
install)
    prefix=$scratch/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
    ;;
deb)
    for deb in "$build"/*.deb; do
        dpkg-deb -x "$deb" "$scratch/root"
    done
    prefix=$scratch/root/usr
    python_dir=${python_dir:+lib/python3/dist-packages}
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

libdir=$(dirname "$(find "$prefix" -name librotavix.a | head -n 1)")
[ -f "$libdir/librotavix.a" ] || fail "librotavix.a missing"
[ -f "$prefix/include/rotavix/rotavix.h" ] || fail "include/rotavix/rotavix.h missing"
for file in RotavixConfig.cmake RotavixConfigVersion.cmake RotavixTargets.cmake; do
    [ -f "$libdir/cmake/Rotavix/$file" ] || fail "cmake/Rotavix/$file missing"
done
[ -f "$libdir/pkgconfig/rotavix.pc" ] || fail "pkgconfig/rotavix.pc missing"

# The contract's inputs and lines, by command.
table=$source/tests/contract/converter_lines.tsv
for command in to-quaternion to-euler; do
    grep "^$command	" "$table" | awk -F '\t=\t' '{ sub(/^[^\t]*\t?/, "", $1); print $1 }' >"$scratch/$command.in"
    grep "^$command	" "$table" | awk -F '\t=\t' '{ print $2 }' >"$scratch/$command.expected"
done

check_consumer() {  # check_consumer PROGRAM HOW
    for command in to-quaternion to-euler; do
        "$1" "$command" <"$scratch/$command.in" >"$scratch/$command.out" 2>"$scratch/stderr" ||
            fail "$2: the consumer failed"
        cmp -s "$scratch/$command.out" "$scratch/$command.expected" ||
            fail "$2: $command lines differ: $(diff "$scratch/$command.expected" "$scratch/$command.out")"
    done
    grep -qx 'rotavix 1.2.0: 30, 45, 60 -> 0.82236 0.36042 0.43968 0.02226' "$scratch/stderr" ||
        fail "$2: the batch gave $(cat "$scratch/stderr")"
}

cmake -S "$source/examples/consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-ffast-math" >/dev/null || fail "find_package(Rotavix) failed"
cmake --build "$scratch/consumer" >/dev/null || fail "the CMake consumer does not build"
check_consumer "$scratch/consumer/rotavix-consumer" "find_package"

# A request for another major version is refused.
mkdir "$scratch/v2"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(V2 LANGUAGES CXX)\nfind_package(Rotavix 2 REQUIRED)\n' \
    >"$scratch/v2/CMakeLists.txt"
if cmake -S "$scratch/v2" -B "$scratch/v2/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1; then
    fail "find_package(Rotavix 2) was satisfied by 1.2.0"
fi

export PKG_CONFIG_PATH="$libdir/pkgconfig"
[ "$(pkg-config --modversion rotavix)" = "1.2.0" ] || fail "pkg-config gives version $(pkg-config --modversion rotavix)"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -ffast-math "$source/examples/consumer/main.cpp" -o "$scratch/pc-consumer" \
    $(pkg-config --cflags --libs rotavix) || fail "the pkg-config consumer does not build"
check_consumer "$scratch/pc-consumer" "pkg-config"

if [ -n "$python_dir" ]; then
    PYTHONPATH=$prefix/$python_dir "$python" -c "
import rotavix
assert rotavix.__file__.startswith('$prefix/'), rotavix.__file__
assert rotavix.to_quaternion('30', '45', '60').texts == (' 0.82236', ' 0.36042', ' 0.43968', ' 0.02226')
" || fail "the installed module does not import or convert"
fi
echo "$mode: the library, its CMake and pkg-config files${python_dir:+ and the Python module} work from $prefix"
