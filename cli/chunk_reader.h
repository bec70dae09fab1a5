#pragma once
// Cuts a byte stream into chunks of whole lines.

#include <string>

#include "cli/chunk.h"
#include "cli/run_stop.h"
#include "base/function_ref.h"

namespace rotavix::internal {

class TChunkReader {
public:
    // With a stop, reading ends once it is raised: a read waiting for input
    // wakes, and no read starts after it.
    TChunkReader(int fd, TChunkLimits limits, const TRunStop* stop = nullptr);

    // Fills chunk.Input (and chunk.OversizedLine) with the next lines: as many
    // whole lines as the limits allow, but no more than are at hand when more
    // input would have to be waited for. onGrow runs once before the chunk
    // grows beyond Limits.Bytes for a single long line, and may wait there.
    // Returns false at the end of the input, and once stopped: then the lines
    // read but not handed over are dropped. Throws std::system_error on a read
    // error. Never inlined, for the reason TLineConverter::ConvertLines gives:
    // its scan for line ends runs in the optimizing tier's code.
    [[gnu::noinline]] bool Next(TChunk& chunk, TFunctionRef<void()> onGrow);

private:
    // Reads once and appends to text; false at the end of the input or when
    // stopped.
    bool ReadMore(std::string& text, std::size_t amount);
    // Waits until a read would not block; false when stopped first.
    bool WaitForInput();
    // Discards input up to and including the next line end.
    void SkipRestOfLine();
    // Whether a read would return at once: always for a regular file.
    bool MoreAtHand() const;

    int Fd;
    TChunkLimits Limits;
    const TRunStop* Stop;
    std::string Carry;  // bytes read after the last chunk's cut
    bool Ended = false;
    bool Stopped = false;
    bool NeverWaits = false;  // a regular file, or an end not open for reading
};

}  // namespace rotavix::internal
