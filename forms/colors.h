#pragma once
// Colours as a form resource stores them: 0x00BBGGRR for a plain colour, or
// 0x80000000 plus an index for one of the system's colours, which the form
// layer resolves from the running style when a control is painted.

#include <cstdint>

namespace rotavix::internal {

using TColor = std::uint32_t;

inline constexpr TColor clYellow = 0x0000FFFF;      // pure yellow: red and green full
inline constexpr TColor clBtnFace = 0x8000000F;     // face of buttons and dialogs
inline constexpr TColor clWindowText = 0x80000008;  // text in windows and fields
inline constexpr TColor clWindow = 0x80000005;      // background of edit fields

}  // namespace rotavix::internal
