#pragma once
// Where an arithmetic fault goes. By default it is thrown (EInvalidOp,
// EOverflow) and ends the conversion where it arises, as the window and the
// converter show it. A caller that converts many rows installs a record for
// its thread instead: the first fault is noted there, and the conversion runs
// on to its end as the masked hardware would (an overflowing store leaves its
// field, a NaN compares as below). That caller marks the row as faulted and
// discards its values and any later report. No exception is raised, so a
// faulting row costs about what any other row costs.

#include "base/exceptions.h"

namespace rotavix::internal {

struct TFaultRecord {
    TFaultKind First = TFaultKind::None;
};

// The calling thread's record; none: faults are thrown.
inline thread_local TFaultRecord* ThreadFaultRecord = nullptr;

// Installs record for the calling thread for the lifetime of a scope.
class TScopedFaultRecord {
public:
    explicit TScopedFaultRecord(TFaultRecord& record) : Previous(ThreadFaultRecord) { ThreadFaultRecord = &record; }
    ~TScopedFaultRecord() { ThreadFaultRecord = Previous; }
    TScopedFaultRecord(const TScopedFaultRecord&) = delete;
    TScopedFaultRecord& operator=(const TScopedFaultRecord&) = delete;

private:
    TFaultRecord* Previous;
};

// A fault at this point: noted in the thread's record (the first one counts),
// else thrown as Fault.
template <class Fault>
inline void RaiseFault(TFaultKind kind) {
    if (TFaultRecord* record = ThreadFaultRecord) {
        if (record->First == TFaultKind::None) record->First = kind;
        return;
    }
    throw Fault();
}

inline void RaiseInvalidOp() { RaiseFault<EInvalidOp>(TFaultKind::InvalidOp); }
inline void RaiseOverflow() { RaiseFault<EOverflow>(TFaultKind::Overflow); }

}  // namespace rotavix::internal
