// The compiled part of the Python package rotavix (rotavix._rotavix), over
// the library's C interface: the scalar conversions with their result objects
// (the library's structs, texts and values already in the columns asked for),
// and the batch conversion into arrays the package has allocated and checked.
// The package's __init__.py holds the functions users call, which pickle by
// name, and the Batch class. Batches run without the GIL, on the library's
// threads for large arrays.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "rotavix/rotavix.h"

namespace py = pybind11;

namespace {

// A bare handle counts no references: the one that PyErr_NewExceptionWithDoc returns is kept here
// and never dropped, so the type outlives every call that may raise it.
py::handle FaultType;  // rotavix.Fault, owned by the module

// Needs the GIL. The Python error is set first because error_already_set picks up the pending
// error when it is constructed; pybind11 then hands it back to the caller as rotavix.Fault.
[[noreturn]] void RaiseFault(const std::string& message) {
    PyErr_SetString(FaultType.ptr(), message.c_str());
    throw py::error_already_set();
}

// A result of the C interface: its texts and values already in the order the
// call asked for (x, y, z, w with scalar_last), written by the library.
struct TPyQuaternionResult {
    // Both wrappers name this member Result, and the templates below (SameResult, StateOf,
    // ResultOf) reach the C struct through that name.
    rotavix_quaternion_result Result;
};

struct TPyEulerResult {
    rotavix_euler_result Result;
};

// N is deduced from the struct's array, so one template serves both results. Each text has to end
// with a NUL inside its ROTAVIX_TEXT_SIZE characters, since py::str reads up to it.
template <std::size_t N>
py::tuple TextsOf(const char (&texts)[N][ROTAVIX_TEXT_SIZE]) {
    py::tuple tuple(N);
    for (std::size_t i = 0; i < N; ++i) tuple[i] = py::str(texts[i]);
    return tuple;
}

template <std::size_t N>
py::tuple ValuesOf(const float (&values)[N]) {
    py::tuple tuple(N);
    // A Python float is a double, so the 32-bit value is widened exactly and not rounded to a
    // shorter decimal: 0.1f comes out as 0.10000000149011612.
    for (std::size_t i = 0; i < N; ++i) tuple[i] = py::float_(values[i]);
    return tuple;
}

template <class CResult>
py::tuple ReportsOf(const CResult& result) {
    // Only the first report_count entries of reports are turned into texts; the count must not
    // exceed the array, which ResultOf checks for a result that comes from a pickle.
    py::tuple tuple(static_cast<std::size_t>(result.report_count));
    for (int i = 0; i < result.report_count; ++i)
        tuple[static_cast<std::size_t>(i)] = py::str(rotavix_report_text(result.reports[i]));
    return tuple;
}

// The arguments of a scalar function: all texts (str, or bytes taken as they
// are) or all numbers; never a mixture.
template <std::size_t N>
struct TArguments {
    // Tells which fields hold the input: Strings with Data and Sizes when true, Numbers when
    // false.
    bool Texts = false;
    // Owns the characters that Data points to, so it has to live until the library call has
    // returned.
    std::array<std::string, N> Strings;
    std::array<double, N> Numbers{};
    std::array<const char*, N> Data{};
    std::array<std::size_t, N> Sizes{};
};

// Copies the Python arguments into plain C++ values while the GIL is held, so that the conversion
// itself can run without it. The function name serves only the error message.
template <std::size_t N>
TArguments<N> ReadArguments(const std::array<py::handle, N>& args, const char* function) {
    TArguments<N> read;
    // Counts the text arguments: 0 means all numbers, N all texts, and anything between is
    // refused. For to_quaternion("1", 2, 3) the count is 1 of 3, hence a TypeError.
    std::size_t texts = 0;
    for (py::handle arg : args) texts += py::isinstance<py::str>(arg) || py::isinstance<py::bytes>(arg);
    if (texts != 0 && texts != N)
        throw py::type_error(std::string(function) + "() takes all texts or all numbers, not a mixture");
    read.Texts = texts == N;
    for (std::size_t i = 0; i < N; ++i) {
        const py::handle arg = args[i];
        // A str arrives as UTF-8 and bytes arrive unchanged. A number goes through Python's own
        // float conversion, so ints and objects with __float__ are taken too, and a failed
        // conversion raises Python's error.
        if (read.Texts)
            read.Strings[i] = py::isinstance<py::bytes>(arg) ? std::string(arg.cast<py::bytes>()) : arg.cast<std::string>();
        else
            read.Numbers[i] = py::float_(py::reinterpret_borrow<py::object>(arg));
    }
    // The sizes travel with the pointers, so a text containing a NUL character is passed at its
    // full length.
    for (std::size_t i = 0; i < N; ++i) read.Data[i] = read.Strings[i].data(), read.Sizes[i] = read.Strings[i].size();
    return read;
}

// Turns a status into an exception that pybind11 translates: MemoryError or ValueError. A fault of
// the conversion is no status; it stands in the result's outcome, which the callers test after
// this.
void Check(int status) {
    if (status == ROTAVIX_OUT_OF_MEMORY) throw std::bad_alloc();
    if (status != ROTAVIX_OK) throw py::value_error("the library refused the call");
}

// Reads the arguments with the GIL, converts without it, then takes it back before anything may
// raise. The call chosen depends on whether the arguments were texts or numbers.
TPyQuaternionResult PyToQuaternion(py::handle a, py::handle b, py::handle c, bool scalarLast) {
    const TArguments<3> args = ReadArguments<3>({a, b, c}, "to_quaternion");
    const unsigned options = scalarLast ? ROTAVIX_SCALAR_LAST : 0u;
    // Left unset here for the library to fill; its fields are read only after Check has accepted
    // the status.
    TPyQuaternionResult result;
    int status;
    {
        // The braces bound the time without the GIL. No Python object may be touched inside them;
        // args holds only C++ copies. Check and RaiseFault need the GIL, so they stand after the
        // closing brace.
        py::gil_scoped_release released;
        status = args.Texts ? rotavix_to_quaternion_texts(args.Data.data(), args.Sizes.data(), options, &result.Result)
                            : rotavix_to_quaternion(args.Numbers.data(), options, &result.Result);
    }
    Check(status);
    if (result.Result.outcome == ROTAVIX_FAULT) RaiseFault(rotavix_fault_text(result.Result.fault));
    return result;
}

// With scalar_last the arguments are x, y, z, w, as the library reads them.
TPyEulerResult PyToEuler(py::handle p, py::handle q, py::handle r, py::handle s, bool scalarLast) {
    // Same course as PyToQuaternion, with four arguments: copy under the GIL, convert without it,
    // then check the status before the outcome.
    const TArguments<4> args = ReadArguments<4>({p, q, r, s}, "to_euler");
    const unsigned options = scalarLast ? ROTAVIX_SCALAR_LAST : 0u;
    TPyEulerResult result;
    int status;
    {
        py::gil_scoped_release released;
        status = args.Texts ? rotavix_to_euler_texts(args.Data.data(), args.Sizes.data(), options, &result.Result)
                            : rotavix_to_euler(args.Numbers.data(), options, &result.Result);
    }
    Check(status);
    // Only a fault raises. A rejected quaternion comes back as an ordinary result, whose accepted
    // property is False and whose verdict is 'rejected'.
    if (result.Result.outcome == ROTAVIX_FAULT) RaiseFault(rotavix_fault_text(result.Result.fault));
    return result;
}

// Texts joined for a repr: 'a', 'b'.
std::string Joined(const py::tuple& texts) {
    std::string joined;
    // The empty test picks out the first text only: even an empty first text leaves '' with its
    // quotes in joined, so the next one gets its comma. No texts at all give an empty string.
    for (py::handle text : texts) joined += (joined.empty() ? "'" : ", '") + text.cast<std::string>() + "'";
    return joined;
}

template <std::size_t N>
bool SameBits(const float (&a)[N], const float (&b)[N]) {
    // The parameters are references to arrays, so sizeof gives the whole array's bytes; with
    // pointer parameters it would give a pointer's size.
    return std::memcmp(a, b, sizeof a) == 0;
}

template <std::size_t N>
bool SameTexts(const char (&a)[N][ROTAVIX_TEXT_SIZE], const char (&b)[N][ROTAVIX_TEXT_SIZE]) {
    // Compares up to the terminating NUL, so whatever bytes lie behind it in the fixed-size
    // buffers do not make two results differ.
    for (std::size_t i = 0; i < N; ++i)
        if (std::strcmp(a[i], b[i]) != 0) return false;
    return true;
}

// Equal results: the same outcome, texts, reports and fault, every value with
// the same bits (a NaN equals the same NaN, 0 differs from -0), in the same order.
template <class PyResult>
bool SameResult(const PyResult& x, const PyResult& y) {
    const auto& a = x.Result;
    const auto& b = y.Result;
    // The reports arrays are compared whole, slots past report_count included. StateOf stores that
    // array whole as well, so a pickled and restored result stays equal to its source.
    return a.outcome == b.outcome && a.fault == b.fault && a.report_count == b.report_count &&
           std::memcmp(a.reports, b.reports, sizeof a.reports) == 0 && SameTexts(a.texts, b.texts) &&
           SameBits(a.quaternion, b.quaternion) && SameBits(a.angles, b.angles) && SameBits(a.matrix, b.matrix);
}

// Copies the object's memory as it lies, in the machine's own byte order, so NaN bits and the sign
// of zero survive. Plain must be an array or struct without pointers or owning members.
template <class Plain>
py::bytes BytesOf(const Plain& values) {
    return py::bytes(reinterpret_cast<const char*>(&values), sizeof values);
}

template <class Plain>
void ReadBytes(const py::handle& bytes, Plain& values) {
    const std::string raw = bytes.cast<std::string>();
    // The size must match exactly before the copy: an array of nine 4-byte floats takes 36 bytes
    // and nothing else.
    if (raw.size() != sizeof values) throw py::value_error("a pickled result of another layout");
    std::memcpy(&values, raw.data(), sizeof values);
}

// A result as it pickles: its fields as plain values, floats and codes by
// their bytes, texts as texts.
template <class PyResult>
py::tuple StateOf(const PyResult& r) {
    // ResultOf reads these eight entries by position, with the texts at index 4, so a change of
    // order or number has to be made in both.
    const auto& c = r.Result;
    return py::make_tuple(c.outcome, c.fault, c.report_count, BytesOf(c.reports), TextsOf(c.texts),
                          BytesOf(c.quaternion), BytesOf(c.angles), BytesOf(c.matrix));
}

template <class PyResult>
PyResult ResultOf(const py::tuple& state) {
    // Starts from zeros, so the buffers hold zeros behind the end of each restored text.
    PyResult r{};
    auto& c = r.Result;
    // A state of any length but eight gives an empty tuple here, which then fails the count of
    // texts below. One test thus covers both cases before any other entry is read.
    const py::tuple texts = state.size() == 8 ? state[4].cast<py::tuple>() : py::tuple();
    if (texts.size() != std::size(c.texts)) throw py::value_error("a pickled result of another layout");
    c.outcome = state[0].cast<int>();
    c.fault = state[1].cast<int>();
    c.report_count = state[2].cast<int>();
    // The codes are checked before a result exists, because later code relies on them:
    // report_count bounds the loop in ReportsOf. rotavix_fault_text answers null for a code
    // outside its table, as TextTable also expects.
    if (c.outcome < ROTAVIX_CONVERTED || c.outcome > ROTAVIX_FAULT || c.report_count < 0 ||
        c.report_count > ROTAVIX_MAX_REPORTS || rotavix_fault_text(c.fault) == nullptr)
        throw py::value_error("a pickled result of another layout");
    ReadBytes(state[3], c.reports);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string text = texts[i].cast<std::string>();
        // A text of exactly ROTAVIX_TEXT_SIZE bytes is refused too: the copy below takes size + 1
        // bytes, for the terminating NUL.
        if (text.size() >= ROTAVIX_TEXT_SIZE) throw py::value_error("a pickled result of another layout");
        std::memcpy(c.texts[i], text.c_str(), text.size() + 1);
    }
    ReadBytes(state[5], c.quaternion);
    ReadBytes(state[6], c.angles);
    ReadBytes(state[7], c.matrix);
    return r;
}

