#pragma once
// Scanning a field text sixteen bytes at a time, where the 16 bytes from its
// start are readable: in a buffer, whose storage always holds at least 16
// bytes (its capacity, never below 15 characters, and the terminating NUL), or
// in place in a larger block. A text of up to 16 characters is read with one
// load; the lanes past the text are masked off and never decide anything.

#include <cstddef>

#include "fieldtext/field_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define ROTAVIX_BUFFER_SCAN 1

namespace rotavix {

inline bool FitsOneLoad(const TFieldText& buffer) { return buffer.size() <= 16 && buffer.capacity() >= 15; }

inline __m128i LoadSixteen(const char* text) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text)); }

// Bit i set for each byte i of the text.
inline unsigned TextLanes(std::size_t size) { return (1u << size) - 1; }

inline unsigned LanesEqual(__m128i bytes, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}

}  // namespace rotavix

#endif
