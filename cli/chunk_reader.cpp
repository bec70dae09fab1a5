#include "cli/chunk_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

// Windows and Node have no poll() for standard input.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define ROTAVIX_HAVE_POLL 1
#include <fcntl.h>
#include <poll.h>
#endif

#include "base/byte_scan.h"

namespace rotavix::internal {
namespace {

#if ROTAVIX_HAVE_POLL
constexpr bool CanWait = true;  // each read of a pipe or terminal waits in poll() first
#else
constexpr bool CanWait = false;
#endif

// The line ends among the first `limit` ones of text: how many, and where the
// text after the last of them starts (0 without any). Sixteen bytes at a time.
struct TLineEnds {
    std::size_t Count = 0;
    std::size_t Cut = 0;
};

TLineEnds FindLineEnds(const char* text, std::size_t size, std::size_t limit) {
    TLineEnds ends;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        unsigned mask = LanesEqual<'\n'>(LoadSixteen(text + i));
        if (mask == 0) continue;
        unsigned bits = mask - ((mask >> 1) & 0x5555);  // the 16-bit population count
        bits = (bits & 0x3333) + ((bits >> 2) & 0x3333);
        bits = (bits + (bits >> 4)) & 0x0f0f;
        const std::size_t count = (bits + (bits >> 8)) & 0x1f;
        if (ends.Count + count < limit) {
            ends.Count += count;
            ends.Cut = i + 32 - static_cast<std::size_t>(__builtin_clz(mask));  // after the last line end
            continue;
        }
        for (; ends.Count < limit; mask &= mask - 1, ++ends.Count)  // the limit is reached in this block
            ends.Cut = i + static_cast<std::size_t>(__builtin_ctz(mask)) + 1;
        return ends;
    }
    for (; i < size && ends.Count < limit; ++i)
        if (text[i] == '\n') ends = {ends.Count + 1, i + 1};
    return ends;
}

}  // namespace

TChunkReader::TChunkReader(int fd, TChunkLimits limits, const TRunStop* stop) : Fd(fd), Limits(limits), Stop(stop) {
    struct stat status;
    NeverWaits = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
#if ROTAVIX_HAVE_POLL
    // poll() never finds an end not open for reading readable; read() at once fails there.
    NeverWaits = NeverWaits || (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY;
#endif
}

bool TChunkReader::MoreAtHand() const {
    if (NeverWaits) return true;
#if ROTAVIX_HAVE_POLL
    pollfd ready{Fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;  // also at the end of the input, or on an error, which read then reports
#else
    return false;  // a pipe's lines are converted as each read brings them
#endif
}

bool TChunkReader::WaitForInput() {
    if (Stop != nullptr && Stop->Raised()) return false;
#if ROTAVIX_HAVE_POLL
    if (NeverWaits) return true;
    pollfd ready[2] = {{Fd, POLLIN, 0}, {Stop != nullptr ? Stop->WakeFd() : -1, POLLIN, 0}};
    while (::poll(ready, 2, -1) < 0)
        if (errno != EINTR) return true;  // the read then waits, or reports the error
    return ready[1].revents == 0;
#else
    return true;  // a read waiting for input here wakes only when input comes
#endif
}

bool TChunkReader::ReadMore(std::string& text, std::size_t amount) {
    const std::size_t size = text.size();
    for (;;) {
        if (!WaitForInput()) {
            Stopped = Ended = true;
            return false;
        }
        text.resize(size + amount);
        ssize_t n = ::read(Fd, text.data() + size, amount);
        if (n < 0 && (errno == EINTR || (errno == EAGAIN && CanWait))) {  // EAGAIN: non-blocking input
            text.resize(size);
            continue;
        }
        if (n < 0) {
            text.resize(size);
            throw std::system_error(errno, std::generic_category(), "cannot read input");
        }
        text.resize(size + static_cast<std::size_t>(n));
        if (n == 0) Ended = true;
        return n > 0;
    }
}

void TChunkReader::SkipRestOfLine() {
    Carry.clear();
    while (!Ended) {
        if (!ReadMore(Carry, Limits.Bytes)) break;
        const std::size_t end = Carry.find('\n');
        if (end != std::string::npos) {
            Carry.erase(0, end + 1);
            return;
        }
        Carry.clear();
    }
}

bool TChunkReader::Next(TChunk& chunk, TFunctionRef<void()> onGrow) {
    std::string& input = chunk.Input;
    input.assign(Carry);
    Carry.clear();
    chunk.OversizedLine = false;
    chunk.Large = false;

    TLineEnds ends;            // in input before scanned
    std::size_t scanned = 0;
    for (;;) {
        if (Stopped) return false;
        if (ends.Count < Limits.Lines) {
            const TLineEnds more = FindLineEnds(input.data() + scanned, input.size() - scanned, Limits.Lines - ends.Count);
            if (more.Count > 0) ends = {ends.Count + more.Count, scanned + more.Cut};
            scanned = input.size();
        }
        // A full chunk goes, and so do the whole lines at hand whenever more
        // input would have to be waited for: a slow producer's lines are not
        // held back waiting for a full chunk.
        const bool full = ends.Count == Limits.Lines || input.size() >= Limits.Bytes;
        if (ends.Count > 0 && (full || Ended || !MoreAtHand())) {
            Carry.assign(input, ends.Cut);
            input.resize(ends.Cut);
            return true;
        }
        if (Ended) return !input.empty();  // the last line, without a line end

        std::size_t amount;
        if (input.size() >= Limits.Bytes) {
            // One line longer than a chunk: let it grow, up to the line limit.
            if (!chunk.Large) {
                onGrow();
                chunk.Large = true;
            }
            // A CR before the line end is not part of the line: a line of
            // LineBytes and a CR waits for one more byte, which tells.
            const std::size_t size = input.size();
            if (size > Limits.LineBytes + 1 || (size == Limits.LineBytes + 1 && input.back() != '\r')) {
                input.clear();
                chunk.OversizedLine = true;
                SkipRestOfLine();
                return !Stopped;
            }
            amount = size > Limits.LineBytes ? 1 : std::min(std::max(size / 2, Limits.Bytes), Limits.LineBytes + 1 - size);
        } else {
            amount = Limits.Bytes - input.size();
        }
        ReadMore(input, amount);
    }
}

}  // namespace rotavix::internal
