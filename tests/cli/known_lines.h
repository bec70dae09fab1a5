/*
 * Each text leaves out the line end, which the tests append, and pads numbers to eight characters
 * between TABs.
 */
#pragma once
// Output lines of rotavix-convert that several tests expect.

#include <string>

namespace rotavix::internal::test {

inline const std::string Q30_45_60 = " 0.82236\t 0.36042\t 0.43968\t 0.02226";
// With A = 0, Q1 is cos 22.5° * cos 30° = 0.92388 * 0.86603.
inline const std::string Q0_45_60 = " 0.80010\t 0.46194\t 0.33141\t-0.19134";
inline const std::string QIdentity = " 1.00000\t 0.00000\t 0.00000\t 0.00000";
inline const std::string A30_45_60 = "  30.000\t  45.000\t  60.000";
inline const std::string InvalidOp = "error: Invalid floating point operation";
inline const std::string Overflow = "error: Floating point overflow";

}  // namespace rotavix::internal::test
