#pragma once
// The form resource "TFORM1" of the main form TForm1: its controls with their
// bounds in device pixels of a 120 dpi screen, captions, tab order and handlers.

#include "forms/form_resource.h"

namespace rotavix {

extern const TFormResource Form1Resource;

}  // namespace rotavix
