#pragma once
// 128-bit unsigned integers, which GCC and clang provide on every target we
// build for (x86-64, arm64, WebAssembly).

namespace rotavix::internal {

using u128 = unsigned __int128;

}  // namespace rotavix::internal
