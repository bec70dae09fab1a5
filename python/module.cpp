// The Python module rotavix: the library's conversions for scripts, scalar
// ones that return a small result object and array ones over numpy arrays.
// Batches run without the GIL, on the library's threads for large arrays.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rotation/quaternion_columns.h"
#include "rotavix/rotavix.h"

namespace py = pybind11;
using namespace rotavix;

namespace {

constexpr const char* ModuleDoc = R"(Exact conversions between Euler angles and quaternions, digit for digit as
the Rotavix window and rotavix-convert print them.

Convention: R = Rz(A)·Ry(B)·Rx(C), intrinsic rotations Z-Y'-X'', angles in
degrees: A about Z, B about Y, C about X. The quaternion is Q1, Q2, Q3, Q4 with
Q1 the scalar part (w, x, y, z); scalar_last=True reads and writes x, y, z, w.
A quaternion is accepted when its squared length lies in [0.95, 1.05]; it need
not be normalised. Every value is a 32-bit float computed in x87 extended
precision.

    >>> rotavix.to_quaternion("30", "45", "60").texts
    (' 0.82236', ' 0.36042', ' 0.43968', ' 0.02226')
    >>> rotavix.to_euler(0.82236, 0.36042, 0.43968, 0.02226).texts
    ('  30.000', '  45.000', '  60.000')

Scalar functions take texts (read as the window reads a field: '1,5' is 1.5,
'+NAN' a NaN, anything that is no number 0) or numbers (each stored as a float
by the same rule). A fault raises rotavix.Fault with its message. The array
functions to_quaternions and to_eulers convert (n, 3) and (n, 4) arrays row by
row, each row exactly as the scalar function from numbers.)";

py::handle FaultType;  // rotavix.Fault, owned by the module

[[noreturn]] void RaiseFault(const std::string& message) {
    PyErr_SetString(FaultType.ptr(), message.c_str());
    throw py::error_already_set();
}

template <std::size_t N>
py::tuple TupleOf(const std::array<std::string, N>& texts) {
    py::tuple tuple(N);
    for (std::size_t i = 0; i < N; ++i) tuple[i] = py::str(texts[i]);
    return tuple;
}

template <std::size_t N>
py::tuple TupleOf(const std::array<float, N>& values) {
    py::tuple tuple(N);
    for (std::size_t i = 0; i < N; ++i) tuple[i] = py::float_(values[i]);
    return tuple;
}

py::tuple TupleOf(const std::vector<std::string>& texts) {
    py::tuple tuple(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) tuple[i] = py::str(texts[i]);
    return tuple;
}

// A result and the order its quaternion is given in: Q1..Q4 or x, y, z, w.
struct TPyQuaternionResult {
    TQuaternionResult Result;
    bool ScalarLast;
};

struct TPyEulerResult {
    TEulerResult Result;
    bool ScalarLast;
};

// The arguments of a scalar function: all texts (str, or bytes taken as they
// are) or all numbers; never a mixture.
template <std::size_t N>
struct TArguments {
    bool Texts = false;
    std::array<std::string, N> Strings;
    std::array<double, N> Numbers{};
};

template <std::size_t N>
TArguments<N> ReadArguments(const std::array<py::handle, N>& args, const char* function) {
    TArguments<N> read;
    std::size_t texts = 0;
    for (py::handle arg : args) texts += py::isinstance<py::str>(arg) || py::isinstance<py::bytes>(arg);
    if (texts != 0 && texts != N)
        throw py::type_error(std::string(function) + "() takes all texts or all numbers, not a mixture");
    read.Texts = texts == N;
    for (std::size_t i = 0; i < N; ++i) {
        const py::handle arg = args[i];
        if (read.Texts)
            read.Strings[i] = py::isinstance<py::bytes>(arg) ? std::string(arg.cast<py::bytes>()) : arg.cast<std::string>();
        else
            read.Numbers[i] = py::float_(py::reinterpret_borrow<py::object>(arg));
    }
    return read;
}

TPyQuaternionResult PyToQuaternion(py::handle a, py::handle b, py::handle c, bool scalarLast) {
    const TArguments<3> args = ReadArguments<3>({a, b, c}, "to_quaternion");
    TQuaternionResult result;
    {
        py::gil_scoped_release released;
        result = args.Texts ? ToQuaternion(args.Strings[0], args.Strings[1], args.Strings[2])
                            : ToQuaternion(args.Numbers[0], args.Numbers[1], args.Numbers[2]);
    }
    if (result.Outcome == TOutcome::Fault) RaiseFault(result.Fault);
    return {std::move(result), scalarLast};
}

