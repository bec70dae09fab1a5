#include "cli/chunk_converter.h"

#include <string_view>

#include "rotation/numeric_rules.h"

namespace rotavix::cli {

void ConvertChunk(TLineConverter& converter, TChunk& chunk, const TChunkLimits& limits) {
    std::string& out = chunk.Output;
    std::string_view data = chunk.Input;
    bool header = chunk.FirstLineIsHeader;
    auto convertLine = [&](std::string_view line) {
        if (header) {
            converter.AppendColumnNames(out);
            header = false;
        } else {
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF line end
            converter.ConvertLine(line, out);
        }
        out += '\n';
    };

    if (chunk.OversizedLine) {
        if (header) {
            convertLine({});
        } else {
            out += "error: line is longer than ";
            out += std::to_string(limits.LineBytes);
            out += " bytes\n";
        }
        return;
    }
    // One x87 mode for the whole chunk: each line's conversion then finds it
    // set and loads no control word of its own.
    const TConversionMode mode;
    while (!data.empty()) {
        const std::size_t end = data.find('\n');
        convertLine(data.substr(0, end));
        if (end == std::string_view::npos) break;
        data.remove_prefix(end + 1);
    }
    converter.TrimBuffers();
}

}  // namespace rotavix::cli
