#include "credit.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace banner {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the characters from the 1-based position first to last; empty past the end.
std::string_view characters(std::string_view text, int first, int last) {
    std::size_t begin = text.size(), end = text.size();
    int position = 0;
    for (std::size_t b = 0; b < text.size(); ++b) {
        if (isContinuationByte(text[b])) continue;
        ++position;
        if (position == first) begin = b;
        if (position == last + 1) {
            end = b;
            break;
        }
    }
    return text.substr(begin, end - begin);
}

// The zero of each run of ten decimal digits (general category Nd) of Unicode 14, the version
// Qt 6.4 knows, ascending. The locale writes the short date in its own digits ("۲۰۲۶/۱۲/۲۲").
constexpr char32_t kDigitZeros[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,
    0x0C66,  0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2,
    0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
};
static_assert(std::size(kDigitZeros) == 66);

// The value of a decimal digit of any script; -1 for any other character.
int digitValue(char32_t c) {
    const auto* after = std::upper_bound(std::begin(kDigitZeros), std::end(kDigitZeros), c);
    if (after == std::begin(kDigitZeros)) return -1;
    const char32_t offset = c - after[-1];
    return offset < 10 ? int(offset) : -1;
}

// The character at text[at], its lead byte and the continuation bytes after it, as characters()
// counts them; moves at past it. U+FFFD when those bytes are no well-formed UTF-8.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int length = lead < 0x80   ? 1
                       : lead < 0xC2 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF5 ? 4
                                     : 0;
    char32_t c = length > 1 ? lead & (0x7F >> length) : lead;
    int bytes = 1;
    for (; at < text.size() && isContinuationByte(text[at]); ++at, ++bytes)
        c = c << 6 | (static_cast<unsigned char>(text[at]) & 0x3F);
    return bytes == length ? c : U'\uFFFD';
}

// Blanks, an optional sign, then digits as far as they go: " 7" is 7, "-3" is -3, "1x" is 1,
// "x1" is 0 and "۱۵" is 15. Only two characters come in, so no overflow.
int readLeadingNumber(std::string_view s) {
    std::size_t at = 0;
    const auto next = [&] { return at < s.size() ? nextCharacter(s, at) : U'\0'; };
    char32_t c = next();
    while (c == U' ')
        c = next();
    int sign = 1;
    if (c == U'+' || c == U'-') {
        if (c == U'-') sign = -1;
        c = next();
    }
    int value = 0;
    for (int digit = digitValue(c); digit >= 0; digit = digitValue(c = next()))
        value = value * 10 + digit;
    return sign * value;
}

int pairValue(std::string_view row, std::size_t n) {
    int value = 0;
    std::from_chars(row.data() + 2 * n, row.data() + 2 * n + 2, value, 16);
    return value;
}

}  // namespace

// With day.month.year, characters 9 and 10 are the last two digits of the year ("01.01.2010" gives
// 10); with year-month-day they are the day ("2009-12-21" gives 21); "12/21/09" is too short.
int readDateValue(std::string_view shortDateText) {
    return readLeadingNumber(characters(shortDateText, 9, 10));
}

void dateCheck(int& creditState, std::string_view shortDateText) {
    if (creditState != kCreditShown && readDateValue(shortDateText) >= 10)
        creditState = kCreditArmed;
}

void paintPortrait(TCanvas& area, std::span<const std::string_view> blueRows,
                   std::span<const std::string_view> greenRows) {
    for (std::size_t r = 0; r < blueRows.size(); ++r) {
        for (std::size_t n = 0; n < blueRows[r].size() / 2; ++n)
            area.setPixels(int(n), int(r), TColor(pairValue(blueRows[r], n)) << 16);
    }
    // The green is added to the blue read back from the area, not combined beforehand.
    for (std::size_t r = 0; r < greenRows.size(); ++r) {
        for (std::size_t n = 0; n < greenRows[r].size() / 2; ++n) {
            const int x = int(n), y = int(r);
            if (area.contains(x, y))
                area.setPixels(x, y, area.Pixels(x, y) + (TColor(pairValue(greenRows[r], n)) << 8));
        }
    }
}

}  // namespace banner
