#include "cli/stream_converter.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/chunk_converter.h"
#include "cli/chunk_reader.h"
#include "cli/write_all.h"

namespace rotavix::cli {
namespace {

// WebAssembly without threads (the web page's worker, Node) converts on the
// calling thread whatever the number of jobs.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool ThreadsAvailable = false;
#else
constexpr bool ThreadsAvailable = true;
#endif

// A chunk that grew for a long line gives its memory back before reuse.
void Recycle(TChunk& chunk, const TChunkLimits& limits) {
    const std::size_t keep = 2 * limits.Bytes + 256 * limits.Lines;
    if (chunk.Input.capacity() > keep) std::string().swap(chunk.Input);
    if (chunk.Output.capacity() > keep) std::string().swap(chunk.Output);
    chunk.Output.clear();
}

std::string ConvertInline(int inFd, int outFd, const TStreamOptions& options) {
    TChunkReader reader(inFd, options.Limits);
    TLineConverter converter(options.Direction, options.Convert);
    TChunk chunk;
    try {
        for (bool first = true; reader.Next(chunk, [] {}); first = false) {
            chunk.FirstLineIsHeader = first && options.Header;
            ConvertChunk(converter, chunk, options.Limits);
            WriteAll(outFd, chunk.Output);
            Recycle(chunk, options.Limits);
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// The reader (the calling thread) fills free chunks and queues them; workers
// convert them; the writer takes them back in sequence order. Sequence numbers
// in flight always lie within one pool's size of the next one to write, so
// the finished chunks can wait in a ring indexed by sequence.
class TPipeline {
public:
    explicit TPipeline(const TStreamOptions& options)
        : Options(options), Pool(2 * options.Jobs + 2), Finished(Pool.size(), nullptr) {
        for (auto& chunk : Pool) {
            chunk = std::make_unique<TChunk>();
            Free.push_back(chunk.get());
        }
    }

    std::string Run(int inFd, int outFd) {
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < Options.Jobs; ++i) threads.emplace_back([this] { Work(); });
        threads.emplace_back([this, outFd] { Write(outFd); });
        Read(inFd);
        for (auto& thread : threads) thread.join();
        return Failure;
    }

private:
    void Fail(std::string message) {
        std::lock_guard lock(Mutex);
        if (!Failed) Failure = std::move(message);
        Failed = true;
        Changed.notify_all();
    }

    void Read(int inFd) {
        TChunkReader reader(inFd, Options.Limits);
        std::uint64_t sequence = 0;
        try {
            for (;; ++sequence) {
                TChunk* chunk;
                {
                    std::unique_lock lock(Mutex);
                    Changed.wait(lock, [&] { return !Free.empty() || Failed; });
                    if (Failed) break;
                    chunk = Free.back();
                    Free.pop_back();
                }
                // A long line waits until no other one is in flight.
                auto onGrow = [&] {
                    std::unique_lock lock(Mutex);
                    Changed.wait(lock, [&] { return LargeInFlight == 0 || Failed; });
                    ++LargeInFlight;
                };
                const bool more = reader.Next(*chunk, onGrow);
                std::lock_guard lock(Mutex);
                if (!more) {
                    if (chunk->Large) --LargeInFlight;
                    Free.push_back(chunk);
                    break;
                }
                chunk->Sequence = sequence;
                chunk->FirstLineIsHeader = sequence == 0 && Options.Header;
                Queued.push_back(chunk);
                Changed.notify_all();
            }
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        std::lock_guard lock(Mutex);
        ChunkCount = sequence;
        InputEnded = true;
        Changed.notify_all();
    }

    void Work() {
        TLineConverter converter(Options.Direction, Options.Convert);
        for (;;) {
            TChunk* chunk;
            {
                std::unique_lock lock(Mutex);
                Changed.wait(lock, [&] { return !Queued.empty() || InputEnded || Failed; });
                if (Failed || Queued.empty()) return;
                chunk = Queued.front();
                Queued.pop_front();
            }
            try {
                ConvertChunk(converter, *chunk, Options.Limits);
            } catch (const std::exception& e) {
                Fail(e.what());
                return;
            }
            std::lock_guard lock(Mutex);
            Finished[chunk->Sequence % Finished.size()] = chunk;
            Changed.notify_all();
        }
    }

    void Write(int outFd) {
        for (std::uint64_t next = 0;; ++next) {
            TChunk* chunk;
            {
                std::unique_lock lock(Mutex);
                TChunk*& slot = Finished[next % Finished.size()];
                Changed.wait(lock, [&] { return slot != nullptr || (InputEnded && next == ChunkCount) || Failed; });
                if (Failed || slot == nullptr) return;
                chunk = slot;
                slot = nullptr;
            }
            try {
                WriteAll(outFd, chunk->Output);
            } catch (const std::exception& e) {
                Fail(e.what());
                return;
            }
            Recycle(*chunk, Options.Limits);
            std::lock_guard lock(Mutex);
            if (chunk->Large) --LargeInFlight;
            Free.push_back(chunk);
            Changed.notify_all();
        }
    }

    const TStreamOptions& Options;
    std::vector<std::unique_ptr<TChunk>> Pool;

    std::mutex Mutex;
    std::condition_variable Changed;  // any of the state below changed
    std::vector<TChunk*> Free;
    std::deque<TChunk*> Queued;
    std::vector<TChunk*> Finished;
    unsigned LargeInFlight = 0;
    std::uint64_t ChunkCount = 0;
    bool InputEnded = false;
    bool Failed = false;
    std::string Failure;
};

}  // namespace

std::string ConvertStream(int inFd, int outFd, const TStreamOptions& options) {
    if (options.Jobs <= 1 || !ThreadsAvailable) return ConvertInline(inFd, outFd, options);
    return TPipeline(options).Run(inFd, outFd);
}

}  // namespace rotavix::cli
