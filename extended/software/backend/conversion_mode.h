#pragma once
// The software backend's TConversionMode: TSoftExtended always computes in the
// conversions' mode (round to nearest even, 64-bit significand, faults
// masked), so there is nothing to set.

namespace rotavix::internal {

class TConversionMode {
public:
    TConversionMode() {}  // user-provided: a scope's mode variable is not "unused"
    TConversionMode(const TConversionMode&) = delete;
    TConversionMode& operator=(const TConversionMode&) = delete;
};

}  // namespace rotavix::internal
