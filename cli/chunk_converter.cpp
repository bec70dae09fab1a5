#include "cli/chunk_converter.h"

#include <string_view>

#include "rotation/numeric_rules.h"

namespace rotavix::internal {

void ConvertChunk(TLineConverter& converter, TChunk& chunk, const TChunkLimits& limits) {
    std::string& out = chunk.Output;
    std::string_view data = chunk.Input;
    if (chunk.FirstLineIsHeader) {
        // The header line, however long, gets the column names.
        converter.AppendColumnNames(out);
        out += '\n';
        if (chunk.OversizedLine) return;
        const std::size_t end = data.find('\n');
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    } else if (chunk.OversizedLine) {
        out += "error: line is longer than ";
        out += std::to_string(limits.LineBytes);
        out += " bytes\n";
        return;
    }
    // One x87 mode for the whole chunk: each line's conversion then finds it
    // set and loads no control word of its own.
    const TConversionMode mode;
    converter.ConvertLines(data, out);
    converter.TrimBuffers();
}

}  // namespace rotavix::internal
