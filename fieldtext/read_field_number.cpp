/*
 * Reads a number from a field text through the caller's buffer: copied in, first comma turned into
 * a point, then converted.
 */
#include "fieldtext/field_text.h"

#include "fieldtext/buffer_scan.h"

namespace rotavix {

void CopyFieldText(std::string_view text, TFieldText& buffer) { buffer.assign(text); }

void FoldDecimalComma(TFieldText& buffer) {
#if defined(ROTAVIX_BUFFER_SCAN)
    if (FitsOneLoad(buffer)) {
        const unsigned commas = LanesEqual(LoadSixteen(buffer.data()), ',') & TextLanes(buffer.size());
        // The lowest set bit is the first comma: "1,2,3" gives mask 1010, bit 1, and becomes
        // "1.2,3".
        if (commas != 0) buffer[static_cast<std::size_t>(__builtin_ctz(commas))] = '.';
        return;
    }
#endif
    std::size_t comma = buffer.find(',');
    if (comma != TFieldText::npos) buffer[comma] = '.';
}

double ReadFieldNumber(std::string_view text, TFieldText& buffer) {
    CopyFieldText(text, buffer);
    FoldDecimalComma(buffer);
    return ConvertFieldBuffer(buffer);
}

}  // namespace rotavix
