// The arithmetic of scaling a stored layout, as every form layer and the
// page's generator use it.
#include <gtest/gtest.h>

#include "forms/scaling.h"

namespace rotavix::internal {
namespace {

TEST(Scaling, MulDivRoundsHalfAwayFromZero) {
    const struct {
        int Number, Numerator, Denominator, Result;
    } rows[] = {
        {60, 12, 15, 48},     {181, 12, 15, 145},  // 144.8
        {5, 1, 2, 3},         {-5, 1, 2, -3},      // halves
        {-13, 96, 120, -10},  {-13, 144, 120, -16},  // -10.4, -15.6
        {7, 3, 7, 3},         {0, 5, 9, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Number);
        EXPECT_EQ(MulDiv(row.Number, row.Numerator, row.Denominator), row.Result);
    }
}

}  // namespace
}  // namespace rotavix::internal
