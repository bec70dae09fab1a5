#pragma once
// Streams lines from one file descriptor to another, converting them on any
// number of threads. The output is the same, byte for byte, for every number
// of jobs: chunks of whole lines are converted apart, each by a worker with its
// own TLineConverter, and written in input order. Memory stays bounded: a
// fixed pool of chunks circulates among the workers, which also take turns at
// reading and writing, and at most one chunk at a time holds a line longer
// than a chunk.

#include <string>

#include "cli/chunk.h"
#include "cli/line_converter.h"
#include "cli/run_stop.h"

namespace rotavix::internal {

struct TStreamOptions {
    TDirection Direction = TDirection::ToQuaternion;
    TResultOptions Convert;
    bool Header = false;    // the first line is a header
    unsigned Jobs = 1;      // 1: all on the calling thread
    TChunkLimits Limits;
    // Raised (by a signal handler), it ends the run early: reading stops, a
    // write in progress finishes, and chunks not yet written are dropped, so
    // the output is the first lines of the whole output.
    TRunStop* Stop = nullptr;
};

// Converts all of inFd to outFd. Returns an empty text on success or when
// stopped, else what failed, e.g. "cannot write output: Broken pipe"; the run
// stops at the first failure, also while the input is idle.
std::string ConvertStream(int inFd, int outFd, const TStreamOptions& options);

}  // namespace rotavix::internal