TPyEulerResult PyToEuler(py::handle p, py::handle q, py::handle r, py::handle s, bool scalarLast) {
    // With scalar_last the arguments are x, y, z, w.
    const std::array<py::handle, 4> components = FromColumns(std::array<py::handle, 4>{p, q, r, s}, scalarLast);
    const TArguments<4> args = ReadArguments<4>(components, "to_euler");
    TEulerResult result;
    {
        py::gil_scoped_release released;
        result = args.Texts ? ToEuler(args.Strings[0], args.Strings[1], args.Strings[2], args.Strings[3])
                            : ToEuler(args.Numbers[0], args.Numbers[1], args.Numbers[2], args.Numbers[3]);
    }
    if (result.Outcome == TOutcome::Fault) RaiseFault(result.Fault);
    return {std::move(result), scalarLast};
}

// The outcome of an array function.
struct TPyBatch {
    py::array Values;     // (n, 4) or (n, 3) float32; all NaN in rows not converted
    py::array Rejected;   // (n,) bool
    py::array Faulted;    // (n,) bool
    py::array Converted;  // (n,) bool: neither rejected nor faulted
    py::dict Reports;     // row -> tuple of report texts, for rows with reports
    py::dict Faults;      // row -> fault message
};

using TInputArray = py::array_t<double, py::array::c_style | py::array::forcecast>;
using TBatchFunction = TBatchNotes (*)(std::span<const double>, std::span<float>, std::span<std::uint8_t>,
                                      const TBatchOptions&);

// What an array function converts and how its errors name it.
struct TBatchKind {
    std::size_t InWidth, OutWidth;
    TBatchFunction Convert;
    const char* What;          // the argument: "angles"
    const char* TextFunction;  // the scalar function for texts: "to_quaternion(a, b, c)"
};

// The rows of an array function as C-ordered doubles: real numbers only (bool,
// integer or float). Texts, complex numbers, dates, objects and records are
// refused rather than cast, since numpy's casts read texts by its own float
// rules and drop imaginary parts; texts go to the scalar functions, which read
// them as the window reads a field. A copy that cannot be allocated raises
// MemoryError.
TInputArray InputRows(py::handle arg, const TBatchKind& kind) {
    const py::array array(py::reinterpret_borrow<py::object>(arg));
    const char dtypeKind = array.dtype().kind();
    if (dtypeKind != 'b' && dtypeKind != 'i' && dtypeKind != 'u' && dtypeKind != 'f')
        throw py::type_error(std::string(kind.What) +
                             " must be an array of real numbers (bool, integer or float), not of dtype " +
                             std::string(py::str(array.dtype())) + "; texts convert one row at a time with " +
                             kind.TextFunction + ", which reads them as the window reads a field");
    if (array.ndim() != 2 || static_cast<std::size_t>(array.shape(1)) != kind.InWidth) {
        std::string shape = "(";
        for (py::ssize_t i = 0; i < array.ndim(); ++i) shape += (i ? ", " : "") + std::to_string(array.shape(i));
        throw py::value_error(std::string(kind.What) + " must be an (n, " + std::to_string(kind.InWidth) +
                              ") array, not one of shape " + shape + (array.ndim() == 1 ? ",)" : ")"));
    }
    return TInputArray(array);
}

TPyBatch RunBatch(py::handle arg, const TBatchKind& kind, bool scalarLast, unsigned threads) {
    const TInputArray input = InputRows(arg, kind);
    const std::size_t inWidth = kind.InWidth, outWidth = kind.OutWidth;
    const auto rows = static_cast<std::size_t>(input.shape(0));
    py::array_t<float> values({rows, outWidth});
    std::vector<std::uint8_t> flags(rows);
    TBatchNotes notes;
    {
        const std::span<const double> in(input.data(), rows * inWidth);
        const std::span<float> out(values.mutable_data(), rows * outWidth);
        py::gil_scoped_release released;
        notes = kind.Convert(in, out, flags, {.ScalarLast = scalarLast, .Threads = threads});
    }
    py::array_t<bool> rejected(rows), faulted(rows), converted(rows);
    bool* r = rejected.mutable_data();
    bool* f = faulted.mutable_data();
    bool* c = converted.mutable_data();
    for (std::size_t row = 0; row < rows; ++row) {
        r[row] = (flags[row] & RowRejected) != 0;
        f[row] = (flags[row] & RowFault) != 0;
        c[row] = flags[row] == 0;
    }
    TPyBatch batch{values, rejected, faulted, converted, {}, {}};
    for (std::size_t i = 0; i < notes.Reports.size();) {
        std::size_t end = i;
        while (end < notes.Reports.size() && notes.Reports[end].Row == notes.Reports[i].Row) ++end;
        py::tuple texts(end - i);
        for (std::size_t k = i; k < end; ++k) texts[k - i] = py::str(notes.Reports[k].Text);
        batch.Reports[py::int_(notes.Reports[i].Row)] = texts;
        i = end;
    }
    for (const TRowText& fault : notes.Faults) batch.Faults[py::int_(fault.Row)] = py::str(fault.Text);
    return batch;
}

