#include "cli/chunk_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace rotavix::cli {
bool TChunkReader::ReadMore(std::string& text, std::size_t amount) {
    const std::size_t size = text.size();
    text.resize(size + amount);
    for (;;) {
        ssize_t n = ::read(Fd, text.data() + size, amount);
        if (n < 0 && errno == EINTR) continue;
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

    std::size_t scanned = 0;  // input before this holds `lines` line ends
    std::size_t lines = 0;
    std::size_t cut = 0;      // just after the last line end found
    bool grown = false;
    for (;;) {
        while (lines < Limits.Lines) {
            const void* end = std::memchr(input.data() + scanned, '\n', input.size() - scanned);
            if (end == nullptr) {
                scanned = input.size();
                break;
            }
            cut = static_cast<std::size_t>(static_cast<const char*>(end) - input.data()) + 1;
            scanned = cut;
            ++lines;
        }
        // Whole lines at hand go out at once, so a slow producer's lines are
        // not held back waiting for more input.
        if (lines > 0) {
            Carry.assign(input, cut);
            input.resize(cut);
            chunk.Large = grown;
            return true;
        }
        chunk.Large = grown;
        if (Ended) return !input.empty();  // the last line, without a line end

        std::size_t amount;
        if (input.size() >= Limits.Bytes) {
            // One line longer than a chunk: let it grow, up to the line limit.
            if (!grown) {
                onGrow();
                grown = chunk.Large = true;
            }
            if (input.size() > Limits.LineBytes) {
                input.clear();
                chunk.OversizedLine = true;
                SkipRestOfLine();
                return true;
            }
            amount = std::min(std::max(input.size() / 2, Limits.Bytes), Limits.LineBytes + 1 - input.size());
        } else {
            amount = Limits.Bytes - input.size();
        }
        ReadMore(input, amount);
    }
}

}  // namespace rotavix::cli
