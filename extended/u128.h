#pragma once
// 128-bit unsigned integers, which GCC and clang provide on every target we
// build for (x86-64, arm64, WebAssembly).

#include <cstdint>

namespace rotavix::internal {

using u128 = unsigned __int128;

// a 2^63 (by63) or a 2^64, built from its words: a shift by a variable count
// would be a branch or a library call in WebAssembly.
constexpr u128 TimesTwoTo63Or64(std::uint64_t a, bool by63) {
    return u128{by63 ? a >> 1 : a} << 64 | (by63 ? a << 63 : 0);
}

}  // namespace rotavix::internal
