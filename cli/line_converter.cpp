#include "cli/line_converter.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "rotation/euler_to_quaternion.h"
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
    Convert(texts, line, TTextPlace::Copied);
}

void TLineConverter::Convert(std::span<const std::string_view> texts, TLineText& line, TTextPlace place) {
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
                EulerToQuaternion(Conversion, angles, appendScalarLast, place);
                line.AddField(scalar);  // a view of QuatText[0], still intact
            } else {
                EulerToQuaternion(Conversion, angles, append, place);
            }
        } else {
            // Input order Q1 Q2 Q3 Q4, or x y z w with ScalarLast.
            std::array<std::string_view, 4> components{};
            std::copy(texts.begin(), texts.end(), components.begin());
            if (Options.ScalarLast) std::rotate(components.begin(), components.begin() + 3, components.end());
            TVerdict verdict = QuaternionToEuler(Conversion, components, [](TVerdict) {}, append, place);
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

void TLineConverter::ConvertSplit(const TFields& fields, TLineText& line, TTextPlace place) {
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
    Convert(std::span<const std::string_view>(fields.Texts.data(), fields.Count), line, place);
}

void TLineConverter::ConvertLine(std::string_view text, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    TFields fields;
    Split<false>(text.data(), text.data() + text.size(), fields);
    TLineText line(out);
    ConvertSplit(fields, line, TTextPlace::Copied);
}

void TLineConverter::ConvertLines(std::string_view text, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    const char* const end = text.data() + text.size();
    TFields fields;
    TLineText lines(out);
    for (const char* line = text.data(); line != end;) {
        const char* lineEnd = Split<true>(line, end, fields);
        // CR LF line end: the CR is not part of the last field.
        const std::size_t used = std::min(fields.Count, FieldCount(Direction));
        std::string_view& last = fields.Texts[used - 1];
        if (fields.Count == used && last.ends_with('\r')) last.remove_suffix(1);
        // Fields with 16 bytes of the text from their start on are read where they are.
        ConvertSplit(fields, lines, end - last.data() >= 16 ? TTextPlace::InPlace : TTextPlace::Copied);
        lines.Add('\n');
        if (lineEnd == end) break;
        line = lineEnd + 1;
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
    Trim(Reports);
}

}  // namespace rotavix::cli
