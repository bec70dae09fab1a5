#pragma once
// The stored layout of TForm1, in device pixels of a 120 dpi screen.

#include "forms/form_resource.h"

namespace rotavix::internal {

extern const TFormResource Form1Resource;

}  // namespace rotavix::internal
