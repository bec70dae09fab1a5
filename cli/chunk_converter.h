#pragma once
// Converts the lines of one chunk: exactly one output line per input line.

#include "cli/chunk.h"
#include "cli/line_converter.h"

namespace rotavix::internal {

// Appends to chunk.Output one line, with its '\n', per line of chunk.Input:
// a CR before the line end is not part of the last field, and a last line
// without a line end counts. A header line gets the column names; a dropped
// over-long line gets "error: line is longer than <N> bytes".
void ConvertChunk(TLineConverter& converter, TChunk& chunk, const TChunkLimits& limits);

}  // namespace rotavix::internal
