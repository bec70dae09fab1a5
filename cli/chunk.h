#pragma once
// A chunk: the unit of work of the streaming converter. It holds whole input
// lines, so that any worker can convert it alone, and the output of exactly
// those lines, so that chunks written in sequence order give the lines in
// input order.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rotavix::internal {

struct TChunkLimits {
    std::size_t Bytes = 64 * 1024;        // a chunk is cut at the last line end within this size...
    std::size_t Lines = 2048;             // ...or after this many lines, which bounds its output
    std::size_t LineBytes = 16u << 20;    // a longer line (a CR before its LF not counted) is dropped
                                          // and gets an error line
};

// On a cache line of its own: the worker converting a chunk updates its
// Output's length with every append, next to the chunks of other workers.
struct alignas(64) TChunk {
    std::uint64_t Sequence = 0;
    // Whole lines, each ending in '\n'; only the last chunk of the input may end
    // in a line without one.
    std::string Input;
    // Set instead of Input for one line longer than TChunkLimits::LineBytes.
    bool OversizedLine = false;
    // The first line of the whole input is a header.
    bool FirstLineIsHeader = false;
    // Input grew beyond TChunkLimits::Bytes to hold one long line.
    bool Large = false;
    std::string Output;
};

}  // namespace rotavix::internal
