// TSoftExtended against the x87 unit: tables at the hard places (ties,
// carries, the overflow bounds, tiny results, signed zeros, NaN signs) that
// hold on every CPU and are checked against long double as well where the
// unit exists, and a randomized comparison of every operation on x86-64.
// Values are written as sign-exponent:significand, as the unit holds them.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>

#include "extended/soft_extended.h"
#include "square_root_operands.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

// Checks TSoftExtended bit for bit against tables of encodings and, on x86-64, against the x87
// unit. The table tests build operands with X and S, compute, and compare Bits(); most then send
// the same row through long double, so a wrong table entry shows up too. The randomized
// comparisons have no expected values: they set soft against hardware results, skip on other CPUs
// and stop after about ten differences. X takes the sign-exponent before the significand, the
// reverse of the member order it fills, so that rows read in the unit's notation.
constexpr TExtendedBits X(std::uint16_t signExponent, std::uint64_t significand) { return {significand, signExponent}; }
// Goes in by raw bits, so a row can hold operands that no float or double widens to, such as
// unnormals, pseudo-denormals and signalling NaNs.
constexpr TSoftExtended S(TExtendedBits bits) { return TSoftExtended::FromBits(bits); }

// What the unit returns for an invalid operation. Its sign bit is set, and since the comparisons
// are on bits, a positive NaN in its place fails.
constexpr TExtendedBits DefaultNaN = X(0xffff, 0xc000000000000000);

#if defined(__x86_64__)
// Lets the randomized tests skip at run time on other CPUs. The code that touches the unit still
// has to stay under the #if, because long double need not be the 80-bit format elsewhere.
constexpr bool HaveX87 = true;
// Copies the ten bytes that carry the value: eight of significand, then two of sign and exponent,
// as the unit stores them in memory. Copying converts nothing, so signalling NaNs and unnormals
// arrive as written. The padding behind them is no part of the value.
long double Hardware(TExtendedBits bits) {
    long double value = 0;
    std::memcpy(&value, &bits.Significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.SignExponent, 2);
    return value;
}
#else
constexpr bool HaveX87 = false;
#endif

enum class TOp { Add, Sub, Mul, Div };

// Lets a table name its operation as data. The overload for long double below has the same shape,
// so CheckRows can send one row through both.
TSoftExtended Apply(TOp op, TSoftExtended a, TSoftExtended b) {
    switch (op) {
        case TOp::Add: return a + b;
        case TOp::Sub: return a - b;
        case TOp::Mul: return a * b;
        case TOp::Div: return a / b;
    }
    // Reached only with a value outside the enumeration; it gives every path a return value.
    return {};
}

#if defined(__x86_64__)
// Through volatile operands, so the compiler cannot fold the operation.
long double Apply(TOp op, long double a, long double b) {
    volatile long double x = a, y = b;
    switch (op) {
        case TOp::Add: return x + y;
        case TOp::Sub: return x - y;
        case TOp::Mul: return x * y;
        case TOp::Div: return x / y;
    }
    return 0;
}
#endif

// One result serves both implementations: the tables state what the unit gives, and the soft
// arithmetic has to match it, NaN signs and payloads included.
struct TBinaryRow {
    const char* name;
    TOp op;
    TExtendedBits a, b, result;
};

// Takes a pointer pair, so that tables of different lengths share one function without a template.
// EXPECT rather than ASSERT lets the remaining rows run after a failure.
void CheckRows(const TBinaryRow* begin, const TBinaryRow* end) {
    for (const TBinaryRow* row = begin; row != end; ++row) {
        SCOPED_TRACE(row->name);
        EXPECT_EQ(Apply(row->op, S(row->a), S(row->b)).Bits(), row->result);
#if defined(__x86_64__)
        // The message tells the two checks apart. If only the first one fails, the soft arithmetic
        // is off; if both fail with the same value, look at the table entry.
        EXPECT_EQ(test::Bits(Apply(row->op, Hardware(row->a), Hardware(row->b))), row->result) << "x87 unit";
#endif
    }
}

// Short names, so that a table row fits on one line.
constexpr TOp Add = TOp::Add, Sub = TOp::Sub, Mul = TOp::Mul, Div = TOp::Div;

