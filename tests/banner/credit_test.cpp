#include "banner/credit.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct DateCase {
    const char* label;
    const char* text;
    int value;
};

class DateReading : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateReading, ReadsCharactersNineAndTen) {
    EXPECT_EQ(banner::readDateValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DateReading,
    ::testing::Values(
        DateCase{"dayMonthYear2009", "21.12.2009", 9},
        DateCase{"dayMonthYear2010", "01.01.2010", 10}, DateCase{"yearMonthDay", "2009-12-21", 21},
        DateCase{"longerText", "2009-12-31 ", 31}, DateCase{"eightCharacters", "12/21/09", 0},
        DateCase{"nineCharactersReadTheNinth", "21.1.2017", 7}, DateCase{"empty", "", 0},
        DateCase{"blankThenDigit", "01.01.20 5", 5}, DateCase{"twoBlanks", "01.01.20  ", 0},
        DateCase{"minus", "01.01.20-5", -5}, DateCase{"plus", "01.01.20+7", 7},
        DateCase{"signAlone", "01.01.20- ", 0}, DateCase{"letterAtTen", "01.01.201x", 1},
        DateCase{"letterAtNine", "01.01.20x1", 0},
        // Counted in characters: by bytes, positions 9 and 10 would be ".2".
        DateCase{"cyrillicMonth", "1.дек.2015", 15}, DateCase{"nonAsciiAtTen", "2010年1月15日", 5},
        // Digits of any script by their value, as the locales that write their own digits do.
        DateCase{"persianDigits", "۲۰۲۶/۱۲/۲۲", 22},
        DateCase{"arabicIndicAfterMarks", "٢٢\u200F/١٢\u200F/٢٠٢٦", 20},
        DateCase{"bengaliDigits", "২২.১২.২০২৬", 26}, DateCase{"myanmarDigits", "၂၂-၁၂-၂၀၂၆", 26},
        DateCase{"fullwidthDigits", "２０２６/１２/２２", 22},
        DateCase{"mixedScripts", "01.01.20١5", 15},
        DateCase{"superscriptIsNoDigit", "01.01.20²5", 0},
        DateCase{"brokenUtf8AtNine", "01.01.20\xD9", 0},
        DateCase{"brokenUtf8AtTen", "01.01.201\xD9", 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Every decimal digit Qt knows, in any script, reads as its value; no other character does.
TEST(DateReadingEveryCharacter, DecimalDigitsReadAsTheirValue) {
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (QChar::category(c) == QChar::Other_NotAssigned || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        const int digit =
            QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
        const std::string text = "01.01.201" + QString::fromUcs4(&c, 1).toStdString();
        ASSERT_EQ(banner::readDateValue(text), digit >= 0 ? 10 + digit : 1)
            << "U+" << std::hex << std::uppercase << unsigned(c);
    }
}

// The short dates of locales that write their own digits read as the same dates in ASCII digits.
TEST(DateReadingLocales, OwnDigitsReadAsAsciiDigits) {
    const auto ascii = [](const QString& text) {
        QString out;
        for (char32_t c : text.toUcs4())
            out += QChar::category(c) == QChar::Number_DecimalDigit
                       ? QString(QChar(u'0' + QChar::digitValue(c)))
                       : QString::fromUcs4(&c, 1);
        return out.toStdString();
    };
    for (const char* name : {"fa_IR", "ar_EG", "bn_BD", "mr_IN", "ne_NP", "my_MM"}) {
        for (const QDate date : {QDate(2026, 12, 22), QDate(2010, 1, 1), QDate(2009, 12, 21)}) {
            const QString text =
                QLocale(QString::fromLatin1(name)).toString(date, QLocale::ShortFormat);
            SCOPED_TRACE(std::string(name) + " " + text.toStdString());
            ASSERT_NE(ascii(text), text.toStdString()) << "the locale writes its own digits";
            EXPECT_EQ(banner::readDateValue(text.toStdString()),
                      banner::readDateValue(ascii(text)));
        }
    }
    EXPECT_EQ(banner::readDateValue(QLocale(QStringLiteral("fa_IR"))
                                        .toString(QDate(2026, 12, 22), QLocale::ShortFormat)
                                        .toStdString()),
              22);
}

// The end-to-end test runs the real program on whatever day it is, in two locales: an American
// one that must never arm the credit and a Russian one that must always. Every day of a century
// in Qt's own short dates holds that, so a Qt that writes those dates otherwise fails here, by
// name, rather than there on some days.
TEST(DateReadingLocales, AmericanNeverArmsRussianAlwaysArms) {
    const QLocale american(QStringLiteral("en_US")), russian(QStringLiteral("ru_RU"));
    for (QDate day(2010, 1, 1); day.year() < 2100; day = day.addDays(1)) {
        const std::string us = american.toString(day, QLocale::ShortFormat).toStdString();
        const std::string ru = russian.toString(day, QLocale::ShortFormat).toStdString();
        ASSERT_LT(banner::readDateValue(us), 10) << us;
        ASSERT_EQ(banner::readDateValue(ru), day.year() % 100) << ru;
    }
}

// One check through all rows, as the window keeps one: the same text twice, and a text that
// changes, in either direction.
TEST(DateCheck, ArmsUnlessShown) {
    struct Row {
        int before;
        const char* text;
        int after;
    };
    const Row rows[] = {
        {0, "21.12.2009", 0}, {0, "01.01.2010", 8}, {0, "01.01.2010", 8},
        {0, "21.12.2009", 0}, {8, "21.12.2009", 8}, {8, "01.01.2010", 8},
        {9, "21.12.2009", 9}, {9, "01.01.2010", 9}, {0, "21.12.2009", 0},
    };
    banner::DateCheck check;
    for (const Row& row : rows) {
        int state = row.before;
        check(state, row.text);
        EXPECT_EQ(state, row.after) << row.before << " with " << row.text;
    }
}

// Rows of upper-case hexadecimal pairs, one per pixel.
template <typename Value>
std::vector<std::string> makeRows(Value value) {
    std::vector<std::string> rows;
    for (int r = 0; r < 75; ++r) {
        std::string row;
        for (int n = 0; n < 51; ++n) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", value(n, r));
            row += pair;
        }
        rows.push_back(row);
    }
    return rows;
}

int blueOf(int n, int r) { return (n * 5 + r + 1) % 256; }
int greenOf(int n, int r) { return 200 - n - r; }

struct AreaSize {
    const char* label;
    int width, height;
};

class Portrait : public ::testing::TestWithParam<AreaSize> {};

// The area starts red, so a pass that adds to what it finds instead of setting shows; the green
// pass adds to the blue read back, so losing the blue shows too.
TEST_P(Portrait, PaintsBlueThenAddsGreen) {
    const auto blue = makeRows(blueOf), green = makeRows(greenOf);
    const std::vector<std::string_view> blueRows(blue.begin(), blue.end());
    const std::vector<std::string_view> greenRows(green.begin(), green.end());
    constexpr TColor kBefore = 0x0000FF;
    TBitmap bitmap(GetParam().width, GetParam().height, kBefore);
    TCanvas area(bitmap, false);

    banner::paintPortrait(area, blueRows, greenRows);

    for (int r = 0; r < area.Height(); ++r) {
        for (int n = 0; n < area.Width(); ++n) {
            const TColor want =
                n < 51 && r < 75 ? TColor(blueOf(n, r) << 16 | greenOf(n, r) << 8) : kBefore;
            ASSERT_EQ(area.Pixels(n, r), want) << "at (" << n << ", " << r << ")";
        }
    }
    EXPECT_EQ(area.Pixels(0, 0), 0x01C800u);
    if (area.Width() >= 51 && area.Height() >= 75) {
        EXPECT_EQ(area.Pixels(50, 74), 0x454C00u);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, Portrait,
                         ::testing::Values(AreaSize{"exact", 51, 75}, AreaSize{"smaller", 20, 30},
                                           AreaSize{"larger", 60, 80}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
