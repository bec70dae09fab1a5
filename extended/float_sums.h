#pragma once
// The conversions' sums of float products, sums of floats, sign tests and
// signed halves (written_order.h says their order): SumOfProducts,
// SumOfFloats, SignOfDifference and SignedHalf. The x87 backend evaluates the
// written order; the software backend takes the exact shortcuts of
// soft_float_sums.h, which give the same bits.

#include "backend/float_sums.h"
