// Batches: rows converted from numbers, cut into contiguous ranges for worker
// threads. Each range has its own record, report hook and notes, so threads
// share nothing but the caller's arrays, of which each writes its own rows;
// the notes are joined in range order, which keeps them by ascending row.

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "base/available_cores.h"
#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "lib/caller_state.h"
#include "rotavix/rotavix.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/numeric_rules.h"
#include "rotation/quaternion_to_euler.h"
#include "rotation/results_writer.h"

namespace rotavix {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The caller's arrays: n rows of In doubles in, n rows of Out floats and n flags out.
template <std::size_t InWidth, std::size_t OutWidth>
struct TRowArrays {
    static constexpr std::size_t In = InWidth, Out = OutWidth;
    const double* Input;
    float* Output;
    std::uint8_t* Flags;
    bool ScalarLast;

    // A row that is not converted: all NaN, and its flag.
    void Mark(std::size_t row, std::uint8_t flag) const {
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
            Mark(row, RowRejected);
            return;
        }
        const std::array<float, 3> angles = ResultAnglesOf(conversion.State);
        std::copy(angles.begin(), angles.end(), Output + Out * row);
        Flags[row] = 0;
    }
};

// The hook's context: the row being converted and the notes of one range.
struct TRangeNotes {
    std::size_t Row = 0;
    TBatchNotes Notes;
};

void CollectRowReport(void* context, std::string_view text) {
    auto& range = *static_cast<TRangeNotes*>(context);
    range.Notes.Reports.push_back({range.Row, std::string(text)});
}

template <class Rows>
TBatchNotes ConvertRange(const Rows& rows, std::size_t begin, std::size_t end) {
    TRangeNotes range;
    const TScopedMathErrorHook hook({&CollectRowReport, &range});
    const TConversionMode mode;  // once for the range; each row's conversion then finds it set
    TConversion conversion;
    for (std::size_t row = begin; row < end; ++row) {
        range.Row = row;
        try {
            rows.Convert(conversion, row);
        } catch (const EMathError& fault) {
            rows.Mark(row, RowFault);
            range.Notes.Faults.push_back({row, fault.Message});
        }
    }
    return std::move(range.Notes);
}

unsigned ThreadsFor(std::size_t rowCount, unsigned requested) {
    const std::size_t limit = WorkerThreads(requested != 0 ? requested : AvailableCores());
    const std::size_t byRows = std::max<std::size_t>(1, rowCount / BatchRowsPerThread);
    return static_cast<unsigned>(std::min(limit, byRows));
}

void Append(std::vector<TRowText>& to, std::vector<TRowText>& from) {
    if (to.empty()) {
        to = std::move(from);
        return;
    }
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

template <class Rows>
TBatchNotes ConvertRows(const Rows& rows, std::size_t rowCount, unsigned requestedThreads) {
    const lib::TCallerState caller;
    const unsigned threads = ThreadsFor(rowCount, requestedThreads);
    if (threads <= 1) return ConvertRange(rows, 0, rowCount);

    const auto begin = [&](unsigned part) { return rowCount * part / threads; };
    std::vector<TBatchNotes> notes(threads);
    std::vector<std::exception_ptr> failures(threads);
    const auto convertPart = [&](unsigned part) {
        try {
            notes[part] = ConvertRange(rows, begin(part), begin(part + 1));
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    std::vector<unsigned> inlineParts{0};  // the calling thread's, and any no thread could be started for
    workers.reserve(threads - 1);
    for (unsigned part = 1; part < threads; ++part) {
        try {
            workers.emplace_back([&convertPart, part] {
                lib::UseDefaultEnvironment();
                convertPart(part);
            });
        } catch (const std::system_error&) {
            inlineParts.push_back(part);
        }
    }
    for (unsigned part : inlineParts) convertPart(part);
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);

    TBatchNotes joined;
    for (TBatchNotes& part : notes) {
        Append(joined.Reports, part.Reports);
        Append(joined.Faults, part.Faults);
    }
    return joined;
}

template <class Rows>
std::size_t CheckedRowCount(std::size_t inputs, std::size_t outputs, std::size_t flags, const char* function) {
    if (inputs % Rows::In != 0 || outputs != inputs / Rows::In * Rows::Out || flags != inputs / Rows::In)
        throw std::invalid_argument(std::string(function) + ": array sizes do not match");
    return flags;
}

}  // namespace

TBatchNotes ToQuaternions(std::span<const double> angles, std::span<float> quaternions, std::span<std::uint8_t> flags,
                          const TBatchOptions& options) {
    const std::size_t rowCount =
        CheckedRowCount<TQuaternionRows>(angles.size(), quaternions.size(), flags.size(), "ToQuaternions");
    return ConvertRows(TQuaternionRows{{angles.data(), quaternions.data(), flags.data(), options.ScalarLast}}, rowCount,
                       options.Threads);
}

TBatchNotes ToEulers(std::span<const double> quaternions, std::span<float> angles, std::span<std::uint8_t> flags,
                     const TBatchOptions& options) {
    const std::size_t rowCount =
        CheckedRowCount<TEulerRows>(quaternions.size(), angles.size(), flags.size(), "ToEulers");
    return ConvertRows(TEulerRows{{quaternions.data(), angles.data(), flags.data(), options.ScalarLast}}, rowCount,
                       options.Threads);
}

}  // namespace rotavix