// A result's values as a sequence: the quaternion of to_quaternion, the
// angles of to_euler, so that q1, q2, q3, q4 = to_quaternion(...) unpacks it.
template <std::size_t N>
py::float_ ItemOf(const py::tuple& values, py::ssize_t index) {
    // Negative indices count from the end, as in Python. With N = 4, -1 becomes 3, while -5
    // becomes -1 and is refused, like 4.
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
    // isinstance tests dtype and layout without converting. A converting cast could make a
    // temporary copy, and the results would be written there instead of into the caller's array.
    if (!py::isinstance<Array>(array))
        throw py::type_error(std::string(what) + " is not a C-ordered array of the expected dtype");
    Array checked = py::reinterpret_borrow<Array>(array);
    // Compares the number of elements, not the shape: 2 rows of 3 and a flat array of 6 both pass.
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
    // The flags have one entry per row, so their size gives the row count that the other arrays
    // are measured against. For 5 rows to quaternions that is 15 inputs, 20 outputs and 5 fault
    // codes.
    const auto rows = static_cast<std::size_t>(py::reinterpret_borrow<py::array>(flags).size());
    const TInputRows in = Checked<TInputRows>(input, rows * inWidth, false, "the input rows");
    TOutputRows out = Checked<TOutputRows>(output, rows * outWidth, true, "the output rows");
    TRowCodes marks = Checked<TRowCodes>(flags, rows, true, "the flags");
    TRowCodes reportCodes = Checked<TRowCodes>(reports, rows * ROTAVIX_MAX_REPORTS, true, "the report codes");
    TRowCodes faultCodes = Checked<TRowCodes>(faults, rows, true, "the fault codes");
    // The pointers are taken while the GIL is held. The array objects above keep references until
    // the function returns, so the buffers stay alive while the library works on them.
    const double* from = in.data();
    float* to = out.mutable_data();
    unsigned char *flagData = marks.mutable_data(), *reportData = reportCodes.mutable_data(),
                  *faultData = faultCodes.mutable_data();
    int status;
    {
        // Other Python threads may run from here to the closing brace; they must not write to
        // these arrays meanwhile.
        py::gil_scoped_release released;
        const unsigned options = scalarLast ? ROTAVIX_SCALAR_LAST : 0u;
        status = toEuler ? rotavix_to_eulers(rows, from, to, flagData, reportData, faultData, options, threads)
                         : rotavix_to_quaternions(rows, from, to, flagData, reportData, faultData, options, threads);
    }
    // Only a refused or failed call raises. Faults of single rows are not turned into exceptions
    // here; the caller finds them in the fault codes.
    if (status == ROTAVIX_OUT_OF_MEMORY) throw std::bad_alloc();
    if (status != ROTAVIX_OK) throw py::value_error("the batch's arrays were refused");
}

