#include "cli/line_converter.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "fieldtext/plain_decimal.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/numeric_rules.h"
#include "rotation/quaternion_to_euler.h"

namespace rotavix::cli {
namespace {

// Domain-error reports become extra fields of the current output line.
void AppendReport(void* context, std::string_view text) {
    auto& out = *static_cast<std::string*>(context);
    out += '\t';
    out += text;
}

// A buffer that held a huge field keeps its capacity; past this it is released.
constexpr std::size_t TrimCapacity = 4096;

void Trim(std::string& text) {
    if (text.capacity() > TrimCapacity) std::string().swap(text);
}

// The next TAB from p on, or with AtLineEnd the next TAB or '\n'; end if none.
// Sixteen bytes at a time, since the texts between stops are short.
template <bool AtLineEnd>
const char* NextStop(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineEnd = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i stops = _mm_cmpeq_epi8(bytes, tab);
        if constexpr (AtLineEnd) stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, lineEnd));
        if (const int mask = _mm_movemask_epi8(stops)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p != end; ++p)
        if (*p == '\t' || (AtLineEnd && *p == '\n')) return p;
    return end;
}

}  // namespace

// The output lines as they are built: their texts gather in a fixed buffer
// and go into the output string in one append every few lines, rather than
// one library call per text. A line that faults is taken back whole.
class TLineConverter::TLineText {
public:
    explicit TLineText(std::string& out) : Out(out) {}
    ~TLineText() { Flush(); }
    TLineText(const TLineText&) = delete;
    TLineText& operator=(const TLineText&) = delete;

    void StartLine() {
        LineStart = Out.size() + Used;
        Fields = 0;
    }

    // Everything of the current line goes, wherever it is by now.
    void DropLine() {
        if (LineStart >= Out.size()) {
            Used = LineStart - Out.size();
        } else {
            Out.resize(LineStart);
            Used = 0;
        }
        Fields = 0;
    }

    void Add(std::string_view text) {
        if (text.size() > sizeof Text - Used) {
            Flush();
            if (text.size() > sizeof Text) {
                Out += text;  // a long text goes straight through
                return;
            }
        }
        if (text.size() == 8)
            std::memcpy(Text + Used, text.data(), 8);  // the usual result text
        else
            std::memcpy(Text + Used, text.data(), text.size());
        Used += text.size();
    }

    void Add(char c) {
        if (Used == sizeof Text) Flush();
        Text[Used++] = c;
    }

    // A result text, after a TAB unless it is the line's first.
    void AddField(std::string_view text) {
        if (Fields++ != 0) Add('\t');
        Add(text);
    }

    void Flush() {
        Out.append(Text, Used);
        Used = 0;
    }

private:
    std::string& Out;
    std::size_t Used = 0;
    std::size_t LineStart = 0;  // in Out followed by Text
    std::size_t Fields = 0;
    char Text[4096];
};

// Splits the line at begin at its TABs, up to end or, with AtLineEnd, up to
// its '\n'; returns where the line ends.
template <bool AtLineEnd>
const char* TLineConverter::Split(const char* begin, const char* end, TFields& fields) const {
    const std::size_t limit = FieldCount(Direction);
    fields.Count = 0;
    for (const char* start = begin;;) {
        const char* stop = NextStop<AtLineEnd>(start, end);
        if (fields.Count < limit) fields.Texts[fields.Count] = {start, static_cast<std::size_t>(stop - start)};
        ++fields.Count;
        if (stop == end || *stop != '\t') return stop;
        start = stop + 1;
    }
}

void TLineConverter::ConvertFields(std::span<const std::string_view> texts, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    TLineText line(out);
    Convert(texts, line);
}

