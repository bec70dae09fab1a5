#!/bin/sh
# installed_check.sh install BUILD_DIR SOURCE_DIR PYTHON PYTHON_DIR
# installed_check.sh deb DEBS_DIR SOURCE_DIR PYTHON PYTHON_DIR
# The library as a program outside Rotavix finds it: installed by
# `cmake --install` into a scratch prefix, or unpacked from the .deb packages
# in DEBS_DIR (tests/package builds them). There librotavix.so.1 must carry its
# SONAME and export exactly the C names of lib/librotavix.symbols; the example
# consumer is built with find_package(Rotavix) and with pkg-config, with
# -ffast-math, as C++17, with the old string ABI (-D_GLIBCXX_USE_CXX11_ABI=0),
# with the debug containers (-D_GLIBCXX_DEBUG) and against the static library;
# the C program and the ctypes snippet of docs/examples use the shared
# library; each must print the converter's contract lines. Debian's python3
# must import the installed package (PYTHON_DIR, relative to the prefix; empty:
# no package; the packages have it in lib/python3/dist-packages).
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
for header in rotavix.h rotavix.hpp; do
    [ -f "$prefix/include/rotavix/$header" ] || fail "include/rotavix/$header missing"
done
for file in RotavixConfig.cmake RotavixConfigVersion.cmake RotavixTargets.cmake; do
    [ -f "$libdir/cmake/Rotavix/$file" ] || fail "cmake/Rotavix/$file missing"
done
[ -f "$libdir/pkgconfig/rotavix.pc" ] || fail "pkgconfig/rotavix.pc missing"

shared=$libdir/librotavix.so.1
[ -f "$shared" ] && [ -L "$libdir/librotavix.so" ] || fail "librotavix.so.1 or its link librotavix.so missing"
readelf -d "$shared" | grep -q 'SONAME.*\[librotavix\.so\.1\]' || fail "librotavix.so.1 has no SONAME librotavix.so.1"
nm -D --defined-only "$shared" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort >"$scratch/exported"
sort "$source/lib/librotavix.symbols" | diff - "$scratch/exported" >"$scratch/symbols.diff" ||
    fail "librotavix.so.1 exports other names than lib/librotavix.symbols: $(cat "$scratch/symbols.diff")"
# The unpacked or scratch tree is not on the loader's path.
export LD_LIBRARY_PATH="$libdir"

# The contract's inputs and lines, by command.
table=$source/tests/contract/converter_lines.tsv
for command in to-quaternion to-euler; do
    grep "^$command	" "$table" | awk -F '\t=\t' '{ sub(/^[^\t]*\t?/, "", $1); print $1 }' >"$scratch/$command.in"
    grep "^$command	" "$table" | awk -F '\t=\t' '{ print $2 }' >"$scratch/$command.expected"
done

check_lines() {  # check_lines HOW COMMAND PROGRAM...
    how=$1 command=$2
    shift 2
    "$@" <"$scratch/$command.in" >"$scratch/$command.out" 2>"$scratch/stderr" || fail "$how: the program failed"
    cmp -s "$scratch/$command.out" "$scratch/$command.expected" ||
        fail "$how: $command lines differ: $(diff "$scratch/$command.expected" "$scratch/$command.out")"
}

check_consumer() {  # check_consumer PROGRAM HOW
    for command in to-quaternion to-euler; do
        check_lines "$2" "$command" "$1" "$command"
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
# The C++ layer from C++17 on, and under other standard-library ABIs: nothing
# of the standard library crosses into the library.
for flags in "-std=c++17 -ffast-math" "-std=c++17 -D_GLIBCXX_USE_CXX11_ABI=0" "-std=c++20 -D_GLIBCXX_DEBUG"; do
    # shellcheck disable=SC2046,SC2086
    g++ $flags -O2 -Wall -Wextra -Werror "$source/examples/consumer/main.cpp" -o "$scratch/pc-consumer" \
        $(pkg-config --cflags --libs rotavix) || fail "the pkg-config consumer does not build with $flags"
    check_consumer "$scratch/pc-consumer" "pkg-config, $flags"
done
# shellcheck disable=SC2046
g++ -std=c++17 -O2 "$source/examples/consumer/main.cpp" -o "$scratch/static-consumer" $(pkg-config --cflags rotavix) \
    "$libdir/librotavix.a" $(pkg-config --libs-only-other --static rotavix) ||
    fail "the consumer does not build against librotavix.a"
! readelf -d "$scratch/static-consumer" | grep -q 'librotavix' || fail "the static consumer needs librotavix.so"
check_consumer "$scratch/static-consumer" "librotavix.a"

# The C header as C, and the C program and the ctypes snippet from docs/.
# shellcheck disable=SC2046
gcc -std=c99 -Wall -Wextra -pedantic -Werror "$source/docs/examples/rotavix.c" -o "$scratch/rotavix-c" \
    $(pkg-config --cflags --libs rotavix) || fail "docs/examples/rotavix.c does not build as C99"
check_lines "the C program" to-euler "$scratch/rotavix-c" to-euler
check_lines "the C program" to-quaternion "$scratch/rotavix-c" to-quaternion
grep -Eqx "rotavix 1.2.0: $(wc -l <"$scratch/to-quaternion.in") rows, [0-9]+ converted, [1-9][0-9]* reported" \
    "$scratch/stderr" || fail "the C program's batch gave $(cat "$scratch/stderr")"
check_lines "the ctypes snippet" to-quaternion "$python" "$source/docs/examples/rotavix_ctypes.py" "$shared"

if [ -n "$python_dir" ]; then
    PYTHONPATH=$prefix/$python_dir "$python" -c "
import rotavix
assert rotavix.__file__.startswith('$prefix/'), rotavix.__file__
assert rotavix.to_quaternion('30', '45', '60').texts == (' 0.82236', ' 0.36042', ' 0.43968', ' 0.02226')
" || fail "the installed module does not import or convert"
fi
echo "$mode: the library, its CMake and pkg-config files${python_dir:+ and the Python module} work from $prefix"
