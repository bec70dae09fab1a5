#pragma once
// Helpers shared by the core tests: exact bit comparison, a record filled with
// sentinels to show which fields a conversion wrote, and an event log that
// records domain-error reports and conversion outputs in the order they occur.

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/math_error_report.h"
#include "extended/extended.h"
#include "extended/soft_extended.h"
#include "rotation/rotation_state.h"

namespace rotavix::internal {
// GoogleTest prints an extended value as sign-exponent:significand.
inline std::string PrintToString(const TExtendedBits& bits) {
    char text[48];
    std::snprintf(text, sizeof text, "%04x:%016llx", bits.SignExponent,
                  static_cast<unsigned long long>(bits.Significand));
    return text;
}
inline void PrintTo(const TExtendedBits& bits, std::ostream* os) { *os << PrintToString(bits); }
}  // namespace rotavix::internal

namespace rotavix::internal::test {

inline std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
inline std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The 80 significant bits of an extended value: a TSoftExtended's own, and
// on x86-64 a long double's first ten bytes (the rest is padding).
inline TExtendedBits Bits(TSoftExtended v) { return v.Bits(); }
#if defined(__x86_64__)
inline TExtendedBits Bits(long double v) {
    TExtendedBits bits;
    std::memcpy(&bits.Significand, &v, 8);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return bits;
}
#endif

// Sets x to the value with these bits (sign, exponent, significand), as the
// x87 unit holds it.
inline void SetBits(TSoftExtended& x, TExtendedBits bits) { x = TSoftExtended::FromBits(bits); }
#if defined(__x86_64__)
inline void SetBits(long double& x, TExtendedBits bits) {
    std::memcpy(&x, &bits.Significand, sizeof bits.Significand);
    std::memcpy(reinterpret_cast<char*>(&x) + sizeof bits.Significand, &bits.SignExponent,
                sizeof bits.SignExponent);
}
#endif

// The value of the backend's type with these bits.
inline TExtended FromBitsOf(TExtendedBits bits) {
    TExtended x = 0;
    SetBits(x, bits);
    return x;
}

// An extended value from its bits, written sign-exponent first as printed:
// Extended(0x3fff, 0x8000000000000000) is 1.
inline TExtended Extended(std::uint16_t signExponent, std::uint64_t significand) {
    return FromBitsOf({significand, signExponent});
}

#if defined(__x86_64__)
// The x87 control word, to show that a conversion sets its own mode.
inline unsigned short X87ControlWord() {
    unsigned short word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
inline void SetX87ControlWord(unsigned short word) { asm volatile("fldcw %0" : : "m"(word)); }

// 53-bit precision and rounding toward zero, as a library might leave the unit.
inline constexpr unsigned short ForeignControlWord = 0x0e3f;
#endif

using TField = float TRotationState::*;

inline constexpr std::array<TField, 23> AllFields = {
    &TRotationState::DegA,  &TRotationState::DegB,  &TRotationState::DegC,  &TRotationState::RadA,
    &TRotationState::RadB,  &TRotationState::RadC,  &TRotationState::SignW, &TRotationState::SignX,
    &TRotationState::SignY, &TRotationState::SignZ, &TRotationState::M11,   &TRotationState::M12,
    &TRotationState::M13,   &TRotationState::M21,   &TRotationState::M22,   &TRotationState::M23,
    &TRotationState::M31,   &TRotationState::M32,   &TRotationState::M33,   &TRotationState::Q1,
    &TRotationState::Q2,    &TRotationState::Q3,    &TRotationState::Q4};

inline constexpr std::array<const char*, 23> FieldNames = {
    "DegA", "DegB", "DegC", "RadA", "RadB", "RadC", "SignW", "SignX", "SignY", "SignZ", "M11", "M12",
    "M13",  "M21",  "M22",  "M23",  "M31",  "M32",  "M33",   "Q1",    "Q2",    "Q3",    "Q4"};

// Field i holds -1000 - i: no conversion produces these values.
inline float SentinelOf(std::size_t i) { return -1000.0f - static_cast<float>(i); }

inline TRotationState SentinelState() {
    TRotationState state;
    for (std::size_t i = 0; i < AllFields.size(); ++i) state.*AllFields[i] = SentinelOf(i);
    return state;
}

// The names of the fields that no longer hold their sentinel, in record order,
// separated by blanks; "" when the conversion wrote none of them.
inline std::string WrittenFields(const TRotationState& state) {
    std::string names;
    for (std::size_t i = 0; i < AllFields.size(); ++i)
        if (Bits(state.*AllFields[i]) != Bits(SentinelOf(i))) names.append(names.empty() ? "" : " ").append(FieldNames[i]);
    return names;
}

// Installs itself as the calling thread's math-error hook for its lifetime.
// Reports and the outputs handed to Add land in one list, in order.
class TEventLog {
public:
    TEventLog() : Hook({&TEventLog::OnReport, this}) {}

    void Add(std::string_view event) { Events.emplace_back(event); }
    int ReportCount() const { return Reports; }

    std::vector<std::string> Events;

private:
    static void OnReport(void* context, std::string_view text) {
        auto* log = static_cast<TEventLog*>(context);
        ++log->Reports;
        log->Add(text);
    }

    int Reports = 0;
    TScopedMathErrorHook Hook;
};

}  // namespace rotavix::internal::test