void TLineConverter::Convert(std::span<const std::string_view> texts, TLineText& line) {
    line.StartLine();
    Reports.clear();
    // With ScalarLast, Q1 is held back to the end of the line.
    const bool holdScalar = Options.ScalarLast && Direction == TDirection::ToQuaternion;
    std::string_view scalar;
    bool first = true;
    auto append = [&](std::string_view text) { line.AddField(text); };
    auto appendScalarLast = [&](std::string_view text) {
        if (first)
            scalar = text;
        else
            line.AddField(text);
        first = false;
    };
    try {
        bool converted = true;
        if (Direction == TDirection::ToQuaternion) {
            std::array<std::string_view, 3> angles{};
            for (std::size_t i = 0; i < texts.size() && i < angles.size(); ++i) angles[i] = texts[i];
            if (holdScalar) {
                EulerToQuaternion(Conversion, angles, appendScalarLast);
                line.AddField(scalar);  // a view of QuatText[0], still intact
            } else {
                EulerToQuaternion(Conversion, angles, append);
            }
        } else {
            // Input order Q1 Q2 Q3 Q4, or x y z w with ScalarLast.
            std::array<std::string_view, 4> components{};
            std::copy(texts.begin(), texts.end(), components.begin());
            if (Options.ScalarLast) std::rotate(components.begin(), components.begin() + 3, components.end());
            TVerdict verdict = QuaternionToEuler(Conversion, components, [](TVerdict) {}, append);
            if (verdict == TVerdict::Rejected) {
                line.Add("rejected");
                converted = false;
            }
        }
        if (converted && Options.Matrix) {
            // The nine entries after the results, each written like a quaternion component.
            const TRotationState& m = Conversion.State;
            for (float entry : {m.M11, m.M12, m.M13, m.M21, m.M22, m.M23, m.M31, m.M32, m.M33})
                line.AddField(WriteFieldNumber(entry, MatrixText, QuatFormat));
        }
        if (!Reports.empty()) line.Add(Reports);
    } catch (const Exception& e) {
        line.DropLine();
        line.Add("error: ");
        line.Add(e.Message);
    }
}

void TLineConverter::ConvertSplit(const TFields& fields, TLineText& line) {
    const std::size_t limit = FieldCount(Direction);
    if (fields.Count > limit) {
        line.StartLine();
        line.Add("error: line has ");
        line.Add(std::to_string(fields.Count));
        line.Add(" fields; at most ");
        line.Add(std::to_string(limit));
        line.Add(" expected");
        return;
    }
    Convert(std::span<const std::string_view>(fields.Texts.data(), fields.Count), line);
}

void TLineConverter::ConvertLine(std::string_view text, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    TFields fields;
    Split<false>(text.data(), text.data() + text.size(), fields);
    TLineText line(out);
    ConvertSplit(fields, line);
}

void TLineConverter::ReadLine(const char* begin, const char* end, TReadLine& read) {
    read.End = Split<true>(begin, end, read.Fields);
    const std::size_t limit = FieldCount(Direction);
    const std::size_t used = std::min(read.Fields.Count, limit);
    // CR LF line end: the CR is not part of the last field.
    std::string_view& last = read.Fields.Texts[used - 1];
    if (read.Fields.Count == used && last.ends_with('\r')) last.remove_suffix(1);
    // Read in place where the 16 bytes from each field's start lie in the text.
    read.Kind = TReadLine::TKind::Texts;
    if (read.Fields.Count > limit || end - last.data() < 16) return;
    try {
        for (std::size_t i = 0; i < limit; ++i) {
            const std::string_view text = i < read.Fields.Count ? read.Fields.Texts[i] : std::string_view{};  // missing: empty
            read.Values[i] = static_cast<double>(ReadFieldInPlace(text, Scratch));
        }
        read.Kind = TReadLine::TKind::Values;
    } catch (const EOverflow&) {
        read.Kind = TReadLine::TKind::Overflow;  // the line's fault, raised when it converts
    }
}

