// The library's single conversions: the converter's line contract through the
// C++ API, numbers in place of texts, the caller's floating-point state and
// errno kept, and reports that stay with the thread that caused them.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "contract/contract_lines.h"
#include "rotavix/rotavix.h"

namespace rotavix::internal::test {
namespace {

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

template <std::size_t N>
std::array<std::uint32_t, N> Bits(const std::array<float, N>& values) {
    std::array<std::uint32_t, N> bits{};
    for (std::size_t i = 0; i < N; ++i) bits[i] = Bits(values[i]);
    return bits;
}

// The line rotavix-convert prints for a result.
template <class Result>
std::string LineOf(const Result& result) {
    if (result.Outcome == TOutcome::Fault) return "error: " + result.Fault;
    if (result.Outcome == TOutcome::Rejected) return "rejected";
    std::string line;
    for (const std::string& text : result.Texts) (line.empty() ? line : line += '\t') += text;
    for (const std::string& report : result.Reports) (line += '\t') += report;
    return line;
}

std::string Text(const std::vector<std::string>& texts, std::size_t i) { return i < texts.size() ? texts[i] : ""; }

std::string LineFromTexts(const TLineCase& row) {
    const auto& t = row.Texts;
    if (row.Command == "to-quaternion") return LineOf(ToQuaternion(Text(t, 0), Text(t, 1), Text(t, 2)));
    return LineOf(ToEuler(Text(t, 0), Text(t, 1), Text(t, 2), Text(t, 3)));
}

TEST(LibraryContract, SameLinesAsTheConverter) {
    for (const TLineCase& row : ContractLineCases()) {
        SCOPED_TRACE(row.Command + " " + row.Line);
        EXPECT_EQ(LineFromTexts(row), row.Line);
    }
}

// The values of a result are the record's: the stored inputs, the matrix and
// the results, and after a fault what was stored before it, the rest zero;
// the results of a fault or a rejection are NaN, as in a batch.
TEST(LibraryContract, ValuesOfTheRecord) {
    const TQuaternionResult identity = ToQuaternion("", "-0", "0");
    EXPECT_EQ(Bits(identity.Angles), Bits(std::array<float, 3>{0, -0.0f, 0}));
    EXPECT_EQ(Bits(identity.Quaternion), Bits(std::array<float, 4>{1, 0, 0, 0}));
    // B = -0: sin b = -0 makes M12 and M23 negative zeros, -sin b makes M31 +0.
    EXPECT_EQ(Bits(identity.Matrix), Bits(std::array<float, 9>{1, -0.0f, 0, 0, 1, -0.0f, 0, 0, 1}));
    const TQuaternionResult q = ToQuaternion("1,5", "90", "0");
    EXPECT_EQ(Bits(q.Angles), Bits(std::array<float, 3>{1.5f, 90, 0}));

    const TQuaternionResult overflow = ToQuaternion("10", "1e39", "20");
    EXPECT_EQ(overflow.Outcome, TOutcome::Fault);
    EXPECT_EQ(Bits(overflow.Angles), Bits(std::array<float, 3>{10, 0, 0}));
    EXPECT_EQ(overflow.Texts, (std::array<std::string, 4>{}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Bits(overflow.Quaternion), Bits(std::array<float, 4>{nan, nan, nan, nan}));

    const TEulerResult e = ToEuler("0", "0", "0", "1");
    EXPECT_EQ(e.Outcome, TOutcome::Converted);
    EXPECT_EQ(Bits(e.Angles), Bits(std::array<float, 3>{180, -0.0f, 0}));
    EXPECT_EQ(Bits(e.Quaternion), Bits(std::array<float, 4>{0, 0, 0, 1}));

    const TEulerResult rejected = ToEuler("1", "1", "1", "1");
    EXPECT_EQ(rejected.Outcome, TOutcome::Rejected);
    EXPECT_EQ(Bits(rejected.Quaternion), Bits(std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Bits(rejected.Matrix), Bits(std::array<float, 9>{}));
    EXPECT_EQ(Bits(rejected.Angles), Bits(std::array<float, 3>{nan, nan, nan}));
    EXPECT_EQ(rejected.Texts, (std::array<std::string, 3>{}));
    EXPECT_EQ(std::string(LibraryVersion()), "1.2.0");
}

// A number takes the place of the value its text reads as: the same outcome,
// texts, reports and values, bit for bit.
TEST(LibraryContract, NumbersTakeThePlaceOfTexts) {
    const struct {
        std::array<const char*, 3> Texts;
        std::array<double, 3> Numbers;
    } angles[] = {
        {{"30", "45", "60"},        {30, 45, 60}},
        {{"-150", "-30", "90"},     {-150, -30, 90}},       // a negative radicand
        {{"0.1", "1e-40", "-0"},    {0.1, 1e-40, -0.0}},
        {{"1,5", "5.1e17", "0"},    {1.5, 5.1e17, 0}},
        {{"5.2e17", "0", "0"},      {5.2e17, 0, 0}},        // NaN from sin: invalid operation
        {{"1", "-1e39", "0"},       {1, -1e39, 0}},         // overflow
        {{"+NAN", "0", "0"},        {NAN, 0, 0}},
    };
    for (const auto& row : angles) {
        SCOPED_TRACE(row.Texts[0]);
        const TQuaternionResult t = ToQuaternion(row.Texts[0], row.Texts[1], row.Texts[2]);
        const TQuaternionResult n = ToQuaternion(row.Numbers[0], row.Numbers[1], row.Numbers[2]);
        EXPECT_EQ(LineOf(n), LineOf(t));
        EXPECT_EQ(Bits(n.Quaternion), Bits(t.Quaternion));
        EXPECT_EQ(Bits(n.Angles), Bits(t.Angles));
        EXPECT_EQ(Bits(n.Matrix), Bits(t.Matrix));
    }
    const struct {
        std::array<const char*, 4> Texts;
        std::array<double, 4> Numbers;
    } quaternions[] = {
        {{"0.82236", "0.36042", "0.43968", "0.02226"}, {0.82236, 0.36042, 0.43968, 0.02226}},
        {{"0.70711", "0", "0.70711", "0"},             {0.70711, 0, 0.70711, 0}},  // gimbal lock
        {{"-1", "-0", "-0", "-0"},                     {-1, -0.0, -0.0, -0.0}},
        {{"1", "1", "1", "1"},                         {1, 1, 1, 1}},              // rejected
        {{"+INF", "0", "0", "0"},                      {INFINITY, 0, 0, 0}},       // rejected
        {{"0", "+NAN", "0", "0"},                      {0, NAN, 0, 0}},
        {{"0", "0", "1e39", "0"},                      {0, 0, 1e39, 0}},
    };
    for (const auto& row : quaternions) {
        SCOPED_TRACE(row.Texts[0]);
        const TEulerResult t = ToEuler(row.Texts[0], row.Texts[1], row.Texts[2], row.Texts[3]);
        const TEulerResult n = ToEuler(row.Numbers[0], row.Numbers[1], row.Numbers[2], row.Numbers[3]);
        EXPECT_EQ(LineOf(n), LineOf(t));
        EXPECT_EQ(Bits(n.Angles), Bits(t.Angles));
        EXPECT_EQ(Bits(n.Quaternion), Bits(t.Quaternion));
        EXPECT_EQ(Bits(n.Matrix), Bits(t.Matrix));
    }
}

// The caller's x87 and SSE state, as glibc's x86-64 fenv_t holds it.
#if defined(__x86_64__) && defined(__GLIBC__)

// What a caller may have set: 53-bit x87 precision rounding toward zero, SSE
// rounding upward with flush-to-zero and denormals-are-zero (as -ffast-math
// leaves it), some exception flags raised in both units.
struct TFloatingPointState {
    unsigned short Control;
    unsigned short Flags;  // x87 status word exception flags
    unsigned Mxcsr;
    friend bool operator==(const TFloatingPointState&, const TFloatingPointState&) = default;
};

TFloatingPointState CurrentState() {
    fenv_t env;
    fegetenv(&env);
    return {env.__control_word, static_cast<unsigned short>(env.__status_word & 0x3f), env.__mxcsr};
}

void SetForeignState() {
    fenv_t env;
    fegetenv(&env);
    env.__control_word = 0x0e3f;
    env.__status_word = static_cast<unsigned short>((env.__status_word & ~0x3f) | FE_DIVBYZERO | FE_INEXACT);
    env.__mxcsr = 0x1f80 | 0x8000 | 0x4000 | 0x0040 | FE_OVERFLOW;  // FTZ, round up, DAZ; overflow raised
    fesetenv(&env);
}

TEST(LibraryCallerState, KeptAndWithoutInfluence) {
    std::vector<std::string> lines;
    std::vector<TFloatingPointState> after;
    std::vector<int> errnos;
    std::vector<float> batch(4 * 3 * BatchRowsPerThread);
    std::vector<std::uint8_t> flags(3 * BatchRowsPerThread);
    std::vector<double> angles;
    for (std::size_t row = 0; row < flags.size(); ++row) angles.insert(angles.end(), {-150, -30, 90});

    SetForeignState();
    const TFloatingPointState foreign = CurrentState();
    for (const TLineCase& row : ContractLineCases()) {
        errno = 1234;
        lines.push_back(LineFromTexts(row));
        after.push_back(CurrentState());
        errnos.push_back(errno);
    }
    errno = 1234;
    const TBatchNotes notes = ToQuaternions(angles, batch, flags, {.Threads = 3});
    after.push_back(CurrentState());
    errnos.push_back(errno);
    fesetenv(FE_DFL_ENV);

    std::size_t i = 0;
    for (const TLineCase& row : ContractLineCases()) {
        SCOPED_TRACE(row.Command + " " + row.Line);
        EXPECT_EQ(lines[i], row.Line);
        ++i;
    }
    for (std::size_t call = 0; call < after.size(); ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(after[call], foreign);
        EXPECT_EQ(errnos[call], 1234);
    }
    // Every row of the batch as the single conversion gives it, unaffected by the caller's modes.
    const TQuaternionResult single = ToQuaternion(-150.0, -30.0, 90.0);
    for (std::size_t row = 0; row < flags.size(); row += 997)
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(Bits(batch[4 * row + k]), Bits(single.Quaternion[k]));
    EXPECT_EQ(notes.Reports.size(), flags.size());  // one "sqrt: DOMAIN error" a row
}

#endif  // x86-64 glibc

// Reports are collected per call and per thread: a conversion on one thread
// never receives another's, and a report never reaches standard error.
TEST(LibraryThreads, ReportsStayWithTheirConversion) {
    constexpr int Threads = 8, Rounds = 300;
    std::vector<int> wrong(Threads, 0);
    std::vector<std::thread> threads;
    testing::internal::CaptureStderr();
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < Rounds; ++i) {
                const bool reporting = (i + t) % 2 == 0;
                const TQuaternionResult q = reporting ? ToQuaternion("-150", "-30", "90") : ToQuaternion("30", "45", "60");
                const TEulerResult e = ToEuler(0.70711, 0, reporting ? 0.70711 : 0.5, 0);
                if (q.Reports.size() != (reporting ? 1u : 0u) || e.Reports.size() != (reporting ? 2u : 0u)) ++wrong[t];
                if (q.Texts[0] != (reporting ? " 0.35355" : " 0.82236")) ++wrong[t];
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(wrong, std::vector<int>(Threads, 0));
}

}  // namespace
}  // namespace rotavix::internal::test
