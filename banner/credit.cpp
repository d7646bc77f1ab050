#include "banner/credit.h"

#include <QList>
#include <QString>

#include <charconv>

namespace banner {

namespace {

// The value of a decimal digit of any script (the locale may write the short date in its own
// digits, "۲۰۲۶/۱۲/۲۲"); -1 for any other character, superscripts and the like included.
int digitValue(char32_t c) {
    return QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
}

// Blanks, an optional sign, then digits as far as they go: " 7" is 7, "-3" is -3, "1x" is 1,
// "x1" is 0 and "۱۵" is 15. Only two characters come in, so no overflow.
int readLeadingNumber(const QList<uint>& s) {
    auto c = s.begin();
    while (c != s.end() && *c == U' ')
        ++c;
    int sign = 1;
    if (c != s.end() && (*c == U'+' || *c == U'-')) sign = *c++ == U'-' ? -1 : 1;
    int value = 0;
    for (; c != s.end() && digitValue(*c) >= 0; ++c)
        value = value * 10 + digitValue(*c);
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
// Bytes that are no well-formed UTF-8 read as U+FFFD.
int readDateValue(std::string_view shortDateText) {
    const QList<uint> characters =
        QString::fromUtf8(shortDateText.data(), qsizetype(shortDateText.size())).toUcs4();
    return readLeadingNumber(characters.mid(8, 2));
}

void DateCheck::operator()(int& creditState, std::string_view shortDateText) {
    if (creditState == kCreditShown) return;
    if (!read_ || shortDateText != text_) {
        value_ = readDateValue(shortDateText);
        text_ = shortDateText;
        read_ = true;
    }
    if (value_ >= 10) creditState = kCreditArmed;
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
