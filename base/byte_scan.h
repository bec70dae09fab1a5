#pragma once
// Finding given bytes sixteen at a time: the loops that look for a field's
// TAB, a line's end or a decimal comma. With SSE2 a block of 16 bytes is one
// load and one compare per byte value; elsewhere (arm64, WebAssembly) the same
// masks come from a plain loop over the block.
//
//   LanesEqual<'\t', '\n'>(LoadSixteen("1\t2\n...")) -> 0b1010: bytes 1 and 3
//   FindFirstOf<'\t'>(p, end)                         -> the first TAB, or end

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rotavix::internal {

#if defined(__SSE2__)
using TSixteen = __m128i;

// The 16 bytes at p, all of which must be readable.
inline TSixteen LoadSixteen(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Bit i set for each byte i of bytes that is one of Bytes.
template <char... Bytes>
inline unsigned LanesEqual(TSixteen bytes) {
    __m128i equal = _mm_setzero_si128();
    ((equal = _mm_or_si128(equal, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Bytes)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(equal));
}
#else
struct TSixteen {
    char Bytes[16];
};

inline TSixteen LoadSixteen(const char* p) {
    TSixteen block;
    for (int i = 0; i < 16; ++i) block.Bytes[i] = p[i];
    return block;
}

template <char... Bytes>
inline unsigned LanesEqual(const TSixteen& block) {
    unsigned lanes = 0;
    for (int i = 0; i < 16; ++i) lanes |= static_cast<unsigned>(((block.Bytes[i] == Bytes) || ...)) << i;
    return lanes;
}
#endif

// Bit i set for each byte i of a text of size bytes, size at most 16.
inline unsigned TextLanes(std::size_t size) { return (1u << size) - 1; }

// The first byte from p on that is one of Bytes; end if there is none.
template <char... Bytes>
inline const char* FindFirstOf(const char* p, const char* end) {
    for (; end - p >= 16; p += 16)
        if (const unsigned lanes = LanesEqual<Bytes...>(LoadSixteen(p))) return p + __builtin_ctz(lanes);
    for (; p != end; ++p)
        if (((*p == Bytes) || ...)) return p;
    return end;
}

}  // namespace rotavix::internal