std::string Joined(const py::tuple& texts) {
    std::string joined;
    for (py::handle text : texts) joined += (joined.empty() ? "'" : ", '") + text.cast<std::string>() + "'";
    return joined;
}

}  // namespace

PYBIND11_MODULE(rotavix, m) {
    m.doc() = ModuleDoc;
    m.attr("__version__") = LibraryVersion();
    FaultType = PyErr_NewExceptionWithDoc(
        "rotavix.Fault",
        "A conversion stopped: 'Invalid floating point operation' (a NaN compared, e.g. an angle of\n"
        "+NAN or 5.2e17 degrees, a +NAN component) or 'Floating point overflow' (a number too\n"
        "large for a float). str(fault) is the message.",
        PyExc_ArithmeticError, nullptr);
    if (!FaultType) throw py::error_already_set();
    m.attr("Fault") = py::reinterpret_borrow<py::object>(FaultType);

    py::class_<TPyQuaternionResult>(m, "QuaternionResult",
                                    "The result of to_quaternion. Components are Q1 (scalar), Q2, Q3, Q4, or x, y, z, "
                                    "w with scalar_last.")
        .def_property_readonly(
            "texts", [](const TPyQuaternionResult& r) { return TupleOf(ToColumns(r.Result.Texts, r.ScalarLast)); },
            "The four component texts as the window shows them ('%8.5f', '    +NAN').")
        .def_property_readonly(
            "quaternion", [](const TPyQuaternionResult& r) { return TupleOf(ToColumns(r.Result.Quaternion, r.ScalarLast)); },
            "The four components as floats (32-bit values).")
        .def_property_readonly(
            "angles", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Angles); },
            "A, B, C in degrees as stored from the input.")
        .def_property_readonly(
            "matrix", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Matrix); },
            "M11 M12 M13 M21 M22 M23 M31 M32 M33, row by row.")
        .def_property_readonly(
            "reports", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Reports); },
            "'sqrt: DOMAIN error' per negative radicand, in component order.")
        .def("__repr__", [](const TPyQuaternionResult& r) {
            return "QuaternionResult(texts=(" + Joined(TupleOf(ToColumns(r.Result.Texts, r.ScalarLast))) + "), reports=(" +
                   Joined(TupleOf(r.Result.Reports)) + "))";
        });

    py::class_<TPyEulerResult>(m, "EulerResult", "The result of to_euler.")
        .def_property_readonly(
            "accepted", [](const TPyEulerResult& r) { return r.Result.Outcome == TOutcome::Converted; },
            "True when the squared length lies in [0.95, 1.05] and the angles were computed.")
        .def_property_readonly(
            "verdict",
            [](const TPyEulerResult& r) { return r.Result.Outcome == TOutcome::Converted ? "accepted" : "rejected"; },
            "'accepted' or 'rejected'.")
        .def_property_readonly(
            "texts", [](const TPyEulerResult& r) { return TupleOf(r.Result.Texts); },
            "A, B, C as the window shows them ('%8.3f', '    +NAN'); empty texts when rejected.")
        .def_property_readonly(
            "angles", [](const TPyEulerResult& r) { return TupleOf(r.Result.Angles); },
            "A, B, C in degrees (A, C in [-180, 180], B in [-90, 90]); zeros when rejected.")
        .def_property_readonly(
            "quaternion", [](const TPyEulerResult& r) { return TupleOf(ToColumns(r.Result.Quaternion, r.ScalarLast)); },
            "The components as stored from the input, in the order they were given.")
        .def_property_readonly(
            "matrix", [](const TPyEulerResult& r) { return TupleOf(r.Result.Matrix); },
            "The matrix of the unnormalised components, row by row; zeros when rejected.")
        .def_property_readonly(
            "reports", [](const TPyEulerResult& r) { return TupleOf(r.Result.Reports); },
            "'atan2: DOMAIN error' per report: two, for A then C, at gimbal lock.")
        .def("__repr__", [](const TPyEulerResult& r) {
            if (r.Result.Outcome != TOutcome::Converted) return std::string("EulerResult(verdict='rejected')");
            return "EulerResult(verdict='accepted', texts=(" + Joined(TupleOf(r.Result.Texts)) +
                   "), reports=(" + Joined(TupleOf(r.Result.Reports)) + "))";
        });

    py::class_<TPyBatch>(m, "Batch",
                         "The result of to_quaternions or to_eulers. A row that is not converted is all NaN in "
                         "values, but NaN does not mark it: '+NAN' is a real result (gimbal lock; the angles -150, "
                         "-30, 90). Use the masks.")
        .def_readonly("values", &TPyBatch::Values, "(n, 4) or (n, 3) float32 array of the results.")
        .def_readonly("rejected", &TPyBatch::Rejected, "(n,) bool: the quaternion's squared length is outside [0.95, 1.05].")
        .def_readonly("faulted", &TPyBatch::Faulted, "(n,) bool: the row's conversion faulted (see faults).")
        .def_readonly("converted", &TPyBatch::Converted, "(n,) bool: neither rejected nor faulted.")
        .def_readonly("reports", &TPyBatch::Reports, "{row: (report text, ...)} for the rows that reported.")
        .def_readonly("faults", &TPyBatch::Faults, "{row: fault message} for the faulting rows.");

    m.def("to_quaternion", &PyToQuaternion, py::arg("a"), py::arg("b"), py::arg("c"), py::kw_only(),
          py::arg("scalar_last") = false,
          R"(to_quaternion(a, b, c, *, scalar_last=False) -> QuaternionResult

Euler angles A (about Z), B (about Y), C (about X) in degrees, R = Rz(A)·Ry(B)·Rx(C)
(intrinsic Z-Y'-X''), to the quaternion Q1 (scalar), Q2, Q3, Q4; x, y, z, w
with scalar_last. The angles are three texts or three numbers. Raises
rotavix.Fault with the message when the conversion faults.)");

    m.def("to_euler", &PyToEuler, py::arg("q1"), py::arg("q2"), py::arg("q3"), py::arg("q4"), py::kw_only(),
          py::arg("scalar_last") = false,
          R"(to_euler(q1, q2, q3, q4, *, scalar_last=False) -> EulerResult

The quaternion Q1 (scalar), Q2, Q3, Q4 (x, y, z, w with scalar_last), four texts
or four numbers, to Euler angles A (about Z), B (about Y), C (about X) in
degrees, R = Rz(A)·Ry(B)·Rx(C) (intrinsic Z-Y'-X''). A quaternion whose squared
length lies outside [0.95, 1.05] is rejected (result.accepted is False). Raises
rotavix.Fault with the message when the conversion faults.)");

    m.def(
        "to_quaternions",
        [](const py::object& angles, bool scalarLast, unsigned threads) {
            return RunBatch(angles, {3, 4, &ToQuaternions, "angles", "to_quaternion(a, b, c)"}, scalarLast, threads);
        },
        py::arg("angles"), py::kw_only(), py::arg("scalar_last") = false, py::arg("threads") = 0,
        R"(to_quaternions(angles, *, scalar_last=False, threads=0) -> Batch

An (n, 3) array of Euler angles A, B, C in degrees (R = Rz(A)·Ry(B)·Rx(C),
intrinsic Z-Y'-X'') to an (n, 4) float32 array of quaternions Q1 (scalar), Q2,
Q3, Q4, or x, y, z, w with scalar_last. Each row is exactly to_quaternion of
its numbers; a faulting row is marked in faulted and never stops the others.
The array holds bools, integers or floats; any other dtype raises TypeError
(texts convert with to_quaternion, as the window reads them). Runs without the
GIL; threads=0 uses every core for large arrays, N at most N threads.)");

    m.def(
        "to_eulers",
        [](const py::object& quaternions, bool scalarLast, unsigned threads) {
            return RunBatch(quaternions, {4, 3, &ToEulers, "quaternions", "to_euler(q1, q2, q3, q4)"}, scalarLast,
                            threads);
        },
        py::arg("quaternions"), py::kw_only(), py::arg("scalar_last") = false, py::arg("threads") = 0,
        R"(to_eulers(quaternions, *, scalar_last=False, threads=0) -> Batch

An (n, 4) array of quaternions Q1 (scalar), Q2, Q3, Q4 (x, y, z, w with
scalar_last) to an (n, 3) float32 array of Euler angles A (about Z), B (about
Y), C (about X) in degrees, R = Rz(A)·Ry(B)·Rx(C) (intrinsic Z-Y'-X''). Each
row is exactly to_euler of its numbers; rows whose squared length lies outside
[0.95, 1.05] are marked in rejected, faulting rows in faulted. The array holds
bools, integers or floats; any other dtype raises TypeError (texts convert with
to_euler, as the window reads them). Runs without the GIL; threads=0 uses every
core for large arrays, N at most N threads.)");
}
