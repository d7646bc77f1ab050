#include "credit.h"

#include <charconv>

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

// Blanks, an optional sign, then digits as far as they go: " 7" is 7, "-3" is -3, "1x" is 1 and
// "x1" is 0. Only two characters come in, so no overflow.
int readLeadingNumber(std::string_view s) {
    std::size_t at = 0;
    while (at < s.size() && s[at] == ' ')
        ++at;
    int sign = 1;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        if (s[at] == '-') sign = -1;
        ++at;
    }
    int value = 0;
    for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at)
        value = value * 10 + (s[at] - '0');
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
