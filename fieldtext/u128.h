#pragma once
// 128-bit unsigned arithmetic for the decimal reader, in 64-bit words, and
// the powers of five that fit one word. Products go through the target's
// MulWide, which in WebAssembly is no library call.

#include <bit>
#include <cstdint>

#include "extended/u128.h"
#include "target/wide_arith.h"

namespace rotavix::internal {

struct TU128 {
    std::uint64_t Hi = 0, Lo = 0;
};

constexpr bool operator<(TU128 a, TU128 b) { return a.Hi != b.Hi ? a.Hi < b.Hi : a.Lo < b.Lo; }

constexpr TU128 Add(TU128 a, std::uint64_t b) {
    TU128 r{a.Hi, a.Lo + b};
    if (r.Lo < b) ++r.Hi;
    return r;
}

constexpr TU128 Multiply(std::uint64_t a, std::uint64_t b) {
    const u128 p = MulWide(a, b);
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

// a << bits, 0 <= bits < 128; the bits shifted out are lost.
constexpr TU128 ShiftLeft(TU128 a, int bits) {
    if (bits == 0) return a;
    if (bits >= 64) return {a.Lo << (bits - 64), 0};
    return {(a.Hi << bits) | (a.Lo >> (64 - bits)), a.Lo << bits};
}

// The top 128 bits of the 192-bit (top, middle, bottom), top != 0, shifted
// left until bit 127 is set and truncated; shift receives the distance.
constexpr TU128 Normalize192(std::uint64_t top, std::uint64_t middle, std::uint64_t bottom, int& shift) {
    shift = std::countl_zero(top);
    if (shift == 0) return {top, middle};
    return {(top << shift) | (middle >> (64 - shift)), (middle << shift) | (bottom >> (64 - shift))};
}

// a * b, the top 128 bits of 192, normalized as by Normalize192; a * b >= 2^64.
constexpr TU128 Multiply128By64(TU128 a, std::uint64_t b, int& shift) {
    const TU128 low = Multiply(a.Lo, b);
    const TU128 high = Add(Multiply(a.Hi, b), low.Hi);
    return Normalize192(high.Hi, high.Lo, low.Lo, shift);
}

// 5^0 .. 5^27; 5^27 = 7450580596923828125 < 2^63.
inline constexpr std::uint64_t Pow5[28] = {
    1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull,
    9765625ull, 48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull,
    152587890625ull, 762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull,
    476837158203125ull, 2384185791015625ull, 11920928955078125ull, 59604644775390625ull,
    298023223876953125ull, 1490116119384765625ull, 7450580596923828125ull};

}  // namespace rotavix::internal