// Besides rounding, the rows fix the signs of zero: x - x is +0 whatever the sign of x, and only
// two zeros that both count as negative add up to -0. At the top, half an ulp added to the largest
// value is a tie, and its odd significand sends it to infinity. At the bottom, two denormals can
// add up to the smallest normal, whose exponent field is 1 and not 0.
TEST(SoftExtended, SumsRoundOnceToNearestEven) {
    // The ulp of 1 is 2^-63, so 2^-64 is half of it: 1 + 2^-64 stays at the even ...0000, while
    // ...0001 plus the same goes up to ...0002. One more bit far below, 2^-64 (1 + 2^-63), is past
    // the tie and must round up, so bits shifted out while aligning have to leave a trace. Below 1
    // the ulp is half as large, which is why the subtraction rows have their tie at 2^-65.
    const TBinaryRow rows[] = {
        {"1 + 2^-64: tie, stays even",               Add, X(0x3fff, 0x8000000000000000), X(0x3fbf, 0x8000000000000000), X(0x3fff, 0x8000000000000000)},
        {"(1 + 2^-63) + 2^-64: tie, up to even",     Add, X(0x3fff, 0x8000000000000001), X(0x3fbf, 0x8000000000000000), X(0x3fff, 0x8000000000000002)},
        {"1 + 2^-64 (1 + 2^-63): sticky above tie",  Add, X(0x3fff, 0x8000000000000000), X(0x3fbf, 0x8000000000000001), X(0x3fff, 0x8000000000000001)},
        {"1 + 2^-200 is 1",                          Add, X(0x3fff, 0x8000000000000000), X(0x3f37, 0x8000000000000000), X(0x3fff, 0x8000000000000000)},
        {"(2 - 2^-63) + 2^-64 carries to 2",         Add, X(0x3fff, 0xffffffffffffffff), X(0x3fbf, 0x8000000000000000), X(0x4000, 0x8000000000000000)},
        {"1 - 2^-65: tie, to 1",                     Sub, X(0x3fff, 0x8000000000000000), X(0x3fbe, 0x8000000000000000), X(0x3fff, 0x8000000000000000)},
        {"1 - 2^-65 (1 + 2^-63): sticky borrow",     Sub, X(0x3fff, 0x8000000000000000), X(0x3fbe, 0x8000000000000001), X(0x3ffe, 0xffffffffffffffff)},
        {"1 - 2^-200 is 1",                          Sub, X(0x3fff, 0x8000000000000000), X(0x3f37, 0x8000000000000000), X(0x3fff, 0x8000000000000000)},
        {"1 - (1 - 2^-64): exact, renormalized",     Sub, X(0x3fff, 0x8000000000000000), X(0x3ffe, 0xffffffffffffffff), X(0x3fbf, 0x8000000000000000)},
        {"-1 + 3: the larger magnitude's sign",      Add, X(0xbfff, 0x8000000000000000), X(0x4000, 0xc000000000000000), X(0x4000, 0x8000000000000000)},
        {"x - x is +0",                              Sub, X(0xc123, 0x9abcdef012345678), X(0xc123, 0x9abcdef012345678), X(0x0000, 0x0000000000000000)},
        {"-x + x is +0",                             Add, X(0xc123, 0x9abcdef012345678), X(0x4123, 0x9abcdef012345678), X(0x0000, 0x0000000000000000)},
        {"-0 + -0 is -0",                            Add, X(0x8000, 0x0000000000000000), X(0x8000, 0x0000000000000000), X(0x8000, 0x0000000000000000)},
        {"-0 - +0 is -0",                            Sub, X(0x8000, 0x0000000000000000), X(0x0000, 0x0000000000000000), X(0x8000, 0x0000000000000000)},
        {"+0 + -0 is +0",                            Add, X(0x0000, 0x0000000000000000), X(0x8000, 0x0000000000000000), X(0x0000, 0x0000000000000000)},
        {"-0 + x is x",                              Add, X(0x8000, 0x0000000000000000), X(0x4001, 0xa000000000000000), X(0x4001, 0xa000000000000000)},
        {"max + max overflows",                      Add, X(0x7ffe, 0xffffffffffffffff), X(0x7ffe, 0xffffffffffffffff), X(0x7fff, 0x8000000000000000)},
        {"max + half an ulp: tie, up to infinity",   Add, X(0x7ffe, 0xffffffffffffffff), X(0x7fbe, 0x8000000000000000), X(0x7fff, 0x8000000000000000)},
        {"-max - half an ulp below the tie",         Sub, X(0xfffe, 0xffffffffffffffff), X(0x7fbe, 0xffffffffffffffff), X(0xffff, 0x8000000000000000)},
        {"-max - just under half an ulp",            Sub, X(0xfffe, 0xffffffffffffffff), X(0x7fbd, 0xffffffffffffffff), X(0xfffe, 0xffffffffffffffff)},
        {"smallest normal - smallest denormal",      Sub, X(0x0001, 0x8000000000000000), X(0x0000, 0x0000000000000001), X(0x0000, 0x7fffffffffffffff)},
        {"denormal + denormal reaches normal",       Add, X(0x0000, 0x4000000000000000), X(0x0000, 0x4000000000000000), X(0x0001, 0x8000000000000000)},
        {"pseudo-denormal reads as exponent 1",      Add, X(0x0000, 0x8000000000000000), X(0x0000, 0x0000000000000000), X(0x0001, 0x8000000000000000)},
        {"1 + denormal is 1",                        Add, X(0x3fff, 0x8000000000000000), X(0x0000, 0x0000000000000001), X(0x3fff, 0x8000000000000000)},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

// The denormal rows round at the fixed quantum of 2^-16445 instead of at 64 significant bits.
// Three quanta halved are 1.5, a tie that goes to 2; one quantum halved is 0.5 and goes to zero,
// which keeps the sign of the product. A denormal operand has to be normalized first: 3 quanta
// times 2^64 come out as 0003:c000000000000000, with a full significand.
TEST(SoftExtended, ProductsRoundOnceToNearestEven) {
    // The first two ties, in units of the last place: 1 * 1.5 = 1.5 goes up to the even 2, and 3 *
    // 1.5 = 4.5 goes down to the even 4. In the row that carries to 2, rounding up overflows the
    // significand, so the exponent has to be raised after rounding and not just before it.
    const TBinaryRow rows[] = {
        {"(1 + 2^-63) * 1.5: tie, up to even",       Mul, X(0x3fff, 0x8000000000000001), X(0x3fff, 0xc000000000000000), X(0x3fff, 0xc000000000000002)},
        {"(1 + 3 * 2^-63) * 1.5: tie, down to even", Mul, X(0x3fff, 0x8000000000000003), X(0x3fff, 0xc000000000000000), X(0x3fff, 0xc000000000000004)},
        {"(2 - 2^-63)^2: sticky below half",         Mul, X(0x3fff, 0xffffffffffffffff), X(0x3fff, 0xffffffffffffffff), X(0x4000, 0xfffffffffffffffe)},
        {"just below 2 carries to 2",                Mul, X(0x3fff, 0x89dac8667dc13c60), X(0x3fff, 0xedb31ea237ad5832), X(0x4000, 0x8000000000000000)},
        {"-3 * 5 is -15",                            Mul, X(0xc000, 0xc000000000000000), X(0x4001, 0xa000000000000000), X(0xc002, 0xf000000000000000)},
        {"max * 2 overflows",                        Mul, X(0x7ffe, 0x8000000000000000), X(0x4000, 0x8000000000000000), X(0x7fff, 0x8000000000000000)},
        {"-max * max overflows to -infinity",        Mul, X(0xfffe, 0xffffffffffffffff), X(0x7ffe, 0xffffffffffffffff), X(0xffff, 0x8000000000000000)},
        {"2^16383 * 2^-16382 is 2",                  Mul, X(0x7ffe, 0x8000000000000000), X(0x0001, 0x8000000000000000), X(0x4000, 0x8000000000000000)},
        {"smallest normal / 2 is a denormal",        Mul, X(0x0001, 0x8000000000000000), X(0x3ffe, 0x8000000000000000), X(0x0000, 0x4000000000000000)},
        {"smallest denormal / 2: tie, to +0",        Mul, X(0x0000, 0x0000000000000001), X(0x3ffe, 0x8000000000000000), X(0x0000, 0x0000000000000000)},
        {"3 denormal quanta / 2: tie, to 2",         Mul, X(0x0000, 0x0000000000000003), X(0x3ffe, 0x8000000000000000), X(0x0000, 0x0000000000000002)},
        {"-smallest denormal / 2 is -0",             Mul, X(0x8000, 0x0000000000000001), X(0x3ffe, 0x8000000000000000), X(0x8000, 0x0000000000000000)},
        {"a denormal tie rounds up to normal",       Mul, X(0x0001, 0xffffffffffffffff), X(0x3ffe, 0x8000000000000000), X(0x0001, 0x8000000000000000)},
        {"2^-10000 * 2^-10000 is +0",                Mul, X(0x1cef, 0x8000000000000000), X(0x1cef, 0x8000000000000000), X(0x0000, 0x0000000000000000)},
        {"denormal * 2^64 is normal again",          Mul, X(0x0000, 0x0000000000000003), X(0x403f, 0x8000000000000000), X(0x0003, 0xc000000000000000)},
        {"-0 * 5 is -0",                             Mul, X(0x8000, 0x0000000000000000), X(0x4001, 0xa000000000000000), X(0x8000, 0x0000000000000000)},
        {"-0 * -denormal is +0",                     Mul, X(0x8000, 0x0000000000000000), X(0x8000, 0x0000000000000001), X(0x0000, 0x0000000000000000)},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

// With a normal result a quotient of two 64-bit significands is never exactly halfway, so the ties
// in this table are in the denormal range. Elsewhere the remainder decides: if it is dropped, a
// quotient just above half looks like a tie.
TEST(SoftExtended, QuotientsRoundOnceToNearestEven) {
    // 1 / (2 - 2^-63) is 0.5 * (1 + 2^-64 + 2^-128 + ...). Half an ulp there is the 2^-64 term, so
    // only the tiny 2^-128 term lifts it over the tie and gives ...0001; rounding to even without
    // it would give ...0000. For 1 / 3 the bits cut off begin with 1 and go on, so the last digit
    // a becomes b.
    const TBinaryRow rows[] = {
        {"1 / 3",                                    Div, X(0x3fff, 0x8000000000000000), X(0x4000, 0xc000000000000000), X(0x3ffd, 0xaaaaaaaaaaaaaaab)},
        {"2 / 3",                                    Div, X(0x4000, 0x8000000000000000), X(0x4000, 0xc000000000000000), X(0x3ffe, 0xaaaaaaaaaaaaaaab)},
        {"-1 / 10",                                  Div, X(0xbfff, 0x8000000000000000), X(0x4002, 0xa000000000000000), X(0xbffb, 0xcccccccccccccccd)},
        {"1 / (2 - 2^-63): just above half an ulp",  Div, X(0x3fff, 0x8000000000000000), X(0x3fff, 0xffffffffffffffff), X(0x3ffe, 0x8000000000000001)},
        {"(2 - 2^-63) / (2 - 2^-62): above half",    Div, X(0x3fff, 0xffffffffffffffff), X(0x3fff, 0xfffffffffffffffe), X(0x3fff, 0x8000000000000001)},
        {"(1 + 2^-63) / (2 - 2^-63)",                Div, X(0x3fff, 0x8000000000000001), X(0x3fff, 0xffffffffffffffff), X(0x3ffe, 0x8000000000000002)},
        {"15 / -5 is exact",                         Div, X(0x4002, 0xf000000000000000), X(0xc001, 0xa000000000000000), X(0xc000, 0xc000000000000000)},
        {"max / 0.5 overflows",                      Div, X(0x7ffe, 0xffffffffffffffff), X(0x3ffe, 0x8000000000000000), X(0x7fff, 0x8000000000000000)},
        {"smallest denormal / 2: tie, to +0",        Div, X(0x0000, 0x0000000000000001), X(0x4000, 0x8000000000000000), X(0x0000, 0x0000000000000000)},
        {"3 denormal quanta / 2: tie, to 2",         Div, X(0x0000, 0x0000000000000003), X(0x4000, 0x8000000000000000), X(0x0000, 0x0000000000000002)},
        {"a denormal tie rounds up to normal",       Div, X(0x0001, 0xffffffffffffffff), X(0x4000, 0x8000000000000000), X(0x0001, 0x8000000000000000)},
        {"denormal / denormal",                      Div, X(0x0000, 0x0000000000000001), X(0x0000, 0x0000000000000003), X(0x3ffd, 0xaaaaaaaaaaaaaaab)},
        {"1 / smallest denormal overflows",          Div, X(0x3fff, 0x8000000000000000), X(0x0000, 0x0000000000000001), X(0x7fff, 0x8000000000000000)},
        {"1 / 2^16383 is a denormal",                Div, X(0x3fff, 0x8000000000000000), X(0x7ffe, 0x8000000000000000), X(0x0000, 0x4000000000000000)},
        {"-0 / 5 is -0",                             Div, X(0x8000, 0x0000000000000000), X(0x4001, 0xa000000000000000), X(0x8000, 0x0000000000000000)},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

// An invalid operation gives the one default NaN whatever the operands' signs: -inf * -0 and 0 *
// inf agree. A finite nonzero number over zero is an infinity instead, signed by both operands, so
// 1 / -0 is -inf.
TEST(SoftExtended, InfinitiesZerosAndInvalidOperations) {
    // The last three rows hold encodings with a nonzero exponent field and the top significand bit
    // clear. The unit treats them as invalid operands, even 7fff:0000000000000000, which looks
    // like an infinity, and 7fff:4000000000000001, which looks like a NaN.
    const TBinaryRow rows[] = {
        {"inf + inf",                 Add, X(0x7fff, 0x8000000000000000), X(0x7fff, 0x8000000000000000), X(0x7fff, 0x8000000000000000)},
        {"inf - inf: default NaN",    Sub, X(0x7fff, 0x8000000000000000), X(0x7fff, 0x8000000000000000), DefaultNaN},
        {"-inf + inf: default NaN",   Add, X(0xffff, 0x8000000000000000), X(0x7fff, 0x8000000000000000), DefaultNaN},
        {"-inf - inf",                Sub, X(0xffff, 0x8000000000000000), X(0x7fff, 0x8000000000000000), X(0xffff, 0x8000000000000000)},
        {"1 - inf",                   Sub, X(0x3fff, 0x8000000000000000), X(0x7fff, 0x8000000000000000), X(0xffff, 0x8000000000000000)},
        {"inf * -2",                  Mul, X(0x7fff, 0x8000000000000000), X(0xc000, 0x8000000000000000), X(0xffff, 0x8000000000000000)},
        {"0 * inf: default NaN",      Mul, X(0x0000, 0x0000000000000000), X(0x7fff, 0x8000000000000000), DefaultNaN},
        {"-inf * -0: default NaN",    Mul, X(0xffff, 0x8000000000000000), X(0x8000, 0x0000000000000000), DefaultNaN},
        {"1 / 0: +inf",               Div, X(0x3fff, 0x8000000000000000), X(0x0000, 0x0000000000000000), X(0x7fff, 0x8000000000000000)},
        {"1 / -0: -inf",              Div, X(0x3fff, 0x8000000000000000), X(0x8000, 0x0000000000000000), X(0xffff, 0x8000000000000000)},
        {"-denormal / 0: -inf",       Div, X(0x8000, 0x0000000000000001), X(0x0000, 0x0000000000000000), X(0xffff, 0x8000000000000000)},
        {"0 / 0: default NaN",        Div, X(0x0000, 0x0000000000000000), X(0x8000, 0x0000000000000000), DefaultNaN},
        {"inf / inf: default NaN",    Div, X(0x7fff, 0x8000000000000000), X(0xffff, 0x8000000000000000), DefaultNaN},
        {"-1 / inf: -0",              Div, X(0xbfff, 0x8000000000000000), X(0x7fff, 0x8000000000000000), X(0x8000, 0x0000000000000000)},
        {"inf / -0: -inf",            Div, X(0x7fff, 0x8000000000000000), X(0x8000, 0x0000000000000000), X(0xffff, 0x8000000000000000)},
        {"unnormal + 1: default NaN", Add, X(0x4000, 0x4000000000000000), X(0x3fff, 0x8000000000000000), DefaultNaN},
        {"1 * pseudo-inf",            Mul, X(0x3fff, 0x8000000000000000), X(0x7fff, 0x0000000000000000), DefaultNaN},
        {"pseudo-NaN / 1",            Div, X(0x7fff, 0x4000000000000001), X(0x3fff, 0x8000000000000000), DefaultNaN},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

// A NaN operand gives that NaN, quiet, with its own sign (subtraction does not
// flip it); of two NaNs the larger significand wins, on a tie the positive one.
TEST(SoftExtended, NaNsKeepTheirSignAndPayload) {
    // Quieting sets bit 62: 8000000000000001 becomes c000000000000001. The larger significand must
    // be picked before that step. In the row with bfffffffffffffff the signalling NaN would become
    // ffffffffffffffff and win, whereas the quiet c000000000000000 is expected. The last row shows
    // the order of the checks: an unnormal operand makes the operation invalid before the other
    // operand's NaN is considered.
    const TBinaryRow rows[] = {
        {"-qNaN + 1",                  Add, X(0xffff, 0xc000000000000123), X(0x3fff, 0x8000000000000000), X(0xffff, 0xc000000000000123)},
        {"1 - -qNaN keeps the sign",   Sub, X(0x3fff, 0x8000000000000000), X(0xffff, 0xc000000000000123), X(0xffff, 0xc000000000000123)},
        {"1 - +qNaN keeps the sign",   Sub, X(0x3fff, 0x8000000000000000), X(0x7fff, 0xc000000000000123), X(0x7fff, 0xc000000000000123)},
        {"sNaN * 2 is quieted",        Mul, X(0x7fff, 0x8000000000000001), X(0x4000, 0x8000000000000000), X(0x7fff, 0xc000000000000001)},
        {"0 / -sNaN is quieted",       Div, X(0x0000, 0x0000000000000000), X(0xffff, 0xa000000000000000), X(0xffff, 0xe000000000000000)},
        {"inf - qNaN",                 Sub, X(0x7fff, 0x8000000000000000), X(0xffff, 0xc000000000000001), X(0xffff, 0xc000000000000001)},
        {"qNaN + -qNaN: larger wins",  Add, X(0x7fff, 0xc000000000000001), X(0xffff, 0xc000000000000002), X(0xffff, 0xc000000000000002)},
        {"-qNaN * qNaN: larger wins",  Mul, X(0xffff, 0xc000000000000009), X(0x7fff, 0xc000000000000002), X(0xffff, 0xc000000000000009)},
        {"sNaN + qNaN: quiet wins",    Add, X(0x7fff, 0xbfffffffffffffff), X(0xffff, 0xc000000000000000), X(0xffff, 0xc000000000000000)},
        {"sNaN / sNaN: larger, quiet", Div, X(0xffff, 0x8000000000000005), X(0x7fff, 0x8000000000000003), X(0xffff, 0xc000000000000005)},
        {"-qNaN + qNaN tie: positive", Add, X(0xffff, 0xc000000000000007), X(0x7fff, 0xc000000000000007), X(0x7fff, 0xc000000000000007)},
        {"qNaN / -qNaN tie: positive", Div, X(0x7fff, 0xc000000000000007), X(0xffff, 0xc000000000000007), X(0x7fff, 0xc000000000000007)},
        {"-qNaN * -qNaN tie",          Mul, X(0xffff, 0xc000000000000007), X(0xffff, 0xc000000000000007), X(0xffff, 0xc000000000000007)},
        {"qNaN + unnormal: invalid",   Add, X(0x7fff, 0xc000000000000007), X(0x4000, 0x4000000000000000), DefaultNaN},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

// Negation cannot be written as 0 - x: that gives +0 for x = +0 and quiets a signalling NaN. Both
// functions may change the sign bit and nothing else, so no operand is rejected or normalized
// here.
TEST(SoftExtended, NegationAndAbsoluteValueTouchOnlyTheSign) {
    const struct {
        TExtendedBits x, negated, absolute;
    } rows[] = {
        {X(0x3fff, 0x8000000000000000), X(0xbfff, 0x8000000000000000), X(0x3fff, 0x8000000000000000)},
        {X(0x0000, 0x0000000000000000), X(0x8000, 0x0000000000000000), X(0x0000, 0x0000000000000000)},
        {X(0x8000, 0x0000000000000001), X(0x0000, 0x0000000000000001), X(0x0000, 0x0000000000000001)},
        {X(0xffff, 0x8000000000000001), X(0x7fff, 0x8000000000000001), X(0x7fff, 0x8000000000000001)},  // sNaN stays signalling
        {X(0x7fff, 0xc000000000000000), X(0xffff, 0xc000000000000000), X(0x7fff, 0xc000000000000000)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(PrintToString(row.x));
        EXPECT_EQ((-S(row.x)).Bits(), row.negated);
        EXPECT_EQ(fabs(S(row.x)).Bits(), row.absolute);
    }
}

// A root is never exactly halfway between two 64-bit significands, so the hard rows lie just
// beside a midpoint. Special operands follow the unit: -0 is its own root, other negative numbers
// and -inf are invalid, and a NaN comes back quiet with its sign.
TEST(SoftExtended, SquareRootsRoundOnceToNearestEven) {
    // 4 - 2^-62 has its root a hair below 2 - 2^-64, the midpoint of 2 - 2^-63 and 2, so it rounds
    // down, although an estimate may land on 2^64, which does not fit in 64 bits. With r = 2^32 -
    // 1, whose ulp is 2^-32, the root of r^2 + 1 is r plus slightly more than 2^-33 and goes up
    // one place; that of r^2 - 1 goes down one place by the same margin.
    const struct {
        const char* name;
        TExtendedBits x, root;
    } rows[] = {
        {"sqrt(4) is exact",                    X(0x4001, 0x8000000000000000), X(0x4000, 0x8000000000000000)},
        {"sqrt(2), odd exponent",               X(0x4000, 0x8000000000000000), X(0x3fff, 0xb504f333f9de6484)},
        {"sqrt(0.5)",                           X(0x3ffe, 0x8000000000000000), X(0x3ffe, 0xb504f333f9de6484)},
        {"sqrt(3), rounds up",                  X(0x4000, 0xc000000000000000), X(0x3fff, 0xddb3d742c265539e)},
        {"sqrt(2 - 2^-63)",                     X(0x3fff, 0xffffffffffffffff), X(0x3fff, 0xb504f333f9de6484)},
        {"sqrt(1 + 2^-63)",                     X(0x3fff, 0x8000000000000001), X(0x3fff, 0x8000000000000000)},
        {"sqrt(1 + 3 * 2^-63): below 1.5 ulps",  X(0x3fff, 0x8000000000000003), X(0x3fff, 0x8000000000000001)},
        {"sqrt(max)",                           X(0x7ffe, 0xffffffffffffffff), X(0x5ffe, 0xffffffffffffffff)},
        {"sqrt(4 - 2^-62): the candidate 2^64", X(0x4000, 0xffffffffffffffff), X(0x3fff, 0xffffffffffffffff)},
        {"sqrt((2^32-1)^2) is exact",           X(0x403e, 0xfffffffe00000001), X(0x401e, 0xffffffff00000000)},
        {"sqrt((2^32-1)^2 + 1): past a half",   X(0x403e, 0xfffffffe00000002), X(0x401e, 0xffffffff00000001)},
        {"sqrt((2^32-1)^2 - 1): below a half", X(0x403e, 0xfffffffe00000000), X(0x401e, 0xfffffffeffffffff)},
        {"sqrt(smallest denormal)",             X(0x0000, 0x0000000000000001), X(0x1fe0, 0xb504f333f9de6484)},
        {"sqrt(2 denormal quanta) is exact",    X(0x0000, 0x0000000000000002), X(0x1fe1, 0x8000000000000000)},
        {"sqrt(pseudo-denormal)",               X(0x0000, 0x8000000000000000), X(0x2000, 0x8000000000000000)},
        {"sqrt(+0)",                            X(0x0000, 0x0000000000000000), X(0x0000, 0x0000000000000000)},
        {"sqrt(-0) is -0",                      X(0x8000, 0x0000000000000000), X(0x8000, 0x0000000000000000)},
        {"sqrt(+inf)",                          X(0x7fff, 0x8000000000000000), X(0x7fff, 0x8000000000000000)},
        {"sqrt(-inf): default NaN",             X(0xffff, 0x8000000000000000), DefaultNaN},
        {"sqrt(-1): default NaN",               X(0xbfff, 0x8000000000000000), DefaultNaN},
        {"sqrt(-denormal): default NaN",        X(0x8000, 0x0000000000000001), DefaultNaN},
        {"sqrt(-qNaN) keeps it",                X(0xffff, 0xc000000000000123), X(0xffff, 0xc000000000000123)},
        {"sqrt(sNaN) is quieted",               X(0x7fff, 0x8000000000000123), X(0x7fff, 0xc000000000000123)},
        {"sqrt(unnormal): default NaN",         X(0x4000, 0x4000000000000000), DefaultNaN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sqrt(S(row.x)).Bits(), row.root);
#if defined(__x86_64__)
        // Volatile, so that the unit takes the root at run time instead of the compiler folding
        // it.
        volatile long double x = Hardware(row.x);
        EXPECT_EQ(test::Bits(__builtin_sqrtl(x)), row.root) << "x87 unit";
#endif
    }
}

// The compile-time path of the square root (Newton's iteration alone) gives
// the run-time path's bits.
static_assert(sqrt(TSoftExtended(2.0)).Bits() == X(0x3fff, 0xb504f333f9de6484));
static_assert(sqrt(TSoftExtended(3.0)).Bits() == X(0x3fff, 0xddb3d742c265539e));
// Division has to work in constant expressions too; the expected bits are those of the 1 / 3 row
// above.
static_assert((TSoftExtended(1.0) / TSoftExtended(3.0)).Bits() == X(0x3ffd, 0xaaaaaaaaaaaaaaab));

// The six operators are checked against one stated order per pair, so they cannot disagree among
// themselves. With an unordered pair != is the one that holds, even when a value is compared with
// itself.
TEST(SoftExtended, ComparisonsAreUnorderedWithANaN) {
    enum TOrder { Less, Equal, Greater, Unordered };
    // Comparing the raw fields is not enough. Of two negative numbers the one with the larger
    // magnitude is the smaller, the two zeros are equal despite their sign bits, and
    // 0000:8000000000000000 equals 0001:8000000000000000, since exponent fields 0 and 1 stand for
    // the same power of two.
    const struct {
        const char* name;
        TExtendedBits a, b;
        TOrder order;
    } rows[] = {
        {"1 < 2",                      X(0x3fff, 0x8000000000000000), X(0x4000, 0x8000000000000000), Less},
        {"1 < 1 + 2^-63",              X(0x3fff, 0x8000000000000000), X(0x3fff, 0x8000000000000001), Less},
        {"-1 + 2^-63 > -1 - ...",      X(0xbfff, 0x8000000000000000), X(0xbfff, 0x8000000000000001), Greater},
        {"-1 < +denormal",             X(0xbfff, 0x8000000000000000), X(0x0000, 0x0000000000000001), Less},
        {"-denormal < +0",             X(0x8000, 0x0000000000000001), X(0x0000, 0x0000000000000000), Less},
        {"+0 == -0",                   X(0x0000, 0x0000000000000000), X(0x8000, 0x0000000000000000), Equal},
        {"denormal < smallest normal", X(0x0000, 0x7fffffffffffffff), X(0x0001, 0x8000000000000000), Less},
        {"pseudo-denormal == normal",  X(0x0000, 0x8000000000000000), X(0x0001, 0x8000000000000000), Equal},
        {"max < inf",                  X(0x7ffe, 0xffffffffffffffff), X(0x7fff, 0x8000000000000000), Less},
        {"-inf == -inf",               X(0xffff, 0x8000000000000000), X(0xffff, 0x8000000000000000), Equal},
        {"-inf < -max",                X(0xffff, 0x8000000000000000), X(0xfffe, 0xffffffffffffffff), Less},
        {"qNaN, 1",                    X(0x7fff, 0xc000000000000000), X(0x3fff, 0x8000000000000000), Unordered},
        {"1, -qNaN",                   X(0x3fff, 0x8000000000000000), X(0xffff, 0xc000000000000000), Unordered},
        {"NaN, itself",                X(0x7fff, 0xc000000000000001), X(0x7fff, 0xc000000000000001), Unordered},
        {"sNaN, inf",                  X(0x7fff, 0x8000000000000001), X(0x7fff, 0x8000000000000000), Unordered},
        {"unnormal, itself",           X(0x4000, 0x4000000000000000), X(0x4000, 0x4000000000000000), Unordered},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TSoftExtended a = S(row.a), b = S(row.b);
        EXPECT_EQ(a < b, row.order == Less);
        EXPECT_EQ(a <= b, row.order == Less || row.order == Equal);
        EXPECT_EQ(a == b, row.order == Equal);
        EXPECT_EQ(a != b, row.order != Equal);
        EXPECT_EQ(a >= b, row.order == Greater || row.order == Equal);
        EXPECT_EQ(a > b, row.order == Greater);
        // An unnormal has to count as a NaN for isnan as well: the row that compares one with
        // itself is unordered, so this expects true.
        EXPECT_EQ(isnan(a) || isnan(b), row.order == Unordered);
    }
}

// No member uses TFloat. It marks whether the table holds float or double patterns, and
// CheckWidening deduces the type from it.
template <class TFloat>
struct TWideningRow {
    const char* name;
    std::uint64_t bits;  // the float's or the double's
    TExtendedBits x;
};

// Taking the array by reference lets both the source type and the row count be deduced from the
// table.
template <class TFloat, std::size_t N>
void CheckWidening(const TWideningRow<TFloat> (&rows)[N]) {
    using TBits = std::conditional_t<sizeof(TFloat) == 4, std::uint32_t, std::uint64_t>;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // std::bit_cast needs equal sizes, hence the cast to the 32-bit or 64-bit pattern first.
        // For a float the upper half of row.bits is dropped and must be zero in the table.
        const TFloat value = std::bit_cast<TFloat>(static_cast<TBits>(row.bits));
        EXPECT_EQ(TSoftExtended(value).Bits(), row.x);
#if defined(__x86_64__)
        // Volatile makes the unit do the widening at run time, so that the quieting of a
        // signalling NaN is its own and not the compiler's.
        volatile TFloat v = value;
        EXPECT_EQ(test::Bits(static_cast<long double>(v)), row.x) << "x87 unit";
#endif
    }
}

// Both formats fit into the extended one without rounding. Their denormals become normal numbers
// there, so the leading zeros have to be shifted out and taken off the exponent.
TEST(SoftExtended, WidensExactly) {
    // A float's 24 significant bits move up by 40. The largest denormal, 2^-126 - 2^-149, has 23
    // ones and lands at exponent 16383 - 127 = 0x3f80. The signalling 7f800001 first gives
    // 8000010000000000, then bit 62 is set: c000010000000000.
    const TWideningRow<float> floats[] = {
        {"1",                     0x3f800000, X(0x3fff, 0x8000000000000000)},
        {"-0",                    0x80000000, X(0x8000, 0x0000000000000000)},
        {"largest float",         0x7f7fffff, X(0x407e, 0xffffff0000000000)},
        {"smallest normal",       0x00800000, X(0x3f81, 0x8000000000000000)},
        {"largest denormal",      0x007fffff, X(0x3f80, 0xfffffe0000000000)},
        {"-smallest denormal",    0x80000001, X(0xbf6a, 0x8000000000000000)},
        {"-inf",                  0xff800000, X(0xffff, 0x8000000000000000)},
        {"-qNaN with payload",    0xffc00123, X(0xffff, 0xc001230000000000)},
        {"sNaN is quieted",       0x7f800001, X(0x7fff, 0xc000010000000000)},
    };
    CheckWidening(floats);
    // A double's 53 bits move up by 11, which turns the payload 0x123 into 0x91800. The denormal
    // 0x30 is 48 * 2^-1074 = 1.5 * 2^-1069, so its exponent field is 16383 - 1069 = 0x3bd2 and its
    // significand starts with c.
    const TWideningRow<double> doubles[] = {
        {"0.1",                   0x3fb999999999999a, X(0x3ffb, 0xccccccccccccd000)},
        {"+0",                    0x0000000000000000, X(0x0000, 0x0000000000000000)},
        {"largest double",        0x7fefffffffffffff, X(0x43fe, 0xfffffffffffff800)},
        {"smallest normal",       0x0010000000000000, X(0x3c01, 0x8000000000000000)},
        {"largest denormal",      0x000fffffffffffff, X(0x3c00, 0xfffffffffffff000)},
        {"smallest denormal",     0x0000000000000001, X(0x3bcd, 0x8000000000000000)},
        {"-denormal 0x...30",     0x8000000000000030, X(0xbbd2, 0xc000000000000000)},
        {"+inf",                  0x7ff0000000000000, X(0x7fff, 0x8000000000000000)},
        {"-qNaN with payload",    0xfff8000000000123, X(0xffff, 0xc000000000091800)},
        {"-sNaN is quieted",      0xfff0000000000001, X(0xffff, 0xc000000000000800)},
    };
    CheckWidening(doubles);
    EXPECT_EQ(TSoftExtended::FromInteger(-3).Bits(), X(0xc000, 0xc000000000000000));
    // The magnitude 2^63 does not fit in a signed 64-bit integer, so negating the argument as one
    // would overflow. The exponent field 0x403e is 16383 + 63.
    EXPECT_EQ(TSoftExtended::FromInteger(INT64_MIN).Bits(), X(0xc03e, 0x8000000000000000));
    EXPECT_EQ(TSoftExtended::FromInteger(0).Bits(), X(0x0000, 0x0000000000000000));
}

// Nearest even, once, to the format; the float overflow bound 2^128 (1 - 2^-25)
// is where the store rule's overflow fault starts.
TEST(SoftExtended, NarrowsToDoubleAndFloatToNearestEven) {
    // Each row gives both narrowings of one value, and each has to round straight from the 64-bit
    // significand. 1 + 2^-24 + 2^-63 shows why: as a double it is 1 + 2^-24, which is a tie for
    // float and would go to 1, but the value lies above the tie and must give 3f800001. A double
    // drops 11 bits, so its tie pattern is 400; a float drops 40. The signalling NaN row loses its
    // whole payload as a float, and the quiet bit keeps it from turning into an infinity.
    const struct {
        const char* name;
        TExtendedBits x;
        std::uint64_t doubleBits;
        std::uint32_t floatBits;
    } rows[] = {
        {"1 + 2^-53: tie, to even",           X(0x3fff, 0x8000000000000400), 0x3ff0000000000000, 0x3f800000},
        {"1 + 3 * 2^-53: tie, up to even",    X(0x3fff, 0x8000000000000c00), 0x3ff0000000000002, 0x3f800000},
        {"1 + 2^-53 + 2^-63: above the tie",  X(0x3fff, 0x8000000000000401), 0x3ff0000000000001, 0x3f800000},
        {"1 + 2^-24: float tie, to even",     X(0x3fff, 0x8000008000000000), 0x3ff0000010000000, 0x3f800000},
        {"1 + 3 * 2^-24: float tie, up",      X(0x3fff, 0x8000018000000000), 0x3ff0000030000000, 0x3f800002},
        {"1 + 2^-24 + 2^-63: above the tie",  X(0x3fff, 0x8000008000000001), 0x3ff0000010000000, 0x3f800001},
        {"2 - 2^-64 carries to 2",            X(0x3fff, 0xffffffffffffffff), 0x4000000000000000, 0x40000000},
        {"-0",                                X(0x8000, 0x0000000000000000), 0x8000000000000000, 0x80000000},
        {"max double + half an ulp: inf",     X(0x43fe, 0xfffffffffffffc00), 0x7ff0000000000000, 0x7f800000},
        {"just below: max double",            X(0x43fe, 0xfffffffffffffbff), 0x7fefffffffffffff, 0x7f800000},
        {"2^128 (1 - 2^-25): float inf",      X(0x407e, 0xffffff8000000000), 0x47effffff0000000, 0x7f800000},
        {"just below: largest float",         X(0xc07e, 0xffffff7fffffffff), 0xc7effffff0000000, 0xff7fffff},
        {"2^-1075: tie, to +0",               X(0x3bcc, 0x8000000000000000), 0x0000000000000000, 0x00000000},
        {"2^-1075 (1 + 2^-63): up",           X(0x3bcc, 0x8000000000000001), 0x0000000000000001, 0x00000000},
        {"3 * 2^-1075: tie, to 2",            X(0xbbcd, 0xc000000000000000), 0x8000000000000002, 0x80000000},
        {"2^-1022 - 2^-1075: up to normal",   X(0x3c00, 0xfffffffffffff800), 0x0010000000000000, 0x00000000},
        {"2^-150: float tie, to +0",          X(0x3f69, 0x8000000000000000), 0x3690000000000000, 0x00000000},
        {"-3 * 2^-150: float tie, to 2",      X(0xbf6a, 0xc000000000000000), 0xb6a8000000000000, 0x80000002},
        {"2^-126 - 2^-150: up to normal",     X(0x3f80, 0xffffff0000000000), 0x380fffffe0000000, 0x00800000},
        {"extended denormal: -0",             X(0x8000, 0x0000000000000001), 0x8000000000000000, 0x80000000},
        {"pseudo-denormal: +0",               X(0x0000, 0x8000000000000000), 0x0000000000000000, 0x00000000},
        {"2^16000: inf",                      X(0x7e7f, 0x8000000000000000), 0x7ff0000000000000, 0x7f800000},
        {"-inf",                              X(0xffff, 0x8000000000000000), 0xfff0000000000000, 0xff800000},
        {"-qNaN: payload's top bits",         X(0xffff, 0xc123456789abcdef), 0xfff82468acf13579, 0xffc12345},
        {"sNaN is quieted",                   X(0x7fff, 0x8000000000000800), 0x7ff8000000000001, 0x7fc00000},
        {"unnormal: default NaN",             X(0x4000, 0x4000000000000000), 0xfff8000000000000, 0xffc00000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Compared as bit patterns, because a NaN is unequal to itself and -0 equals +0 as
        // numbers.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(S(row.x).ToDouble()), row.doubleBits);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(S(row.x).ToFloat()), row.floatBits);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(S(row.x))), row.doubleBits);
#if defined(__x86_64__)
        volatile long double x = Hardware(row.x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(x)), row.doubleBits) << "x87 unit";
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(x)), row.floatBits) << "x87 unit";
#endif
    }
}

// Random operands, drawn to hit the hard places often: exponents close
// together (cancellation, ties), at both ends of the range, denormals,
// significands with long runs of ones or zeros, and every kind of special value.
class TOperandSource {
public:
    // The seed fixes the whole sequence, so a failure can be repeated. Since one generator feeds
    // all the draws, adding, dropping or reordering one changes the operands that follow.
    explicit TOperandSource(std::uint64_t seed) : Random(seed) {}

    TExtendedBits Next() {
        std::uint64_t m = Random();
        // Three cases in eight shape the significand: zeros in the low places, ones in the low
        // places, or one of the four values from 1 to 1 + 3 * 2^-63. The shift counts stay below
        // 64, as a shift by the full width would be undefined.
        switch (Random() % 8) {
            case 0: m &= ~std::uint64_t{0} << (Random() % 64); break;
            case 1: m |= ~std::uint64_t{0} >> (Random() % 64); break;
            case 2: m = (std::uint64_t{1} << 63) | (Random() % 4); break;
            default: break;
        }
        int e;
        // One case in sixteen goes to each special range. The other twelve draw an exponent from
        // 2^-80 to 2^79, close enough together for operands to overlap when they are aligned.
        switch (Random() % 16) {
            case 0: e = 0; break;                                        // denormal, pseudo-denormal, zero
            case 1: e = 0x7fff; break;                                   // infinity, NaN, pseudo-NaN
            case 2: e = 1 + static_cast<int>(Random() % 64); break;      // tiny
            case 3: e = 0x7ffe - static_cast<int>(Random() % 64); break; // huge
            default: e = 0x3fff - 80 + static_cast<int>(Random() % 160);
        }
        // A nonzero exponent needs the top bit set to be a valid encoding, so one draw in 64
        // leaves it as it is. Exponent 0 is exempt, because there a clear top bit means a denormal
        // or zero.
        if (e != 0 && Random() % 64 != 0) m |= std::uint64_t{1} << 63;  // now and then an unnormal
        // Has to follow the line above, which would set the top bit again. With exponent 0 this
        // gives a true zero, with 0x7fff a pseudo-infinity, and in between an unnormal without any
        // bits.
        if (Random() % 32 == 0) m = 0;
        return X(static_cast<std::uint16_t>(e | (Random() % 2) << 15), m);
    }
    // A second operand, often within a few binades of the first.
    TExtendedBits Near(TExtendedBits a) {
        TExtendedBits b = Next();
        if (Random() % 2 == 0) {
            // The offset runs from -65 to 65, just past the 64 bits of a significand, so that
            // aligning ranges from full overlap to a remainder that only affects rounding. The
            // mask wraps at the ends: one below 0 becomes 0x7fff. The significand was drawn for
            // another exponent, so a denormal's may become an unnormal's here.
            const int e = (a.BiasedExponent() + static_cast<int>(Random() % 131) - 65) & 0x7fff;
            // Keeps the sign drawn for b, so that sums and differences of close operands both
            // cancel at times.
            b.SignExponent = static_cast<std::uint16_t>((b.SignExponent & 0x8000) | e);
        }
        return b;
    }

private:
    std::mt19937_64 Random;
};

TEST(SoftExtended, AgreesWithTheX87UnitOnRandomOperands) {
    if (!HaveX87) GTEST_SKIP() << "no x87 unit on this CPU";
#if defined(__x86_64__)
    TOperandSource source(20240611);
    constexpr int Count = 1'000'000;
    int differences = 0;
    // The limit keeps a broken operation from printing a million failures. It is tested between
    // iterations, so one operand pair may take the count past ten.
    for (int i = 0; i < Count && differences < 10; ++i) {
        const TExtendedBits a = source.Next(), b = source.Near(a);
        const TSoftExtended sa = S(a), sb = S(b);
        // Volatile operands make the unit compute every result below at run time.
        volatile long double x = Hardware(a), y = Hardware(b);
        // The root uses the first operand alone. The operands include negative numbers, NaNs and
        // unnormals, so the invalid cases are compared here along with the rounding.
        const struct {
            const char* op;
            TExtendedBits soft, hard;
        } results[] = {
            {"+", (sa + sb).Bits(), test::Bits(x + y)},
            {"-", (sa - sb).Bits(), test::Bits(x - y)},
            {"*", (sa * sb).Bits(), test::Bits(x * y)},
            {"/", (sa / sb).Bits(), test::Bits(x / y)},
            {"sqrt", sqrt(sa).Bits(), test::Bits(__builtin_sqrtl(x))},
        };
        for (const auto& r : results) {
            if (r.soft == r.hard) continue;
            ++differences;
            ADD_FAILURE() << PrintToString(a) << " " << r.op << " " << PrintToString(b) << ": soft "
                          << PrintToString(r.soft) << ", x87 " << PrintToString(r.hard);
        }
        // Packs the six comparisons into one number, from < in bit 0 to != in bit 5. Less gives 1
        // + 8 + 32 = 41, equal 2 + 8 + 16 = 26, greater 4 + 16 + 32 = 52, and a pair with a NaN 32
        // alone. Comparing the numbers therefore checks all six at once.
        const int softOrder = (sa < sb) | (sa == sb) << 1 | (sa > sb) << 2 | (sa <= sb) << 3 | (sa >= sb) << 4 |
                              (sa != sb) << 5;
        const int hardOrder = (x < y) | (x == y) << 1 | (x > y) << 2 | (x <= y) << 3 | (x >= y) << 4 | (x != y) << 5;
        if (softOrder != hardOrder) {
            ++differences;
            ADD_FAILURE() << "comparing " << PrintToString(a) << " with " << PrintToString(b);
        }
        const double d = x;
        // Taken from x and not from d, since going through double would round twice.
        const float f = x;
        // Bits again: as numbers, two equal NaNs would count as a difference and two zeros of
        // opposite sign would not.
        if (std::bit_cast<std::uint64_t>(sa.ToDouble()) != std::bit_cast<std::uint64_t>(d) ||
            std::bit_cast<std::uint32_t>(sa.ToFloat()) != std::bit_cast<std::uint32_t>(f)) {
            ++differences;
            ADD_FAILURE() << "narrowing " << PrintToString(a);
        }
    }
#endif
}

// The square root's estimates (a double root, a table reciprocal, one
// Newton step) against FSQRT where they are tightest: significands of a
// double (the radicands the conversions pass), next to 2^63 and 2^64, next
// to exact squares and to the midpoints between two roots, both exponent
// parities. The long run of the same is rotavix-arith-agreement (bench/).
TEST(SoftExtended, SquareRootsAgreeWithTheX87Unit) {
    if (!HaveX87) GTEST_SKIP() << "no x87 unit on this CPU";
#if defined(__x86_64__)
    std::mt19937_64 random(20270103);
    int differences = 0;
    for (int i = 0; i < 400'000 && differences < 10; ++i) {
        // The loop index goes in along with the generator, so the operand depends on both.
        const TExtendedBits x = test::SquareRootOperand(random, i);
        volatile long double hard = Hardware(x);
        // The hardware operand is volatile, so FSQRT runs for each one. Equal bits move on to the
        // next operand.
        if (sqrt(S(x)).Bits() == test::Bits(__builtin_sqrtl(hard))) continue;
        ++differences;
        ADD_FAILURE() << "sqrt " << PrintToString(x);
    }
#endif
}

// The root's estimate meets its bound: the candidate is floor(sqrt(n)) or
// one more, so that the exact test after it never steps. Past the bound the
// result stays exact (the steps), only slower: this is what shows it.
TEST(SoftExtended, SquareRootCandidateIsTheFloorOrOneMore) {
    using u128 = unsigned __int128;
    std::mt19937_64 random(20270104);
    int misses = 0;
    for (int i = 0; i < 400'000 && misses < 10; ++i) {
        // Setting the top bit puts m between 2^63 and 2^64 - 1 whatever the operand's encoding
        // was, the range a normalized significand has.
        const std::uint64_t m = test::SquareRootOperand(random, i).Significand | std::uint64_t{1} << 63;
        // The two shifts stand for the two exponent parities: an odd exponent is made even by
        // doubling the significand. n then lies from 2^126 up to just below 2^128 and still fits
        // in 128 bits.
        for (const int s : {63, 64}) {
            const u128 n = u128{m} << s;
            // Kept in 128 bits because the candidate may be 2^64. For that value (q + 1)^2 would
            // overflow, so the test below uses (q + 1)^2 - (q - 1)^2 = 4q and asks whether n - (q
            // - 1)^2 is below 4q. Its first half has to come first: it keeps the unsigned
            // subtraction from wrapping.
            const u128 q = soft::RootCandidate(m, s == 64);
            // F = q or q - 1: (q - 1)^2 <= n < (q + 1)^2, within 128 bits.
            if ((q - 1) * (q - 1) <= n && n - (q - 1) * (q - 1) < 4 * q) continue;
            ++misses;
            ADD_FAILURE() << std::hex << "candidate for " << m << " * 2^" << std::dec << s;
        }
    }
}

// Every float and a sample of doubles widen as FLD does.
TEST(SoftExtended, WideningAgreesWithTheX87Unit) {
    if (!HaveX87) GTEST_SKIP() << "no x87 unit on this CPU";
#if defined(__x86_64__)
    int differences = 0;
    // The counter has 64 bits because a 32-bit one could never exceed 0xffffffff and the loop
    // would not end. The stride visits 430660 patterns across both signs, with denormals and NaNs
    // among them.
    for (std::uint64_t bits = 0; bits <= 0xffffffff && differences < 10; bits += 9973) {
        volatile float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (TSoftExtended(f).Bits() == test::Bits(static_cast<long double>(f))) continue;
        ++differences;
        ADD_FAILURE() << "float " << std::hex << bits;
    }
    std::mt19937_64 random(7);
    // The count of differences carries over from the float loop, so if that one has reached ten,
    // no double is tried.
    for (int i = 0; i < 1'000'000 && differences < 10; ++i) {
        std::uint64_t bits = random();
        // Clears the exponent field and keeps the sign and fraction. The next line sets the whole
        // field instead, which gives quiet and signalling NaNs alike. Half of the patterns are
        // left as drawn, because random bits alone would seldom hit either kind.
        if (i % 4 == 0) bits &= 0x800fffffffffffff;  // denormals
        if (i % 4 == 1) bits |= 0x7ff0000000000000;  // NaNs
        volatile double d = std::bit_cast<double>(bits);
        if (TSoftExtended(d).Bits() == test::Bits(static_cast<long double>(d))) continue;
        ++differences;
        ADD_FAILURE() << "double " << std::hex << bits;
    }
#endif
}

}  // namespace
}  // namespace rotavix::internal