// The line from its values: the same stores as from its texts, for each value
// is what its text reads as, and an overflow on reading faults the line as it
// would have faulted there.
void TLineConverter::ConvertRead(const TReadLine& read, TLineText& line) {
    if (read.Kind == TReadLine::TKind::Texts) {
        ConvertSplit(read.Fields, line);
        return;
    }
    line.StartLine();
    Reports.clear();
    try {
        if (read.Kind == TReadLine::TKind::Overflow) throw EOverflow();
        const auto& v = read.Values;
        if (Direction == TDirection::ToQuaternion) {
            EulerToQuaternion(Conversion, std::array<double, 3>{v[0], v[1], v[2]});
        } else {
            // Input order Q1 Q2 Q3 Q4, or x y z w with ScalarLast.
            const std::array<double, 4> components =
                Options.ScalarLast ? std::array<double, 4>{v[3], v[0], v[1], v[2]} : v;
            if (QuaternionToEuler(Conversion, components) == TVerdict::Rejected) {
                line.Add("rejected");
                return;
            }
        }
        AddResults(line);
    } catch (const Exception& e) {
        line.DropLine();
        line.Add("error: ");
        line.Add(e.Message);
    }
}

void TLineConverter::AddResults(TLineText& line) {
    const TRotationState& s = Conversion.State;
    if (Direction == TDirection::ToQuaternion) {
        // Formatted Q1 to Q4, each into its buffer; with ScalarLast Q1 goes last.
        TQuatTexts& texts = Conversion.QuatText;
        const std::string_view q1 = WriteFieldNumber(s.Q1, texts[0], QuatFormat);
        if (!Options.ScalarLast) line.AddField(q1);
        line.AddField(WriteFieldNumber(s.Q2, texts[1], QuatFormat));
        line.AddField(WriteFieldNumber(s.Q3, texts[2], QuatFormat));
        line.AddField(WriteFieldNumber(s.Q4, texts[3], QuatFormat));
        if (Options.ScalarLast) line.AddField(q1);
    } else {
        line.AddField(WriteFieldNumber(s.RadA, Conversion.AngleText[0], AngleFormat));
        line.AddField(WriteFieldNumber(s.RadB, Conversion.AngleText[1], AngleFormat));
        line.AddField(WriteFieldNumber(s.RadC, Conversion.AngleText[2], AngleFormat));
    }
    if (Options.Matrix) {
        // The nine entries after the results, each written like a quaternion component.
        for (float entry : {s.M11, s.M12, s.M13, s.M21, s.M22, s.M23, s.M31, s.M32, s.M33})
            line.AddField(WriteFieldNumber(entry, MatrixText, QuatFormat));
    }
    if (!Reports.empty()) line.Add(Reports);
}

void TLineConverter::ConvertLines(std::string_view text, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    const TConversionMode mode;  // for the reading ahead as well
    const char* const end = text.data() + text.size();
    if (text.empty()) return;
    TLineText lines(out);
    std::array<TReadLine, 2> read;
    ReadLine(text.data(), end, read[0]);
    for (std::size_t now = 0;; now ^= 1) {
        const char* next = read[now].End == end ? end : read[now].End + 1;
        if (next != end) ReadLine(next, end, read[now ^ 1]);
        ConvertRead(read[now], lines);
        lines.Add('\n');
        if (next == end) break;
    }
}

void TLineConverter::AppendColumnNames(std::string& out) const {
    if (Direction == TDirection::ToEuler)
        out += "A\tB\tC";
    else
        out += Options.ScalarLast ? "Q2\tQ3\tQ4\tQ1" : "Q1\tQ2\tQ3\tQ4";
    if (Options.Matrix) out += "\tM11\tM12\tM13\tM21\tM22\tM23\tM31\tM32\tM33";
}

void TLineConverter::TrimBuffers() {
    for (auto& text : Conversion.AngleText) Trim(text);
    for (auto& text : Conversion.QuatText) Trim(text);
    Trim(Scratch);
    Trim(Reports);
}

}  // namespace rotavix::cli
