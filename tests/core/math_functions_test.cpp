// sin, cos, sqrt and atan2 at their special arguments, and the domain-error
// report they raise.

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <limits>

#include "rotation/math_functions.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using test::Bits;
using test::TEventLog;

// Checks the extended-precision sin, cos, sincos, sqrt and atan2 bit for bit, then the path by
// which a domain error is reported. Results go through Bits before they are compared, since ==
// cannot tell -0 from +0 and no NaN equals itself. A TEventLog has to exist before the call it
// watches, and the loops that expect a report make a fresh one per row, so that its events belong
// to that row alone.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The significand comes first here, the sign and exponent second. The sign bit is clear, unlike in
// the NaN the x87 unit itself makes for an invalid operation, ffff:c000000000000000.
const TExtendedBits PositiveNaN = {0xc000000000000000, 0x7fff};  // 7fff:c000000000000000

TEST(SinCos, TotalLossOfSignificanceIsAQuietPositiveNaN) {
    struct Row {
        const char* name;
        TExtended (*function)(double);
        double x;
    };
    // 2^53 itself is already out of range, in both directions. The -NaN row shows that the operand
    // is not passed through: its sign is gone from the result.
    const Row rows[] = {
        {"sin(2^53)",   rotavix::internal::sin, 0x1p53},  {"cos(-2^53)", rotavix::internal::cos, -0x1p53},
        {"sin(-2^60)",  rotavix::internal::sin, -0x1p60}, {"sin(+inf)",  rotavix::internal::sin, Inf},
        {"cos(-inf)",   rotavix::internal::cos, -Inf},    {"cos(NaN)",   rotavix::internal::cos, NaN},
        {"sin(-NaN)",   rotavix::internal::sin, -NaN},
    };
    TEventLog log;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared per row, so that a nonzero value afterwards can come only from this call.
        errno = 0;
        EXPECT_EQ(Bits(row.function(row.x)), PositiveNaN);
        EXPECT_EQ(errno, 0);
    }
    EXPECT_EQ(log.ReportCount(), 0);
}

TEST(SinCos, BelowTwoToThe53IsANumber) {
    // 2^53 - 1, the double next below the bound of the test above.
    const double largestBelow = 0x1.fffffffffffffp52;
    EXPECT_FALSE(IsNaN(rotavix::internal::sin(largestBelow)));
    EXPECT_FALSE(IsNaN(rotavix::internal::cos(-largestBelow)));
    EXPECT_EQ(Bits(rotavix::internal::sin(0.0)), Bits(TExtended{0.0}));
    EXPECT_EQ(Bits(rotavix::internal::sin(-0.0)), Bits(TExtended{-0.0}));
    EXPECT_EQ(Bits(rotavix::internal::cos(-0.0)), Bits(TExtended{1.0}));
}

// The conversions take sine and cosine from one FSINCOS. Every float below
// 2^53 in magnitude was checked once; this samples a stride of all of them,
// both signs, plus the arguments where sin and cos give up.
TEST(SinCos, SameBitsAsSinAndCos) {
    int compared = 0;
    // 0x5a000000 is 2^53 as a float: its exponent field is 0xb4 = 180, and 180 - 127 = 53. The odd
    // stride keeps the low bits changing. It visits 368371 magnitudes, so 736742 comparisons, and
    // the count check after the loop fails if the range shrinks.
    for (std::uint32_t magnitude = 0; magnitude < 0x5a000000u; magnitude += 4099) {
        for (std::uint32_t sign : {0u, 0x80000000u}) {
            const double x = std::bit_cast<float>(magnitude | sign);
            TExtended sine, cosine;
            rotavix::internal::sincos(x, sine, cosine);
            ASSERT_EQ(Bits(sine), Bits(rotavix::internal::sin(x))) << x;
            ASSERT_EQ(Bits(cosine), Bits(rotavix::internal::cos(x))) << x;
            ++compared;
        }
    }
    EXPECT_GT(compared, 700000);
    for (double x : {0x1p53, -0x1p53, Inf, -Inf, NaN}) {
        TExtended sine, cosine;
        rotavix::internal::sincos(x, sine, cosine);
        EXPECT_EQ(Bits(sine), PositiveNaN) << x;
        EXPECT_EQ(Bits(cosine), PositiveNaN) << x;
    }
}

TEST(Sqrt, ZerosReturnThemselvesSilently) {
    TEventLog log;
    EXPECT_EQ(Bits(rotavix::internal::sqrt(0.0)), Bits(TExtended{0.0}));
    EXPECT_EQ(Bits(rotavix::internal::sqrt(-0.0)), Bits(TExtended{-0.0}));
    EXPECT_EQ(log.ReportCount(), 0);
}

TEST(Sqrt, CorrectlyRoundedToExtended) {
    EXPECT_EQ(Bits(rotavix::internal::sqrt(4.0)), Bits(TExtended{2.0}));
    EXPECT_EQ(Bits(rotavix::internal::sqrt(0x1p-1022)), Bits(TExtended{0x1p-511}));
    // sqrt(2) = 0xB504F333F9DE6484|597D... * 2^-63: the next bit is 0, so it rounds down.
    EXPECT_EQ(Bits(rotavix::internal::sqrt(2.0)), (TExtendedBits{0xb504f333f9de6484, 0x3fff}));
}

