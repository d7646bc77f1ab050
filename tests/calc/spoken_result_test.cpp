/*
 * Checks the two functions that put a result into words or plain digits for a Russian reader.
 * calc::spokenResult starts from the field texts and the mode, so it can name the reason when
 * there is no count and tell an exact count from a rounded one. calc::readableCount starts from
 * the text already shown, so it has only those digits to work with. Each has its own table, and
 * both treat 10^12 as the point where a number is given with a power of ten.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/calculator.h"

namespace {

struct Spoken {
    const char* label;
    // The reason depends on how the text fails. Decimal 2147483648 is too large, yet "$FFFFFFFF"
    // fits 32 bits and counts as below zero, while "$100000000" needs 33 bits and is too large
    // again. Twenty nines must also be called too large, not mistaken for something that is no
    // number.
    const char* k;
    // When both texts are bad, both reasons are said, k first. An r above k is a reason only in
    // modes 1 and 3: mode 2 accepts k 10 with r 15, and mode 4 gives 1 for k 0 with r 3.
    const char* r;
    // Mode 0 gets a sentence of its own here, whereas recalculate answers it with Keep and no
    // text.
    int mode;
    // The word "примерно" appears when the digits said are not the whole count. 200^6 is exactly
    // 6.4 * 10^13 and goes without it; 1500^4 = 5.0625 * 10^12 becomes 5.063 and needs it.
    // Trailing zeros of the fraction are dropped before its unit is chosen: 2^40 rounds to 1.100
    // and is said in tenths, 14^11 to 4.050 and is said in hundredths.
    const char* said;
};

void PrintTo(const Spoken& s, std::ostream* os) { *os << s.label; }

class SpokenResult : public testing::TestWithParam<Spoken> {};

// One row can be run alone through the filter Calculator/SpokenResult.SaysTheCount/ followed by
// its label, so labels must be unique and free of blanks and punctuation.
TEST_P(SpokenResult, SaysTheCount) {
    const Spoken& s = GetParam();
    // Compares the full sentence, so word endings count too: 561 thousandths take the singular,
    // but 11 hundredths the plural. The size message comes without any introduction, while an
    // overflow in mode 3 is introduced as having no result.
    EXPECT_EQ(calc::spokenResult(s.k, s.r, s.mode), s.said);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculator, SpokenResult, testing::Values(
    Spoken{"Arrangements",             "90",         "5",          1, "Результат равен 5273912160"},
    Spoken{"LargestArrangement",       "18",         "18",         1, "Результат равен примерно шесть целых четыреста две тысячных на десять в степени 15"},
    Spoken{"Power",                    "10",         "15",         2, "Результат равен 1 на десять в степени 15"},
    // A voice reads a number below 10^12 in words, a longer one as groups of digits: that is said
    // to four significant digits, rounded half up.
    Spoken{"LongestSaidWhole",         "9999",       "3",          2, "Результат равен 999700029999"},
    Spoken{"ShortestSaidRoughly",      "10000",      "3",          2, "Результат равен 1 на десять в степени 12"},
    Spoken{"FourDigitsExact",          "200",        "6",          2, "Результат равен шесть целых четыре десятых на десять в степени 13"},
    Spoken{"HalfRoundsUp",             "1500",       "4",          2, "Результат равен примерно пять целых шестьдесят три тысячных на десять в степени 12"},
    Spoken{"CarryIntoTenths",          "2",          "40",         2, "Результат равен примерно одна целая одна десятая на десять в степени 12"},
    Spoken{"CarryIntoPower",           "99999",      "3",          2, "Результат равен примерно 1 на десять в степени 15"},
    Spoken{"Hundredths",               "14",         "11",         2, "Результат равен примерно четыре целых пять сотых на десять в степени 12"},
    Spoken{"ElevenIsPlural",           "244",        "6",          2, "Результат равен примерно две целых одиннадцать сотых на десять в степени 14"},
    Spoken{"ZeroPower",                "0",          "0",          2, "Результат равен 1"},
    // Shown in scientific notation, known exactly.
    Spoken{"CombinationsExact",        "90",         "5",          3, "Результат равен 43949268"},
    Spoken{"CombinationsOfNone",       "7",          "0",          3, "Результат равен 1"},
    Spoken{"RepetitionExact",          "20",         "10",         4, "Результат равен 20030010"},
    Spoken{"RepetitionOfZeroK",        "0",          "3",          4, "Результат равен 1"},
    // 118264581564861424 needs 57 bits, but every rounding on the way lost nothing.
    Spoken{"ExactPast2To53",           "60",         "30",         3, "Результат равен примерно одна целая сто восемьдесят три тысячных на десять в степени 17"},
    Spoken{"ExactNear2To61",           "2147483647", "2",          4, "Результат равен примерно две целых триста шесть тысячных на десять в степени 18"},
    // C(55, 26) = 3560597348629860 lies below 2^53, but a product on the way was rounded and the
    // double ends on 3560597348629859.5: the digits shown are all that is known.
    Spoken{"RoundedBelow2To53",        "55",         "26",         3, "Результат равен примерно три целых пятьсот шестьдесят одна тысячная на десять в степени 15"},
    Spoken{"FractionEndsInZero",       "56",         "23",         3, "Результат равен примерно три целых сто шестьдесят семь тысячных на десять в степени 15"},
    Spoken{"AboveTwoTo64",             "4",          "2146841169", 4, "Результат равен примерно одна целая шестьсот сорок девять тысячных на десять в степени 27"},
    Spoken{"LastBeforeOverflow",       "1020",       "510",        3, "Результат равен примерно две целых восемьсот шесть тысячных на десять в степени 305"},
    Spoken{"SizeMessageAsItReads",     "19",         "19",         1, "большое число, однако!"},
    Spoken{"Overflow",                 "1021",       "510",        3, "Нет результата, слишком большое число"},
    Spoken{"RAboveK",                  "3",          "5",          1, "Нет результата, эр больше ка"},
    Spoken{"RAboveKCombinations",      "0",          "3",          3, "Нет результата, эр больше ка"},
    Spoken{"EmptyK",                   "",           "5",          2, "Нет результата, поле ка пусто"},
    Spoken{"BlankR",                   "5",          "   ",        2, "Нет результата, поле эр пусто"},
    Spoken{"NotNumbers",               "12.0",       "5 ",         4, "Нет результата, ка не число, эр не число"},
    Spoken{"LoneSign",                 "-",          "5",          4, "Нет результата, ка не число"},
    Spoken{"DecimalOutOfRange",        "2147483648", "1",          2, "Нет результата, ка слишком велико"},
    Spoken{"PastSixtyFourBits",        "5",          "99999999999999999999", 2, "Нет результата, эр слишком велико"},
    Spoken{"HexOutOfRange",            "5",          "$100000000", 2, "Нет результата, эр слишком велико"},
    Spoken{"NegativeR",                "5",          "-2",         4, "Нет результата, эр меньше нуля"},
    Spoken{"NegativeHexK",             "$FFFFFFFF",  "0",          2, "Нет результата, ка меньше нуля"},
    Spoken{"BadKNegativeR",            "x",          "-1",         1, "Нет результата, ка не число, эр меньше нуля"},
    Spoken{"NoTopic",                  "5",          "2",          0, "Нет результата, тема не выбрана"}),
    [](const testing::TestParamInfo<Spoken>& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace

namespace {

struct Readable {
    const char* label;
    // Only the exact layout with its leading blank is converted. A text that misses it by one
    // character, as well as a typed number, a message or an empty field, must come back unchanged.
    const char* shown;
    // The decimal sign is a comma and trailing zeros go. With exponent 5 the point of 5.513 moves
    // five places and gives 551300; with exponent 11 digits may remain after the comma, as in
    // 316729578421,62. From exponent 12 on the power is written out.
    const char* read;
};

void PrintTo(const Readable& r, std::ostream* os) { *os << r.label; }

class ReadableCount : public testing::TestWithParam<Readable> {};

TEST_P(ReadableCount, KeepsEveryDigitAndReadsAsTheNumber) {
    // Nothing is rounded here, unlike in speech: 3,56059734862986 keeps all 15 digits where
    // spokenResult would stop at four.
    EXPECT_EQ(calc::readableCount(GetParam().shown), GetParam().read);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ResultField, ReadableCount, testing::Values(
    Readable{"One",                " 1.00000000000000E+0000", "1"},
    Readable{"Integer",            " 5.51300000000000E+0005", "551300"},
    Readable{"FractionKept",       " 3.16729578421620E+0011", "316729578421,62"},
    Readable{"TwelveDigitsWhole",  " 9.99999999999999E+0011", "999999999999,999"},
    Readable{"ThirteenWithPower",  " 3.56059734862986E+0012", "3,56059734862986 × 10 в степени 12"},
    Readable{"PowerOfTen",         " 1.00000000000000E+0015", "1 × 10 в степени 15"},
    Readable{"LargestPower",       " 2.80626776829963E+0305", "2,80626776829963 × 10 в степени 305"},
    Readable{"SizeMessage",        "большое число, однако!",  "большое число, однако!"},
    Readable{"Typed",              "7",                       "7"},
    Readable{"Empty",              "",                        ""},
    Readable{"NotQuiteTheFormat",  " 5.5130000000000xE+0005", " 5.5130000000000xE+0005"},
    Readable{"NoBlank",            "55.51300000000000E+0005", "55.51300000000000E+0005"}),
    [](const testing::TestParamInfo<Readable>& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
