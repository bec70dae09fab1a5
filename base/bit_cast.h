#pragma once
// std::bit_cast where the standard library has it, else the compiler's
// builtin behind it (GCC and clang both have one): emscripten's libc++ lacks it.

#include <bit>

namespace rotavix::internal {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace rotavix::internal