// A table of texts by code, from 0 ("") up to the last code.
py::tuple TextTable(const char* (*text)(int)) {
    py::list texts;
    // The text's position in the tuple is its code. The loop ends at the first null, so the
    // function passed must return null right after its last code.
    for (int code = 0; text(code) != nullptr; ++code) texts.append(py::str(text(code)));
    return py::tuple(texts);
}

// Returned from __eq__ for a foreign type, it lets Python try the other operand's comparison and
// finally identity, so that == gives False rather than an error.
py::object NotImplemented() { return py::reinterpret_borrow<py::object>(Py_NotImplemented); }

// The classes show as rotavix.X, where the package puts them, and pickle by that name.
template <class Class>
Class& InPackage(Class& cls) {
    // Pickle finds a class by this module name and the class name, so the package rotavix must
    // expose both result classes under the names they are registered with.
    cls.attr("__module__") = "rotavix";
    return cls;
}

}  // namespace

PYBIND11_MODULE(_rotavix, m) {
    m.doc() = "The compiled conversions of the package rotavix; use rotavix itself.";
    m.attr("version") = rotavix_version();
    m.attr("rows_per_thread") = ROTAVIX_ROWS_PER_THREAD;
    // The width of a row in the report codes: convert_rows expects rows * max_reports entries in
    // that array.
    m.attr("max_reports") = ROTAVIX_MAX_REPORTS;
    m.attr("report_texts") = TextTable(&rotavix_report_text);
    m.attr("fault_texts") = TextTable(&rotavix_fault_text);
    // Created before the functions are registered, so FaultType is set by the time one of them can
    // raise it. Its base is ArithmeticError, so a handler for that catches it too.
    FaultType = PyErr_NewExceptionWithDoc(
        "rotavix.Fault",
        "A conversion stopped: 'Invalid floating point operation' (a NaN compared, e.g. an angle of\n"
        "+NAN or 5.2e17 degrees, a +NAN component) or 'Floating point overflow' (a number too\n"
        "large for a float). str(fault) is the message.",
        PyExc_ArithmeticError, nullptr);
    // A null handle means that creating the type failed with a Python error pending; throwing
    // passes it on as the import's failure.
    if (!FaultType) throw py::error_already_set();
    // Borrowing adds a reference for the module's attribute, apart from the one FaultType keeps.
    m.attr("Fault") = py::reinterpret_borrow<py::object>(FaultType);

    py::class_<TPyQuaternionResult> quaternionResult(
        m, "QuaternionResult",
        "The result of to_quaternion. Components are Q1 (scalar), Q2, Q3, Q4, or x, y, z, w with scalar_last.\n"
        "As a sequence it is the four components: q1, q2, q3, q4 = to_quaternion(a, b, c).");
    // Length, iteration and indexing all go to the quaternion. Of the two __eq__ overloads, the
    // typed one is registered first and so tried first; the one taking any object catches what is
    // left.
    InPackage(quaternionResult)
        .def_property_readonly(
            "texts", [](const TPyQuaternionResult& r) { return TextsOf(r.Result.texts); },
            "The four component texts as the window shows them ('%8.5f', '    +NAN').")
        .def_property_readonly(
            "quaternion", [](const TPyQuaternionResult& r) { return ValuesOf(r.Result.quaternion); },
            "The four components as floats (32-bit values).")
        .def_property_readonly(
            "angles", [](const TPyQuaternionResult& r) { return ValuesOf(r.Result.angles); },
            "A, B, C in degrees as stored from the input.")
        .def_property_readonly(
            "matrix", [](const TPyQuaternionResult& r) { return ValuesOf(r.Result.matrix); },
            "M11 M12 M13 M21 M22 M23 M31 M32 M33, row by row.")
        .def_property_readonly(
            "reports", [](const TPyQuaternionResult& r) { return ReportsOf(r.Result); },
            "'sqrt: DOMAIN error' per negative radicand, in component order.")
        .def("__repr__",
             [](const TPyQuaternionResult& r) {
                 return "QuaternionResult(texts=(" + Joined(TextsOf(r.Result.texts)) + "), reports=(" +
                        Joined(ReportsOf(r.Result)) + "))";
             })
        .def("__len__", [](const TPyQuaternionResult&) { return 4; })
        .def("__iter__", [](const TPyQuaternionResult& r) { return py::iter(ValuesOf(r.Result.quaternion)); })
        .def("__getitem__",
             [](const TPyQuaternionResult& r, py::ssize_t i) { return ItemOf<4>(ValuesOf(r.Result.quaternion), i); })
        .def("__eq__", [](const TPyQuaternionResult& a, const TPyQuaternionResult& b) { return SameResult(a, b); })
        .def("__eq__", [](const TPyQuaternionResult&, const py::object&) { return NotImplemented(); })
        .attr("__hash__") = py::none();
    // A statement of its own, because the chain above ends in the assignment to __hash__, which
    // returns no class to call def on.
    quaternionResult.def(py::pickle(&StateOf<TPyQuaternionResult>, &ResultOf<TPyQuaternionResult>));

    py::class_<TPyEulerResult> eulerResult(
        m, "EulerResult",
        "The result of to_euler. As a sequence it is the three angles: a, b, c = to_euler(q1, q2, q3, q4).");
    // Mirrors QuaternionResult, but here the sequence is the three angles, and the quaternion is
    // the stored input.
    InPackage(eulerResult)
        .def_property_readonly(
            "accepted", [](const TPyEulerResult& r) { return r.Result.outcome == ROTAVIX_CONVERTED; },
            "True when the squared length lies in [0.95, 1.05] and the angles were computed.")
        .def_property_readonly(
            "verdict",
            [](const TPyEulerResult& r) { return r.Result.outcome == ROTAVIX_CONVERTED ? "accepted" : "rejected"; },
            "'accepted' or 'rejected'.")
        .def_property_readonly(
            "texts", [](const TPyEulerResult& r) { return TextsOf(r.Result.texts); },
            "A, B, C as the window shows them ('%8.3f', '    +NAN'); empty texts when rejected.")
        .def_property_readonly(
            "angles", [](const TPyEulerResult& r) { return ValuesOf(r.Result.angles); },
            "A, B, C in degrees (A, C in [-180, 180], B in [-90, 90]); NaN when rejected, as in a batch.")
        .def_property_readonly(
            "quaternion", [](const TPyEulerResult& r) { return ValuesOf(r.Result.quaternion); },
            "The components as stored from the input, in the order they were given.")
        .def_property_readonly(
            "matrix", [](const TPyEulerResult& r) { return ValuesOf(r.Result.matrix); },
            "The matrix of the unnormalised components, row by row; zeros when rejected.")
        .def_property_readonly(
            "reports", [](const TPyEulerResult& r) { return ReportsOf(r.Result); },
            "'atan2: DOMAIN error' per report: two, for A then C, at gimbal lock.")
        .def("__repr__",
             [](const TPyEulerResult& r) {
                 // Named as std::string because both returns of the lambda must have one type, and
                 // the other one is a std::string.
                 if (r.Result.outcome != ROTAVIX_CONVERTED) return std::string("EulerResult(verdict='rejected')");
                 return "EulerResult(verdict='accepted', texts=(" + Joined(TextsOf(r.Result.texts)) +
                        "), reports=(" + Joined(ReportsOf(r.Result)) + "))";
             })
        .def("__len__", [](const TPyEulerResult&) { return 3; })
        .def("__iter__", [](const TPyEulerResult& r) { return py::iter(ValuesOf(r.Result.angles)); })
        .def("__getitem__",
             [](const TPyEulerResult& r, py::ssize_t i) { return ItemOf<3>(ValuesOf(r.Result.angles), i); })
        .def("__eq__", [](const TPyEulerResult& a, const TPyEulerResult& b) { return SameResult(a, b); })
        .def("__eq__", [](const TPyEulerResult&, const py::object&) { return NotImplemented(); })
        .attr("__hash__") = py::none();
    eulerResult.def(py::pickle(&StateOf<TPyEulerResult>, &ResultOf<TPyEulerResult>));

    // No argument names or defaults are registered for these functions, so every argument has to
    // be passed, by position.
    m.def("to_quaternion", &PyToQuaternion, "to_quaternion(a, b, c, scalar_last)");
    m.def("to_euler", &PyToEuler, "to_euler(q1, q2, q3, q4, scalar_last)");
    m.def("convert_rows", &ConvertRows,
          "convert_rows(to_euler, input, output, flags, reports, faults, scalar_last, threads)\n\n"
          "Rows of float64 input into float32 output, uint8 flags and report and fault codes, all C-ordered and of\n"
          "matching sizes.");
}
