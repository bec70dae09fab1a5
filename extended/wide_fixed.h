#pragma once
// Unsigned fixed-point numbers of N 64-bit words for the software sine, cosine
// and arctangent. A TWide<N> holds the fraction W / 2^(64 N) in [0, 1), least
// significant word first. Everything is integer arithmetic (uint64 and
// unsigned __int128), so the same bits come out on every target, and
// constexpr, so small tables can be built by the compiler.

#include <array>
#include <bit>
#include <cstdint>

#include "extended/u128.h"
#include "target/wide_arith.h"

namespace rotavix::internal::wide {

using u64 = std::uint64_t;

template <int N>
struct TWide {
    std::array<u64, N> W{};  // W[N - 1] is the most significant word

    constexpr bool IsZero() const {
        for (u64 w : W)
            if (w != 0) return false;
        return true;
    }
    friend constexpr bool operator==(const TWide&, const TWide&) = default;
};

// Two words are one unsigned __int128, which the compiler handles best.
constexpr u128 AsU128(const TWide<2>& a) { return (u128{a.W[1]} << 64) | a.W[0]; }
constexpr TWide<2> FromU128(u128 v) { return {{static_cast<u64>(v), static_cast<u64>(v >> 64)}}; }

template <int N>
constexpr TWide<N> Add(const TWide<N>& a, const TWide<N>& b) {  // modulo 1
    if constexpr (N == 2) return FromU128(AsU128(a) + AsU128(b));
    TWide<N> r;
    u64 carry = 0;
    for (int i = 0; i < N; ++i) {
        const u128 s = u128{a.W[i]} + b.W[i] + carry;
        r.W[i] = static_cast<u64>(s);
        carry = static_cast<u64>(s >> 64);
    }
    return r;
}

template <int N>
constexpr TWide<N> Sub(const TWide<N>& a, const TWide<N>& b) {  // modulo 1
    if constexpr (N == 2) return FromU128(AsU128(a) - AsU128(b));
    TWide<N> r;
    u64 borrow = 0;
    for (int i = 0; i < N; ++i) {
        const u128 d = u128{a.W[i]} - b.W[i] - borrow;
        r.W[i] = static_cast<u64>(d);
        borrow = static_cast<u64>(d >> 64) & 1;
    }
    return r;
}

template <int N>
constexpr bool Less(const TWide<N>& a, const TWide<N>& b) {
    for (int i = N - 1; i >= 0; --i)
        if (a.W[i] != b.W[i]) return a.W[i] < b.W[i];
    return false;
}

// The top N words of the exact product: a * b truncated, error below one unit.
// Always inline: in WebAssembly a call passes the words through memory.
template <int N>
[[gnu::always_inline]] constexpr TWide<N> MulHigh(const TWide<N>& a, const TWide<N>& b) {
    if constexpr (N == 2) {
        const u128 low = MulWide(a.W[0], b.W[0]), cross1 = MulWide(a.W[0], b.W[1]);
        const u128 cross2 = MulWide(a.W[1], b.W[0]), high = MulWide(a.W[1], b.W[1]);
        const u128 middle = (low >> 64) + static_cast<u64>(cross1) + static_cast<u64>(cross2);
        return FromU128(high + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64));
    }
    std::array<u64, 2 * N> p{};
    for (int i = 0; i < N; ++i) {
        u64 carry = 0;
        for (int j = 0; j < N; ++j) {
            const u128 t = MulWide(a.W[i], b.W[j]) + p[i + j] + carry;
            p[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        p[i + N] = carry;
    }
    TWide<N> r;
    for (int i = 0; i < N; ++i) r.W[i] = p[i + N];
    return r;
}

// The top two words of a two-word product from three of its four 64 x 64
// products, the lowest left out: below a * b / 2^128 by less than 3.
[[gnu::always_inline]] constexpr u128 MulHighOfThree(u128 a, u128 b) {
    const auto a1 = static_cast<u64>(a >> 64), a0 = static_cast<u64>(a);
    const auto b1 = static_cast<u64>(b >> 64), b0 = static_cast<u64>(b);
    return MulWide(a1, b1) + (MulWide(a1, b0) >> 64) + (MulWide(a0, b1) >> 64);
}

// a * m for a small integer m; returns the words that overflow the fraction.
template <int N>
constexpr u64 MulSmall(TWide<N>& a, u64 m) {
    u64 carry = 0;
    for (int i = 0; i < N; ++i) {
        const u128 t = MulWide(a.W[i], m) + carry;
        a.W[i] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
    return carry;
}

// (high * 2^(64 N) + a) / d truncated, for high < d; returns the remainder.
template <int N>
constexpr u64 DivSmall(TWide<N>& a, u64 d, u64 high = 0) {
    u64 rem = high;
    for (int i = N - 1; i >= 0; --i) {
        const u128 cur = (u128{rem} << 64) | a.W[i];
        a.W[i] = static_cast<u64>(cur / d);
        rem = static_cast<u64>(cur % d);
    }
    return rem;
}

template <int N>
constexpr TWide<N> ShiftRight(const TWide<N>& a, int s) {
    if constexpr (N == 2) return FromU128(s < 128 ? ShiftRightWide(AsU128(a), s) : 0);
    TWide<N> r;
    const int words = s / 64, bits = s % 64;
    for (int i = 0; i + words < N; ++i) {
        u64 w = a.W[i + words] >> bits;
        if (bits != 0 && i + words + 1 < N) w |= a.W[i + words + 1] << (64 - bits);
        r.W[i] = w;
    }
    return r;
}

template <int N>
constexpr TWide<N> ShiftLeft(const TWide<N>& a, int s) {
    if constexpr (N == 2) return FromU128(s < 128 ? ShiftLeftWide(AsU128(a), s) : 0);
    TWide<N> r;
    const int words = s / 64, bits = s % 64;
    for (int i = N - 1; i - words >= 0; --i) {
        u64 w = a.W[i - words] << bits;
        if (bits != 0 && i - words - 1 >= 0) w |= a.W[i - words - 1] >> (64 - bits);
        r.W[i] = w;
    }
    return r;
}

template <int N>
constexpr int CountLeadingZeros(const TWide<N>& a) {
    for (int i = N - 1; i >= 0; --i)
        if (a.W[i] != 0) return (N - 1 - i) * 64 + std::countl_zero(a.W[i]);
    return 64 * N;
}

// The fraction p / q for p < q.
template <int N>
constexpr TWide<N> Fraction(u64 p, u64 q) {
    TWide<N> r;
    DivSmall(r, q, p);
    return r;
}

// The top M words of a wider number (M <= N), truncated.
template <int M, int N>
constexpr TWide<M> Top(const TWide<N>& a) {
    TWide<M> r;
    for (int i = 0; i < M; ++i) r.W[i] = a.W[N - M + i];
    return r;
}

}  // namespace rotavix::internal::wide
