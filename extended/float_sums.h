#pragma once
// The conversions' sums of float products, sums of floats, sign tests,
// signed halves, scaled angles and rotation matrix (written_order.h says their
// order): SumOfProducts, SumOfFloats, SignOfDifference, SignedHalf,
// StoreScaledFloat and StoreRotationMatrix. The x87 backend evaluates the written order; the
// software backend takes the shortcuts of soft_float_sums.h and
// soft_rotation_matrix.h, which give the same bits.

#include "backend/float_sums.h"
