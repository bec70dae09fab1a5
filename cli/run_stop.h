#pragma once
// A request to end a streaming run early, raised by a worker whose write
// failed or by a signal handler. A reader waiting for input waits on WakeFd
// as well, so a raise wakes it.

#include <atomic>

namespace rotavix::internal {

class TRunStop {
public:
    TRunStop();
    ~TRunStop();
    TRunStop(const TRunStop&) = delete;
    TRunStop& operator=(const TRunStop&) = delete;

    // Safe in a signal handler and from any thread.
    void Raise() noexcept;
    bool Raised() const noexcept { return Flag.load(std::memory_order_acquire); }

    // Readable once raised, for poll(); -1 where reads do not wait with
    // poll() (Windows, WebAssembly).
    int WakeFd() const noexcept { return Wake[0]; }

private:
    static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");
    std::atomic<bool> Flag = false;
    int Wake[2] = {-1, -1};  // a pipe: Raise writes one byte that nobody reads
};

}  // namespace rotavix::internal
