#include "fieldtext/field_text.h"

namespace rotavix {

void CopyFieldText(std::string_view text, TFieldText& buffer) { buffer.assign(text); }

void FoldDecimalComma(TFieldText& buffer) {
    std::size_t comma = buffer.find(',');
    if (comma != TFieldText::npos) buffer[comma] = '.';
}

double ReadFieldNumber(std::string_view text, TFieldText& buffer) {
    CopyFieldText(text, buffer);
    FoldDecimalComma(buffer);
    return ConvertFieldText(buffer);
}

}  // namespace rotavix
