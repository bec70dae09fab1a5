// Field reading on arbitrary bytes: no crash, no undefined behaviour, the
// reading rules that hold for every text, and the same number by every way of
// reading it (the buffer's one load, the scanner, in place in a block).

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fieldtext/field_text.h"
#include "fieldtext/plain_decimal.h"
#include "base/exceptions.h"

namespace {

struct TRead {
    bool Overflow = false;
    std::uint64_t Bits = 0;
};

template <class TReading>
TRead Read(TReading reading) {
    TRead read;
    try {
        read.Bits = std::bit_cast<std::uint64_t>(static_cast<double>(reading()));
    } catch (const rotavix::EOverflow&) {
        read.Overflow = true;
    }
    return read;
}

TRead Read(std::string_view text, rotavix::TFieldText& buffer) {
    return Read([&] { return rotavix::ReadFieldNumber(text, buffer); });
}

bool operator==(const TRead& a, const TRead& b) { return a.Overflow == b.Overflow && a.Bits == b.Bits; }

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rotavix::TFieldText buffer;
    const TRead whole = Read(text, buffer);

    // The buffer holds the whole text with its first comma made a point, and
    // the buffer's own reading is the scanner's.
    Require(buffer.size() == text.size());
    const std::size_t comma = text.find(',');
    for (std::size_t i = 0; i < text.size(); ++i) Require(buffer[i] == (i == comma ? '.' : text[i]));
    Require(Read([&] { return rotavix::ConvertFieldBuffer(buffer); }) == whole);
    Require(Read([&] { return rotavix::ConvertFieldText(buffer); }) == whole);

    // Read in place, in a block where digits, points, commas and signs follow
    // it, the text gives the same number.
    const std::string block = std::string(text) + "0123456789.,-+ 5";
    rotavix::TFieldText scratch;
    Require(Read([&] { return rotavix::ReadFieldInPlace(std::string_view(block).substr(0, text.size()), scratch); }) ==
            whole);

    // A NUL ends the text: what follows it never changes the number.
    const TRead head = Read(text.substr(0, text.find('\0')), buffer);
    Require(head == whole);

    // Writing any value that reads without a fault gives a text of at least
    // eight characters with a decimal point or a non-finite name.
    if (!whole.Overflow) {
        const float value = static_cast<float>(std::bit_cast<double>(whole.Bits));
        for (auto format : {rotavix::QuatFormat, rotavix::AngleFormat}) {
            const std::string_view written = rotavix::WriteFieldNumber(value, buffer, format);
            Require(written.size() >= 8);
            Require(written.find('.') != std::string_view::npos || written.ends_with("INF") ||
                    written.ends_with("NAN"));
        }
    }
    return 0;
}
