// Field reading on arbitrary bytes: no crash, no undefined behaviour, the
// reading rules that hold for every text, and the same number, fault and stop
// by every way the reader meets it (the folded buffer, the text as it is, in
// place in a block, the scanner alone).

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/exceptions.h"
#include "fieldtext/field_reading.h"
#include "fieldtext/field_text.h"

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
    } catch (const rotavix::internal::EOverflow&) {
        read.Overflow = true;
    }
    return read;
}

TRead Read(const rotavix::internal::TFieldReading& reading) {
    if (reading.Fault == rotavix::internal::TFieldFault::Overflow) return {true, 0};
    return {false, std::bit_cast<std::uint64_t>(reading.Value)};
}

TRead Read(std::string_view text, rotavix::internal::TFieldText& buffer) {
    return Read([&] { return rotavix::internal::ReadFieldNumber(text, buffer); });
}

bool operator==(const TRead& a, const TRead& b) { return a.Overflow == b.Overflow && a.Bits == b.Bits; }

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rotavix::internal::TFieldText buffer;
    const TRead whole = Read(text, buffer);

    // The buffer holds the whole text with its first comma made a point; read
    // by the scanner or in one load, folded or not, it gives the same number.
    Require(buffer.size() == text.size());
    const std::size_t comma = text.find(',');
    for (std::size_t i = 0; i < text.size(); ++i) Require(buffer[i] == (i == comma ? '.' : text[i]));
    const rotavix::internal::TFieldReading alone = rotavix::internal::ReadFieldText(text, text.size());
    Require(Read(alone) == whole);
    Require(Read(rotavix::internal::detail::ScanFieldText(buffer)) == whole);
    const rotavix::internal::TFieldReading folded = rotavix::internal::ReadFieldText(buffer, rotavix::internal::ReadableBytes(buffer));
    Require(Read(folded) == whole && folded.Stop == alone.Stop);
    Require(alone.Stop <= text.size());

    // Read in place, in a block where digits, points, commas and signs follow
    // it, the text gives the same number and stops at the same place.
    const std::string block = std::string(text) + "0123456789.,-+ 5";
    const rotavix::internal::TFieldReading inPlace = rotavix::internal::ReadFieldText(std::string_view(block).substr(0, text.size()), block.size());
    Require(Read(inPlace) == whole && inPlace.Stop == alone.Stop);

    // A NUL ends the text: what follows it never changes the number.
    const TRead head = Read(text.substr(0, text.find('\0')), buffer);
    Require(head == whole);

    // Writing any value that reads without a fault gives a text of at least
    // eight characters with a decimal point or a non-finite name.
    if (!whole.Overflow) {
        const float value = static_cast<float>(std::bit_cast<double>(whole.Bits));
        for (auto format : {rotavix::internal::QuatFormat, rotavix::internal::AngleFormat}) {
            const std::string_view written = rotavix::internal::WriteFieldNumber(value, buffer, format);
            Require(written.size() >= 8);
            Require(written.find('.') != std::string_view::npos || written.ends_with("INF") ||
                    written.ends_with("NAN"));
        }
    }
    return 0;
}