TEST(Sqrt, NegativeReportsAndGivesPositiveNaN) {
    // The first two are about the radicands that the NamedRadicands test finds just below zero;
    // -2^-149 is the negative float nearest to zero.
    const double rows[] = {-5.78e-9, -2.13e-14, -0x1p-149, -1.0};
    for (double x : rows) {
        SCOPED_TRACE(x);
        TEventLog log;
        EXPECT_EQ(Bits(rotavix::internal::sqrt(x)), PositiveNaN);
        EXPECT_EQ(log.Events, std::vector<std::string>{"sqrt: DOMAIN error"});
    }
}

TEST(Atan2, SpecialCases) {
    const TExtended pi = test::Extended(0x4000, 0xc90fdaa22168c235);  // 3.14159265358979323851...
    struct Row {
        double y, x;
        TExtended result;
    };
    // The sign of a zero counts in both arguments: with y = -0, x = 1 gives -0 and x = -1 gives
    // -pi. Halving pi is exact, since it only lowers the exponent.
    const Row rows[] = {
        {+0.0,  1.0, +0.0},
        {-0.0,  1.0, -0.0},
        {+0.0, -1.0, +pi},
        {-0.0, -1.0, -pi},
        {+0.0, -0x1p-1022, +pi},
        { 1.0, -0.0, +pi / 2.0},
        {-1.0, +0.0, -pi / 2.0},
        {-0x1p-1022, -0.0, -pi / 2.0},
        { 1.0,  1.0, test::Extended(0x3ffe, 0xc90fdaa22168c235)},   // pi/4
        {-1.0, -1.0, test::Extended(0xc000, 0x96cbe3f9990e91a8)},   // pi/4 - pi = -3pi/4, rounded to extended
        { 1.0, -1.0, test::Extended(0x4000, 0x96cbe3f9990e91a8)},   // pi - pi/4
    };
    TEventLog log;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "atan2(" << row.y << ", " << row.x << ")");
        EXPECT_EQ(Bits(rotavix::internal::atan2(row.y, row.x)), Bits(row.result));
    }
    EXPECT_EQ(log.ReportCount(), 0);
}

TEST(Atan2, BothZeroReportsAndGivesPositiveNaN) {
    // The four sign pairs are all errors here, although std::atan2 commonly gives a zero or +-pi
    // for them.
    const double rows[][2] = {{+0.0, +0.0}, {-0.0, -0.0}, {+0.0, -0.0}, {-0.0, +0.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "atan2(" << row[0] << ", " << row[1] << ")");
        TEventLog log;
        EXPECT_EQ(Bits(rotavix::internal::atan2(row[0], row[1])), PositiveNaN);
        EXPECT_EQ(log.Events, std::vector<std::string>{"atan2: DOMAIN error"});
    }
}

TEST(Atan2, RightAngleAndHalfTurnStoreAsWholeDegrees) {
    // The truncated RadToDeg makes these 89.99999867 and 179.99999735 in extended.
    struct Row {
        double y, x;
        float degrees;
    };
    const Row rows[] = {{1.0, 0.0, 90.0f}, {-1.0, 0.0, -90.0f}, {0.0, -1.0, 180.0f}, {-0.0, -1.0, -180.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.degrees);
        // For 90 the product falls short by about 1.3e-6, less than half a float step there
        // (3.8e-6), so the store rounds it to 90. The inequality below shows that the product
        // itself was not whole.
        const TExtended degrees = rotavix::internal::atan2(row.y, row.x) * RadToDeg;
        EXPECT_NE(Bits(degrees), Bits(TExtended{row.degrees}));
        EXPECT_EQ(Bits(static_cast<float>(degrees)), Bits(row.degrees));
    }
}

// The report hook receives the text and errno is already the domain-error code.
TEST(ReportMathError, TextAndErrno) {
    struct Seen {
        std::string text;
        int error = 0;
    } seen;
    // The lambda captures nothing and reaches seen through the context pointer. It reads errno
    // itself, since a check after the call could not show that the code was set before the hook
    // ran.
    TScopedMathErrorHook hook({[](void* context, std::string_view text) {
                                   auto* s = static_cast<Seen*>(context);
                                   s->text = text;
                                   s->error = errno;
                               },
                               &seen});
    errno = 0;
    ReportMathError("atan2", "DOMAIN");
    EXPECT_EQ(seen.text, "atan2: DOMAIN error");
    EXPECT_EQ(seen.error, 33);
    EXPECT_EQ(errno, 33);
}

TEST(ReportMathError, ScopedHookRestoresThePreviousOne) {
    TEventLog outer;
    {
        // While inner lives the reports go to it alone: outer ends with one event although two
        // reports are raised.
        TEventLog inner;
        ReportMathError("sqrt", "DOMAIN");
        EXPECT_EQ(inner.ReportCount(), 1);
    }
    ReportMathError("sqrt", "DOMAIN");
    EXPECT_EQ(outer.Events, std::vector<std::string>{"sqrt: DOMAIN error"});
}

}  // namespace
}  // namespace rotavix::internal
