#pragma once
// The field reader: what a field text reads as, by the syntax and value rules
// of field_text.h, returned as a value with where reading stopped, and the
// overflow fault as a value too; ReadFieldNumber, which raises the fault, and
// every other reading of a field go through it. The text's first comma is its
// decimal point, as it is once the comma is folded:
//   ReadFieldText("-12.5abc") -> -12.5, stopped at 5 ("abc" is not read)
//   ReadFieldText("1,5,7")    -> 1.5, stopped at 3
//   ReadFieldText("2e")       -> 2, stopped at 1 (an exponent needs a digit)
//   ReadFieldText("abc"), ("-") -> +0, -0, stopped at 0 (no number)
//   ReadFieldText("+INFINITY") -> +inf, stopped at 4
//   ReadFieldText("2e4932")   -> the overflow fault, stopped at 6

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fieldtext/field_text.h"
#include "fieldtext/plain_decimal.h"

namespace rotavix::internal {

enum class TFieldFault : std::uint64_t {  // a word: see TFieldReading
    None,
    Overflow,  // the value left the extended range while it was formed ("2e4932")
};

// Sixteen bytes, so that a reading is returned in two registers (x86-64,
// arm64): stored in pieces and copied whole through the stack, it would wait
// for the pieces. Both bitfields have 64-bit types, so that they share one
// word under every layout (mingw-w64 packs only bitfields of one size
// together; size_t has 32 bits in WebAssembly).
struct TFieldReading {
    double Value = 0;  // the number; +0 after a fault
    // Where reading stopped: the length of the number's text, 0 for no number
    // (no text in memory reaches 2^56 bytes).
    std::uint64_t Stop : 56 = 0;
    TFieldFault Fault : 8 = TFieldFault::None;

    TFieldReading() = default;
    // A number in the place of what a text reads as, for the conversions from numbers.
    constexpr TFieldReading(double value) : Value(value) {}  // NOLINT: implicit by design
    constexpr TFieldReading(double value, TFieldFault fault, std::size_t stop)
        : Value(value), Stop(stop), Fault(fault) {}
};
static_assert(sizeof(TFieldReading) == 16);

namespace detail {
// The reader for every text, a character at a time (runs of digits eight at a time).
TFieldReading ScanFieldText(std::string_view text);
}  // namespace detail

// How many bytes of a buffer's storage may be read: its capacity and the terminator.
inline std::size_t ReadableBytes(const TFieldText& buffer) { return buffer.capacity() + 1; }

// Reads text, of which readable bytes from its start may be read (at least
// its size): with 16 or more, a short plain decimal is read in one load.
[[gnu::always_inline]] inline TFieldReading ReadFieldText(std::string_view text, std::size_t readable) {
#if defined(ROTAVIX_PLAIN_DECIMAL_IN_ONE_LOAD)
    TFieldValue value;
    if (readable >= 16 && !text.empty() && text.size() <= 16 &&
        detail::ReadPlainDecimal(text.data(), text.size(), value))
        return {static_cast<double>(value), TFieldFault::None, text.size()};
#else
    (void)readable;
#endif
    return detail::ScanFieldText(text);
}

}  // namespace rotavix::internal
