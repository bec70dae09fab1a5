// The batches of the C interface: rows converted from numbers, cut into
// contiguous ranges for worker threads. Each range has its own record, report
// hook and fault record, so threads share nothing but the caller's arrays, of
// which each writes its own rows: values, flags, report and fault codes.

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "base/available_cores.h"
#include "base/fault_record.h"
#include "base/math_error_report.h"
#include "lib/caller_state.h"
#include "lib/result_codes.h"
#include "rotavix/rotavix.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/numeric_rules.h"
#include "rotation/quaternion_to_euler.h"
#include "rotation/results_writer.h"

namespace rotavix::internal {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The caller's arrays: n rows of In doubles in, n rows of Out floats and n
// flags out; the report and fault codes where the caller wants them.
template <std::size_t InWidth, std::size_t OutWidth>
struct TRowArrays {
    static constexpr std::size_t In = InWidth, Out = OutWidth;
    const double* Input;
    float* Output;
    unsigned char* Flags;
    unsigned char* Reports;  // n rows of ROTAVIX_MAX_REPORTS, or none
    unsigned char* Faults;   // n, or none
    bool ScalarLast;

    // A row that is not converted: all NaN, and its flag.
    void Mark(std::size_t row, unsigned char flag) const {
        std::fill_n(Output + Out * row, Out, NaN);
        Flags[row] = flag;
    }
};

// Rows of A, B, C to rows of Q1..Q4 (x, y, z, w with ScalarLast).
struct TQuaternionRows : TRowArrays<3, 4> {
    void Convert(TConversion& conversion, std::size_t row) const {
        const double* angles = Input + In * row;
        EulerToQuaternion(conversion, {angles[0], angles[1], angles[2]});
        const std::array<float, 4> columns = ToColumns(QuaternionOf(conversion.State), ScalarLast);
        std::copy(columns.begin(), columns.end(), Output + Out * row);
        Flags[row] = 0;
    }
};

// Rows of Q1..Q4 (x, y, z, w with ScalarLast) to rows of A, B, C.
struct TEulerRows : TRowArrays<4, 3> {
    void Convert(TConversion& conversion, std::size_t row) const {
        const double* q = Input + In * row;
        const std::array<TFieldReading, 4> columns = {q[0], q[1], q[2], q[3]};
        if (QuaternionToEuler(conversion, FromColumns(columns, ScalarLast)) == TVerdict::Rejected) {
            Mark(row, ROTAVIX_ROW_REJECTED);
            return;
        }
        const std::array<float, 3> angles = ResultAnglesOf(conversion.State);
        std::copy(angles.begin(), angles.end(), Output + Out * row);
        Flags[row] = 0;
    }
};

// One range's state, the hook's context: the current row's report codes
// and fault.
struct TRange {
    unsigned char Reports[ROTAVIX_MAX_REPORTS] = {};
    int ReportCount = 0;
    TFaultRecord Fault;
};

// A report after the row's fault is dropped: a single conversion would have
// stopped at the fault.
void CollectRowReport(void* context, std::string_view text) {
    auto& range = *static_cast<TRange*>(context);
    if (range.Fault.First == TFaultKind::None && range.ReportCount < ROTAVIX_MAX_REPORTS)
        range.Reports[range.ReportCount++] = ReportCode(text);
}

// Faults are noted in the range's record rather than thrown: a faulting row
// runs on to the end of its conversion and is then marked, at about the cost
// of any other row. Nothing here allocates or throws.
template <class Rows>
void ConvertRange(const Rows& rows, std::size_t begin, std::size_t end) noexcept {
    TRange range;
    const TScopedMathErrorHook hook({&CollectRowReport, &range});
    const TScopedFaultRecord faults(range.Fault);
    const TConversionMode mode;  // once for the range; each row's conversion then finds it set
    TConversion conversion;
    for (std::size_t row = begin; row < end; ++row) {
        rows.Convert(conversion, row);
        if (range.Fault.First != TFaultKind::None) [[unlikely]]
            rows.Mark(row, ROTAVIX_ROW_FAULT);
        if (rows.Faults) rows.Faults[row] = static_cast<unsigned char>(FaultCode(range.Fault.First));
        if (range.ReportCount != 0) [[unlikely]]
            rows.Flags[row] |= ROTAVIX_ROW_REPORTED;
        if (rows.Reports) std::memcpy(rows.Reports + ROTAVIX_MAX_REPORTS * row, range.Reports, ROTAVIX_MAX_REPORTS);
        if (range.ReportCount != 0) std::fill_n(range.Reports, ROTAVIX_MAX_REPORTS, ROTAVIX_REPORT_NONE);
        range.ReportCount = 0;
        range.Fault.First = TFaultKind::None;
    }
}

// The cores the process may use, found on the first batch large enough to
// share and kept: reading the affinity mask and the cgroup files costs far
// more than converting a few thousand rows.
unsigned ProcessCores() {
    static const unsigned cores = AvailableCores();
    return cores;
}

// A thread gets at least ROTAVIX_ROWS_PER_THREAD rows, so a small batch runs
// on the calling thread whatever was asked for.
unsigned ThreadsFor(std::size_t rowCount, unsigned requested) {
    const std::size_t byRows = rowCount / ROTAVIX_ROWS_PER_THREAD;
    if (byRows <= 1) return 1;
    const std::size_t limit = WorkerThreads(requested != 0 ? requested : ProcessCores());
    return static_cast<unsigned>(std::min(limit, byRows));
}

// A part no thread could be started for is converted on the calling thread.
template <class Rows>
int ConvertRows(const Rows& rows, std::size_t rowCount, unsigned requestedThreads) noexcept {
    const TCallerState caller;
    const unsigned threads = ThreadsFor(rowCount, requestedThreads);
    const auto begin = [&](unsigned part) { return rowCount * part / threads; };
    std::vector<std::thread> workers;
    try {
        workers.reserve(threads - 1);
    } catch (const std::bad_alloc&) {
        return ROTAVIX_OUT_OF_MEMORY;
    }
    unsigned inlineFrom = threads;  // the calling thread converts part 0 and the parts from here on
    for (unsigned part = 1; part < threads; ++part) {
        try {
            workers.emplace_back([&rows, &begin, part] {
                UseDefaultEnvironment();
                ConvertRange(rows, begin(part), begin(part + 1));
            });
        } catch (const std::system_error&) {
            inlineFrom = part;
            break;
        }
    }
    ConvertRange(rows, begin(0), begin(1));
    if (inlineFrom < threads) ConvertRange(rows, begin(inlineFrom), rowCount);
    for (std::thread& worker : workers) worker.join();
    return ROTAVIX_OK;
}

}  // namespace
}  // namespace rotavix::internal

using namespace rotavix::internal;

extern "C" {

int rotavix_to_quaternions(size_t rows, const double* angles, float* quaternions, unsigned char* flags,
                           unsigned char* reports, unsigned char* faults, unsigned options, unsigned threads) {
    if (rows == 0) return ROTAVIX_OK;
    if (angles == nullptr || quaternions == nullptr || flags == nullptr) return ROTAVIX_INVALID_ARGUMENT;
    return ConvertRows(
        TQuaternionRows{{angles, quaternions, flags, reports, faults, (options & ROTAVIX_SCALAR_LAST) != 0}}, rows,
        threads);
}

int rotavix_to_eulers(size_t rows, const double* quaternions, float* angles, unsigned char* flags,
                      unsigned char* reports, unsigned char* faults, unsigned options, unsigned threads) {
    if (rows == 0) return ROTAVIX_OK;
    if (quaternions == nullptr || angles == nullptr || flags == nullptr) return ROTAVIX_INVALID_ARGUMENT;
    return ConvertRows(TEulerRows{{quaternions, angles, flags, reports, faults, (options & ROTAVIX_SCALAR_LAST) != 0}},
                       rows, threads);
}

}  // extern "C"
