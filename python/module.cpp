// The compiled part of the Python package rotavix (rotavix._rotavix): the
// scalar conversions with their result objects, and the batch conversion into
// arrays the package has allocated and checked. The package's __init__.py
// holds the functions users call, which pickle by name, and the Batch class.
// Batches run without the GIL, on the library's threads for large arrays.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "rotavix/rotavix.h"

namespace py = pybind11;
using namespace rotavix;

namespace {

py::handle FaultType;  // rotavix.Fault, owned by the module

[[noreturn]] void RaiseFault(const std::string& message) {
    PyErr_SetString(FaultType.ptr(), message.c_str());
    throw py::error_already_set();
}

template <std::size_t N>
py::tuple TupleOf(const std::array<std::string, N>& texts, const std::array<std::size_t, N>& order) {
    py::tuple tuple(N);
    for (std::size_t i = 0; i < N; ++i) tuple[i] = py::str(texts[order[i]]);
    return tuple;
}

template <std::size_t N>
py::tuple TupleOf(const std::array<float, N>& values, const std::array<std::size_t, N>& order) {
    py::tuple tuple(N);
    for (std::size_t i = 0; i < N; ++i) tuple[i] = py::float_(values[order[i]]);
    return tuple;
}

py::tuple TupleOf(const std::vector<std::string>& texts) {
    py::tuple tuple(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) tuple[i] = py::str(texts[i]);
    return tuple;
}

// Index orders: quaternion components Q1..Q4 or x, y, z, w.
constexpr std::array<std::size_t, 4> ScalarFirst = {0, 1, 2, 3};
constexpr std::array<std::size_t, 4> ScalarLast = {1, 2, 3, 0};
constexpr std::array<std::size_t, 3> InOrder3 = {0, 1, 2};
constexpr std::array<std::size_t, 9> InOrder9 = {0, 1, 2, 3, 4, 5, 6, 7, 8};

struct TPyQuaternionResult {
    TQuaternionResult Result;
    bool ScalarLast;
    const std::array<std::size_t, 4>& Order() const { return ScalarLast ? ::ScalarLast : ScalarFirst; }
};

struct TPyEulerResult {
    TEulerResult Result;
    bool ScalarLast;
    const std::array<std::size_t, 4>& Order() const { return ScalarLast ? ::ScalarLast : ScalarFirst; }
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
    const std::array<py::handle, 4> components = scalarLast ? std::array<py::handle, 4>{s, p, q, r}
                                                            : std::array<py::handle, 4>{p, q, r, s};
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

// Texts joined for a repr: 'a', 'b'.
std::string Joined(const py::tuple& texts) {
    std::string joined;
    for (py::handle text : texts) joined += (joined.empty() ? "'" : ", '") + text.cast<std::string>() + "'";
    return joined;
}

template <std::size_t N>
bool SameBits(const std::array<float, N>& a, const std::array<float, N>& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// Equal results: the same outcome, texts, reports and fault, every value with
// the same bits (a NaN equals the same NaN, 0 differs from -0), the same order.
template <class PyResult>
bool SameResult(const PyResult& x, const PyResult& y) {
    const auto& a = x.Result;
    const auto& b = y.Result;
    return x.ScalarLast == y.ScalarLast && a.Outcome == b.Outcome && a.Texts == b.Texts && a.Reports == b.Reports &&
           a.Fault == b.Fault && SameBits(a.Quaternion, b.Quaternion) && SameBits(a.Angles, b.Angles) &&
           SameBits(a.Matrix, b.Matrix);
}

template <std::size_t N>
py::tuple TupleOfAll(const std::array<std::string, N>& texts) {
    py::tuple tuple(N);
    for (std::size_t i = 0; i < N; ++i) tuple[i] = py::str(texts[i]);
    return tuple;
}

template <std::size_t N>
py::bytes BytesOf(const std::array<float, N>& values) {
    return py::bytes(reinterpret_cast<const char*>(values.data()), sizeof values);
}

template <std::size_t N>
void ReadBytes(const py::handle& bytes, std::array<float, N>& values) {
    const std::string raw = bytes.cast<std::string>();
    if (raw.size() != sizeof values) throw py::value_error("a pickled result of another layout");
    std::memcpy(values.data(), raw.data(), sizeof values);
}

// A result as it pickles: its fields as plain values, floats by their bytes.
template <class PyResult>
py::tuple StateOf(const PyResult& r) {
    return py::make_tuple(static_cast<int>(r.Result.Outcome), TupleOfAll(r.Result.Texts), BytesOf(r.Result.Quaternion),
                          BytesOf(r.Result.Angles), BytesOf(r.Result.Matrix), TupleOf(r.Result.Reports),
                          r.Result.Fault, r.ScalarLast);
}

template <class PyResult>
PyResult ResultOf(const py::tuple& state) {
    if (state.size() != 8) throw py::value_error("a pickled result of another layout");
    PyResult r{};
    const int outcome = state[0].cast<int>();
    if (outcome < 0 || outcome > static_cast<int>(TOutcome::Fault)) throw py::value_error("a pickled result of another layout");
    r.Result.Outcome = static_cast<TOutcome>(outcome);
    const py::tuple texts = state[1].cast<py::tuple>();
    if (texts.size() != r.Result.Texts.size()) throw py::value_error("a pickled result of another layout");
    for (std::size_t i = 0; i < texts.size(); ++i) r.Result.Texts[i] = texts[i].cast<std::string>();
    ReadBytes(state[2], r.Result.Quaternion);
    ReadBytes(state[3], r.Result.Angles);
    ReadBytes(state[4], r.Result.Matrix);
    for (py::handle report : state[5].cast<py::tuple>()) r.Result.Reports.push_back(report.cast<std::string>());
    r.Result.Fault = state[6].cast<std::string>();
    r.ScalarLast = state[7].cast<bool>();
    return r;
}

// A result's values as a sequence: the quaternion of to_quaternion, the
// angles of to_euler, so that q1, q2, q3, q4 = to_quaternion(...) unpacks it.
template <std::size_t N>
py::float_ ItemOf(const py::tuple& values, py::ssize_t index) {
    if (index < 0) index += static_cast<py::ssize_t>(N);
    if (index < 0 || index >= static_cast<py::ssize_t>(N)) throw py::index_error("result index out of range");
    return values[static_cast<std::size_t>(index)];
}

using TInputRows = py::array_t<double, py::array::c_style>;
using TOutputRows = py::array_t<float, py::array::c_style>;
using TRowCodes = py::array_t<std::uint8_t, py::array::c_style>;

// The arrays of a batch as the package passes them: C-ordered float64 rows in,
// float32 rows, uint8 flags and report and fault codes out, of matching sizes. The package allocates
// and checks them; these checks keep any other call from reading or writing
// outside them.
template <class Array>
Array Checked(const py::handle& array, std::size_t size, bool written, const char* what) {
    if (!py::isinstance<Array>(array))
        throw py::type_error(std::string(what) + " is not a C-ordered array of the expected dtype");
    Array checked = py::reinterpret_borrow<Array>(array);
    if (static_cast<std::size_t>(checked.size()) != size)
        throw py::value_error(std::string(what) + " does not have the expected size");
    if (written && !checked.writeable()) throw py::value_error(std::string(what) + " is read-only");
    return checked;
}

// Converts rows into values, flags and report and fault codes.
void ConvertRows(bool toEuler, const py::handle& input, const py::handle& output, const py::handle& flags,
                 const py::handle& reports, const py::handle& faults, bool scalarLast, unsigned threads) {
    const std::size_t inWidth = toEuler ? 4 : 3, outWidth = toEuler ? 3 : 4;
    if (!py::isinstance<py::array>(flags)) throw py::type_error("the flags are not an array");
    const auto rows = static_cast<std::size_t>(py::reinterpret_borrow<py::array>(flags).size());
    const TInputRows in = Checked<TInputRows>(input, rows * inWidth, false, "the input rows");
    TOutputRows out = Checked<TOutputRows>(output, rows * outWidth, true, "the output rows");
    TRowCodes marks = Checked<TRowCodes>(flags, rows, true, "the flags");
    TRowCodes reportCodes = Checked<TRowCodes>(reports, rows * ROTAVIX_MAX_REPORTS, true, "the report codes");
    TRowCodes faultCodes = Checked<TRowCodes>(faults, rows, true, "the fault codes");
    const double* from = in.data();
    float* to = out.mutable_data();
    unsigned char *flagData = marks.mutable_data(), *reportData = reportCodes.mutable_data(),
                  *faultData = faultCodes.mutable_data();
    int status;
    {
        py::gil_scoped_release released;
        const unsigned options = scalarLast ? ROTAVIX_SCALAR_LAST : 0u;
        status = toEuler ? rotavix_to_eulers(rows, from, to, flagData, reportData, faultData, options, threads)
                         : rotavix_to_quaternions(rows, from, to, flagData, reportData, faultData, options, threads);
    }
    if (status == ROTAVIX_OUT_OF_MEMORY) throw std::bad_alloc();
    if (status != ROTAVIX_OK) throw py::value_error("the batch's arrays were refused");
}

// A table of texts by code, from 0 ("") up to the last code.
py::tuple TextTable(const char* (*text)(int)) {
    py::list texts;
    for (int code = 0; text(code) != nullptr; ++code) texts.append(py::str(text(code)));
    return py::tuple(texts);
}

py::object NotImplemented() { return py::reinterpret_borrow<py::object>(Py_NotImplemented); }

// The classes show as rotavix.X, where the package puts them, and pickle by that name.
template <class Class>
Class& InPackage(Class& cls) {
    cls.attr("__module__") = "rotavix";
    return cls;
}

}  // namespace

PYBIND11_MODULE(_rotavix, m) {
    m.doc() = "The compiled conversions of the package rotavix; use rotavix itself.";
    m.attr("version") = LibraryVersion();
    m.attr("rows_per_thread") = BatchRowsPerThread;
    m.attr("max_reports") = ROTAVIX_MAX_REPORTS;
    m.attr("report_texts") = TextTable(&rotavix_report_text);
    m.attr("fault_texts") = TextTable(&rotavix_fault_text);
    FaultType = PyErr_NewExceptionWithDoc(
        "rotavix.Fault",
        "A conversion stopped: 'Invalid floating point operation' (a NaN compared, e.g. an angle of\n"
        "+NAN or 5.2e17 degrees, a +NAN component) or 'Floating point overflow' (a number too\n"
        "large for a float). str(fault) is the message.",
        PyExc_ArithmeticError, nullptr);
    if (!FaultType) throw py::error_already_set();
    m.attr("Fault") = py::reinterpret_borrow<py::object>(FaultType);

    py::class_<TPyQuaternionResult> quaternionResult(
        m, "QuaternionResult",
        "The result of to_quaternion. Components are Q1 (scalar), Q2, Q3, Q4, or x, y, z, w with scalar_last.\n"
        "As a sequence it is the four components: q1, q2, q3, q4 = to_quaternion(a, b, c).");
    InPackage(quaternionResult)
        .def_property_readonly(
            "texts", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Texts, r.Order()); },
            "The four component texts as the window shows them ('%8.5f', '    +NAN').")
        .def_property_readonly(
            "quaternion", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Quaternion, r.Order()); },
            "The four components as floats (32-bit values).")
        .def_property_readonly(
            "angles", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Angles, InOrder3); },
            "A, B, C in degrees as stored from the input.")
        .def_property_readonly(
            "matrix", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Matrix, InOrder9); },
            "M11 M12 M13 M21 M22 M23 M31 M32 M33, row by row.")
        .def_property_readonly(
            "reports", [](const TPyQuaternionResult& r) { return TupleOf(r.Result.Reports); },
            "'sqrt: DOMAIN error' per negative radicand, in component order.")
        .def("__repr__",
             [](const TPyQuaternionResult& r) {
                 return "QuaternionResult(texts=(" + Joined(TupleOf(r.Result.Texts, r.Order())) + "), reports=(" +
                        Joined(TupleOf(r.Result.Reports)) + "))";
             })
        .def("__len__", [](const TPyQuaternionResult&) { return 4; })
        .def("__iter__", [](const TPyQuaternionResult& r) { return py::iter(TupleOf(r.Result.Quaternion, r.Order())); })
        .def("__getitem__",
             [](const TPyQuaternionResult& r, py::ssize_t i) {
                 return ItemOf<4>(TupleOf(r.Result.Quaternion, r.Order()), i);
             })
        .def("__eq__", [](const TPyQuaternionResult& a, const TPyQuaternionResult& b) { return SameResult(a, b); })
        .def("__eq__", [](const TPyQuaternionResult&, const py::object&) { return NotImplemented(); })
        .attr("__hash__") = py::none();
    quaternionResult.def(py::pickle(&StateOf<TPyQuaternionResult>, &ResultOf<TPyQuaternionResult>));

    py::class_<TPyEulerResult> eulerResult(
        m, "EulerResult",
        "The result of to_euler. As a sequence it is the three angles: a, b, c = to_euler(q1, q2, q3, q4).");
    InPackage(eulerResult)
        .def_property_readonly(
            "accepted", [](const TPyEulerResult& r) { return r.Result.Outcome == TOutcome::Converted; },
            "True when the squared length lies in [0.95, 1.05] and the angles were computed.")
        .def_property_readonly(
            "verdict",
            [](const TPyEulerResult& r) { return r.Result.Outcome == TOutcome::Converted ? "accepted" : "rejected"; },
            "'accepted' or 'rejected'.")
        .def_property_readonly(
            "texts", [](const TPyEulerResult& r) { return TupleOf(r.Result.Texts, InOrder3); },
            "A, B, C as the window shows them ('%8.3f', '    +NAN'); empty texts when rejected.")
        .def_property_readonly(
            "angles", [](const TPyEulerResult& r) { return TupleOf(r.Result.Angles, InOrder3); },
            "A, B, C in degrees (A, C in [-180, 180], B in [-90, 90]); NaN when rejected, as in a batch.")
        .def_property_readonly(
            "quaternion", [](const TPyEulerResult& r) { return TupleOf(r.Result.Quaternion, r.Order()); },
            "The components as stored from the input, in the order they were given.")
        .def_property_readonly(
            "matrix", [](const TPyEulerResult& r) { return TupleOf(r.Result.Matrix, InOrder9); },
            "The matrix of the unnormalised components, row by row; zeros when rejected.")
        .def_property_readonly(
            "reports", [](const TPyEulerResult& r) { return TupleOf(r.Result.Reports); },
            "'atan2: DOMAIN error' per report: two, for A then C, at gimbal lock.")
        .def("__repr__",
             [](const TPyEulerResult& r) {
                 if (r.Result.Outcome != TOutcome::Converted) return std::string("EulerResult(verdict='rejected')");
                 return "EulerResult(verdict='accepted', texts=(" + Joined(TupleOf(r.Result.Texts, InOrder3)) +
                        "), reports=(" + Joined(TupleOf(r.Result.Reports)) + "))";
             })
        .def("__len__", [](const TPyEulerResult&) { return 3; })
        .def("__iter__", [](const TPyEulerResult& r) { return py::iter(TupleOf(r.Result.Angles, InOrder3)); })
        .def("__getitem__",
             [](const TPyEulerResult& r, py::ssize_t i) { return ItemOf<3>(TupleOf(r.Result.Angles, InOrder3), i); })
        .def("__eq__", [](const TPyEulerResult& a, const TPyEulerResult& b) { return SameResult(a, b); })
        .def("__eq__", [](const TPyEulerResult&, const py::object&) { return NotImplemented(); })
        .attr("__hash__") = py::none();
    eulerResult.def(py::pickle(&StateOf<TPyEulerResult>, &ResultOf<TPyEulerResult>));

    m.def("to_quaternion", &PyToQuaternion, "to_quaternion(a, b, c, scalar_last)");
    m.def("to_euler", &PyToEuler, "to_euler(q1, q2, q3, q4, scalar_last)");
    m.def("convert_rows", &ConvertRows,
          "convert_rows(to_euler, input, output, flags, reports, faults, scalar_last, threads)\n\n"
          "Rows of float64 input into float32 output, uint8 flags and report and fault codes, all C-ordered and of\n"
          "matching sizes.");
}
