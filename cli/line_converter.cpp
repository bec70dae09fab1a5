#include "cli/line_converter.h"

#include <array>
#include <cstring>

#include "base/byte_scan.h"
#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/numeric_rules.h"
#include "rotation/quaternion_to_euler.h"

namespace rotavix::internal {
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

template <bool AtLineEnd>
void TLineConverter::ReadLine(const char* begin, const char* end, TReadLine& read) const {
    const std::size_t limit = FieldCount(Direction);
    read.Count = 0;
    for (const char* start = begin;;) {
        // The texts between stops are short: the scanner looks at 16 bytes at a time.
        const char* stop = AtLineEnd ? FindFirstOf<'\t', '\n'>(start, end) : FindFirstOf<'\t'>(start, end);
        const bool last = stop == end || *stop != '\t';
        if (read.Count < limit) {
            std::string_view text(start, static_cast<std::size_t>(stop - start));
            // CR LF line end: the CR is not part of the last field.
            if (AtLineEnd && last && text.ends_with('\r')) text.remove_suffix(1);
            read.Readings[read.Count] = ReadFieldText(text, static_cast<std::size_t>(end - start));
        }
        ++read.Count;
        if (last) {
            read.End = stop;
            break;
        }
        start = stop + 1;
    }
    for (std::size_t i = read.Count; i < limit; ++i) read.Readings[i] = ReadFieldText({}, 0);  // missing: empty
}

void TLineConverter::Convert(const TReadLine& read, TLineText& line) {
    line.StartLine();
    const std::size_t limit = FieldCount(Direction);
    if (read.Count > limit) {
        line.Add("error: line has ");
        line.Add(std::to_string(read.Count));
        line.Add(" fields; at most ");
        line.Add(std::to_string(limit));
        line.Add(" expected");
        return;
    }
    Reports.clear();
    try {
        const std::array<TFieldReading, 4>& r = read.Readings;
        if (Direction == TDirection::ToQuaternion) {
            EulerToQuaternion(Conversion, {r[0], r[1], r[2]});
        } else if (QuaternionToEuler(Conversion, FromColumns(r, Options.ScalarLast)) == TVerdict::Rejected) {
            line.Add("rejected");
            return;
        }
        WriteResults(Conversion, Direction, Options, [&](std::string_view text) { line.AddField(text); });
        if (!Reports.empty()) line.Add(Reports);
    } catch (const Exception& e) {
        line.DropLine();
        line.Add("error: ");
        line.Add(e.Message);
    }
}

void TLineConverter::ConvertFields(std::span<const std::string_view> texts, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    const TConversionMode mode;  // for the reading as well
    TReadLine read;
    read.Count = texts.size();
    for (std::size_t i = 0; i < FieldCount(Direction); ++i) {
        const std::string_view text = i < texts.size() ? texts[i] : std::string_view{};
        read.Readings[i] = ReadFieldText(text, text.size());
    }
    TLineText line(out);
    Convert(read, line);
}

void TLineConverter::ConvertLine(std::string_view text, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    const TConversionMode mode;
    TReadLine read;
    ReadLine<false>(text.data(), text.data() + text.size(), read);
    TLineText line(out);
    Convert(read, line);
}

void TLineConverter::ConvertLines(std::string_view text, std::string& out) {
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    const TConversionMode mode;  // for the reading ahead as well
    const char* const end = text.data() + text.size();
    if (text.empty()) return;
    TLineText lines(out);
    std::array<TReadLine, 2> read;
    ReadLine<true>(text.data(), end, read[0]);
    for (std::size_t now = 0;; now ^= 1) {
        const char* next = read[now].End == end ? end : read[now].End + 1;
        if (next != end) ReadLine<true>(next, end, read[now ^ 1]);
        Convert(read[now], lines);
        lines.Add('\n');
        if (next == end) break;
    }
}

void TLineConverter::AppendColumnNames(std::string& out) const { rotavix::internal::AppendColumnNames(Direction, Options, out); }

void TLineConverter::TrimBuffers() {
    for (auto& text : Conversion.AngleText) Trim(text);
    for (auto& text : Conversion.QuatText) Trim(text);
    Trim(Conversion.MatrixText);
    Trim(Reports);
}

}  // namespace rotavix::internal
