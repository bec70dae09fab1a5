#pragma once
// The x87 backend's TConversionMode: the unit's control word for the span of
// a conversion.

namespace rotavix::internal {

// The x87 control word the conversions run under: round to nearest even, 64-bit
// significand. It is 0x1332 with the three fault exceptions masked, because
// the faults are raised by the checks of rotation/numeric_rules.h rather than
// by hardware traps.
inline constexpr unsigned short ConversionControlWord = 0x1332 | 0x000d;  // = 0x133f

// Runs a conversion under that mode and gives the caller's control word back
// when it ends, by return or by a fault: a library that changed the precision
// or rounding of the x87 unit cannot alter a result, and a program that calls
// the conversions keeps its own mode. MXCSR is neither read nor written.
// Loading the control word costs more than a third of a conversion here,
// so it is loaded only when it differs: a batch that holds one mode around
// many conversions pays for it once.
class TConversionMode {
public:
    TConversionMode() {
        asm volatile("fnstcw %0" : "=m"(CallersWord) : : "memory");
        if (CallersWord != ConversionControlWord) {
            const unsigned short word = ConversionControlWord;
            asm volatile("fldcw %0" : : "m"(word) : "memory");
        }
    }
    ~TConversionMode() {
        if (CallersWord != ConversionControlWord) asm volatile("fldcw %0" : : "m"(CallersWord) : "memory");
    }
    TConversionMode(const TConversionMode&) = delete;
    TConversionMode& operator=(const TConversionMode&) = delete;

private:
    unsigned short CallersWord;
};

}  // namespace rotavix::internal
