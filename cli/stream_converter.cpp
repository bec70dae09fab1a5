#include "cli/stream_converter.h"

#include <atomic>
#include <condition_variable>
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

namespace rotavix::internal {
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
    TChunkReader reader(inFd, options.Limits, options.Stop);
    TLineConverter converter(options.Direction, options.Convert);
    TChunk chunk;
    try {
        for (bool first = true; reader.Next(chunk, [] {}); first = false) {
            chunk.FirstLineIsHeader = first && options.Header;
            ConvertChunk(converter, chunk, options.Limits);
            if (options.Stop != nullptr && options.Stop->Raised()) break;  // converted, not written: dropped
            WriteAll(outFd, chunk.Output);
            Recycle(chunk, options.Limits);
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// One thread at a time holds a turn. The wait for it is short, one read, so
// a waiter spins a while before it sleeps: waking a sleeping thread takes
// longer here than the read. The sleep is a condition variable's, and the
// turn is given back under its mutex, so no wake-up is lost: std::atomic's
// own wait loses some where the C library has no futex (mingw-w64's GCC 12),
// and a converter there could hang with every worker asleep.
class TTurnPost {
public:
    bool TryTake() { return !Taken.exchange(true, std::memory_order_acquire); }
    bool Held() const { return Taken.load(std::memory_order_relaxed); }

    void Sleep() {
        std::unique_lock lock(Mutex);
        Given.wait(lock, [&] { return !Held(); });
    }

    void GiveBack() {
        {
            std::lock_guard lock(Mutex);
            Taken.store(false, std::memory_order_release);
        }
        Given.notify_one();
    }

private:
    std::atomic<bool> Taken = false;
    std::mutex Mutex;
    std::condition_variable Given;
};

class TTurn {
public:
    explicit TTurn(TTurnPost& post) : Post(post) {
        for (int spins = 0; !Post.TryTake();) {
            if (spins >= MaxSpins) {
                Post.Sleep();
                continue;
            }
            for (; spins < MaxSpins && Post.Held(); ++spins) Pause();
        }
    }
    ~TTurn() { Post.GiveBack(); }
    TTurn(const TTurn&) = delete;
    TTurn& operator=(const TTurn&) = delete;

private:
    static constexpr int MaxSpins = 2000;  // some 50 microseconds

    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    TTurnPost& Post;
};

// Every worker converts, and the workers take turns at the two serial steps:
// one at a time reads the next chunk, and one at a time writes the finished
// chunks in sequence order. No thread is kept for input or output alone, so
// reading and writing never wait for a core behind the workers. Sequence
// numbers in flight always lie within one pool's size of the next one to
// write, so the finished chunks can wait in a ring indexed by sequence.
// A failure raises the run's stop, which wakes the reader where it waits for
// input: every worker then leaves, whatever the input does.
class TPipeline {
public:
    TPipeline(const TStreamOptions& options, TRunStop& stop)
        : Options(options), Stop(stop), Pool(2 * options.Jobs + 2), Finished(Pool.size(), nullptr) {
        for (auto& chunk : Pool) {
            chunk = std::make_unique<TChunk>();
            Free.push_back(chunk.get());
        }
    }

    std::string Run(int inFd, int outFd) {
        TChunkReader reader(inFd, Options.Limits, &Stop);
        std::vector<std::thread> threads;
        for (unsigned i = 1; i < Options.Jobs; ++i) threads.emplace_back([&] { Work(reader, outFd); });
        Work(reader, outFd);
        for (auto& thread : threads) thread.join();
        return Failure;
    }

private:
    using TLock = std::unique_lock<std::mutex>;

    void Fail(std::string message) {
        std::lock_guard lock(Mutex);
        if (!Failed) Failure = std::move(message);
        Failed = true;
        Stop.Raise();
        Changed.notify_all();
    }

    // After a failure or a stop no chunk is read or written. A stop raised
    // by a signal notifies nobody: every thread that waits on Changed is
    // woken later by a writer's notify (see WriteFinished), and re-checks.
    bool Ending() const { return Failed || Stop.Raised(); }

    void Work(TChunkReader& reader, int outFd) {
        TLineConverter converter(Options.Direction, Options.Convert);
        try {
            while (TChunk* chunk = ReadNext(reader)) {
                ConvertChunk(converter, *chunk, Options.Limits);
                TLock lock(Mutex);
                Finished[chunk->Sequence % Finished.size()] = chunk;
                if (!Writing) WriteFinished(lock, outFd);
            }
        } catch (const std::exception& e) {
            Fail(e.what());
        }
    }

    // Takes the reader's turn and a free chunk, and fills the chunk; null at
    // the end of the input or after a failure.
    TChunk* ReadNext(TChunkReader& reader) {
        const TTurn turn(ReaderTurn);
        TChunk* chunk;
        {
            TLock lock(Mutex);
            Changed.wait(lock, [&] { return !Free.empty() || InputEnded || Ending(); });
            if (InputEnded || Ending()) return nullptr;
            chunk = Free.back();
            Free.pop_back();
        }
        // A long line waits until no other one is in flight.
        auto onGrow = [&] {
            TLock lock(Mutex);
            Changed.wait(lock, [&] { return LargeInFlight == 0 || Ending(); });
            ++LargeInFlight;
        };
        bool more = false;
        try {
            more = reader.Next(*chunk, onGrow);
        } catch (...) {
            std::lock_guard lock(Mutex);
            if (chunk->Large) --LargeInFlight;
            Free.push_back(chunk);
            throw;
        }
        std::lock_guard lock(Mutex);
        if (!more || Ending()) {
            if (chunk->Large) --LargeInFlight;
            Free.push_back(chunk);
            InputEnded = true;
            Changed.notify_all();
            return nullptr;
        }
        chunk->Sequence = NextRead++;
        chunk->FirstLineIsHeader = chunk->Sequence == 0 && Options.Header;
        return chunk;
    }

    // Takes the writer's turn and writes finished chunks in order until the
    // next one is still being converted; the lock is held again on return.
    // Every chunk whose conversion ends passes here, and so does every write:
    // after a stop, the first of them to come notifies the waiting threads.
    void WriteFinished(TLock& lock, int outFd) {
        Writing = true;
        for (;;) {
            if (Ending()) {
                Changed.notify_all();
                break;
            }
            TChunk*& slot = Finished[NextWrite % Finished.size()];
            if (slot == nullptr) break;
            TChunk* chunk = slot;
            slot = nullptr;
            lock.unlock();
            try {
                WriteAll(outFd, chunk->Output);
            } catch (...) {
                lock.lock();
                Writing = false;
                throw;
            }
            Recycle(*chunk, Options.Limits);
            lock.lock();
            ++NextWrite;
            if (chunk->Large) --LargeInFlight;
            Free.push_back(chunk);
            Changed.notify_all();
        }
        Writing = false;
    }

    const TStreamOptions& Options;
    TRunStop& Stop;
    std::vector<std::unique_ptr<TChunk>> Pool;

    std::mutex Mutex;
    std::condition_variable Changed;  // a chunk came free, a long line went, or the run ended
    std::vector<TChunk*> Free;
    std::vector<TChunk*> Finished;
    std::uint64_t NextRead = 0;
    std::uint64_t NextWrite = 0;
    unsigned LargeInFlight = 0;
    TTurnPost ReaderTurn;
    bool Writing = false;
    bool InputEnded = false;
    bool Failed = false;
    std::string Failure;
};

}  // namespace

std::string ConvertStream(int inFd, int outFd, const TStreamOptions& options) {
    if (options.Jobs <= 1 || !ThreadsAvailable) return ConvertInline(inFd, outFd, options);
    if (options.Stop != nullptr) return TPipeline(options, *options.Stop).Run(inFd, outFd);
    TRunStop stop;
    return TPipeline(options, stop).Run(inFd, outFd);
}

}  // namespace rotavix::internal
