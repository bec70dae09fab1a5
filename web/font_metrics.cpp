/*
 * Finds two tables through the font's table directory and computes a line height from their
 * numbers. Table checks the bounds once, against the minimum its caller names; the reads after
 * that index without checks.
 */
#include "web/font_metrics.h"

#include <cmath>

namespace rotavix::internal {
namespace {

// TrueType is big-endian throughout.
std::uint32_t Unsigned(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    // Each byte shifts the earlier ones up: 01 02 gives 0x0102, or 258.
    for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

int Signed16(std::string_view bytes, std::size_t at) {
    const auto value = static_cast<int>(Unsigned(bytes, at, 2));
    // Two's complement by hand: 0xFF00 is 65280, less 65536 gives -256.
    return value >= 0x8000 ? value - 0x10000 : value;
}

// The table with the tag, if its whole extent lies in the file.
std::optional<std::string_view> Table(std::string_view font, std::string_view tag, std::size_t minimum) {
    if (font.size() < 12) return std::nullopt;
    const std::uint32_t count = Unsigned(font, 4, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
        if (record + 16 > font.size()) return std::nullopt;
        if (font.substr(record, 4) != tag) continue;
        const std::uint32_t offset = Unsigned(font, record + 8, 4);
        const std::uint32_t length = Unsigned(font, record + 12, 4);
        // The offset is tested before the subtraction, which could otherwise wrap around; adding
        // offset and length could overflow where size_t has 32 bits.
        if (length < minimum || offset > font.size() || length > font.size() - offset) return std::nullopt;
        return font.substr(offset, length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<TFontMetrics> ReadFontMetrics(std::string_view font) {
    const auto head = Table(font, "head", 20);  // unitsPerEm at 18
    const auto hhea = Table(font, "hhea", 8);   // ascender at 4, descender at 6
    if (!head || !hhea) return std::nullopt;
    const TFontMetrics metrics{static_cast<int>(Unsigned(*head, 18, 2)), Signed16(*hhea, 4), Signed16(*hhea, 6)};
    // LineHeight divides by this value.
    if (metrics.UnitsPerEm == 0) return std::nullopt;
    return metrics;
}

int LineHeight(const TFontMetrics& metrics, int pixels) {
    // Subtracting the negative descender adds its depth: 1000 units per em, 900 and -300 at 10
    // pixels give 12.
    return static_cast<int>(
        std::lround(static_cast<double>(pixels) * (metrics.Ascender - metrics.Descender) / metrics.UnitsPerEm));
}

}  // namespace rotavix::internal
