/*
 * Drives calc::recalculate and calc::scientificText through three tables of fixed cases, each
 * bound to its own parameterized suite. The first table feeds one pair of field texts to modes 1
 * to 4 and compares the text shown. The second names one mode per row and compares a whole Result,
 * so keeping the field, emptying it and overflowing stay distinct. The third bypasses the fields
 * and formats a double directly. No case passes state to another, so rows may be added or run in
 * any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "calc/calculator.h"
#include "result_printer.h"

namespace {

using calc::Outcome;
using calc::Result;

// Copies the text, so the Result owns it. An empty text still has the outcome Show, which clears
// the field; that differs from Keep, whose text is empty too.
Result show(std::string_view text) { return {Outcome::Show, std::string(text)}; }
const Result kEmpty = show("");
const Result kKeep{Outcome::Keep, {}};
const Result kOverflow{Outcome::Overflow, {}};
const Result kTooBig = show(calc::kTooBig);

// One row: the field texts and what each of the modes 1 to 4 shows. Inputs that give no count in
// a mode empty the result field.
struct Example {
    // Becomes part of the test name, so only letters, digits and underscores will do. Signs,
    // blanks and "$" prefixes belong in EdgeCase, which has a separate label.
    const char* k;
    const char* r;
    // Indexed by mode - 1. For k 5 and r 2 the cells are 5 * 4 = 20, 5^2 = 25, C(5, 2) = 10 and
    // C(6, 2) = 15. The views own nothing, so a cell must refer to a literal or another text that
    // outlives the test.
    std::array<std::string_view, 4> shown;
};

// Rows of Example hold plain text and take this view; rows of EdgeCase hold a Result and take
// kTooBig.
constexpr std::string_view kMessage = calc::kTooBig;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Example.
// The quotes make blank or empty texts visible.
void PrintTo(const Example& e, std::ostream* os) {
    *os << "k \"" << e.k << "\", r \"" << e.r << '"';
}

class WorkedExample : public testing::TestWithParam<Example> {};

TEST_P(WorkedExample, ShowsTheCountOfEveryMode) {
    const Example& e = GetParam();
    for (int mode = 1; mode <= 4; ++mode) {
        // Four checks share one test, so the trace tells which mode failed. EXPECT_EQ then lets
        // the remaining modes run after a failure.
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        EXPECT_EQ(calc::recalculate(e.k, e.r, mode), show(e.shown[mode - 1]));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculator, WorkedExample, testing::Values(
    Example{"5",  "2",  {"20",               "25",               " 1.00000000000000E+0001", " 1.50000000000000E+0001"}},
    Example{"90", "5",  {"5273912160",       "5904900000",       " 4.39492680000000E+0007", " 5.48910180000000E+0007"}},
    Example{"20", "10", {"670442572800",     "10240000000000",   " 1.84756000000000E+0005", " 2.00300100000000E+0007"}},
    Example{"0",  "0",  {"1",                "1",                " 1.00000000000000E+0000", " 1.00000000000000E+0000"}},
    Example{"7",  "0",  {"1",                "1",                " 1.00000000000000E+0000", " 1.00000000000000E+0000"}},
    Example{"0",  "3",  {"",                 "0",                "",                        " 1.00000000000000E+0000"}},
    Example{"3",  "5",  {"",                 "243",              "",                        " 2.10000000000000E+0001"}},
    Example{"18", "18", {"6402373705728000", kMessage,           " 1.00000000000000E+0000", " 4.53756765000000E+0009"}},
    Example{"19", "19", {kMessage,           kMessage,           " 1.00000000000000E+0000", " 1.76726319000000E+0010"}},
    Example{"10", "15", {"",                 "1000000000000000", "",                        " 1.30750400000000E+0006"}},
    Example{"10", "16", {"",                 kMessage,           "",                        " 2.04297500000000E+0006"}}),
    [](const testing::TestParamInfo<Example>& info) {
        // Gives names such as k5_r2. Two rows with the same k and r would collide, and GoogleTest
        // demands unique names within a suite.
        return std::string("k") + info.param.k + "_r" + info.param.r;
    });
// clang-format on

struct EdgeCase {
    const char* label;
    // Raw text, as the parsing is under test. "$FFFFFFFF" must read as -1: with r 0 any count in
    // mode 2 would show 1, so the emptied field proves the sign. "-$FFFFFFFB" is then -(-5) = 5,
    // which gives 5 * 4 = 20.
    const char* k;
    const char* r;
    // Values outside 1 to 4 expect Keep, and mode 0 does so even when both texts are bad: the mode
    // decides before the texts matter.
    int mode;
    // Limits come in neighbouring pairs. 2^54 is shown although it has 17 digits, while 2^55 gives
    // the size message. C(1021, 510), about 5.6E+0305, would fit a double, but the product before
    // its last division, about 2.86E+0308, does not, hence Overflow.
    Result expected;
};

void PrintTo(const EdgeCase& e, std::ostream* os) { *os << e.label; }

class Edge : public testing::TestWithParam<EdgeCase> {};

TEST_P(Edge, Recalculates) {
    const EdgeCase& e = GetParam();
    // Time is not checked. The rows with r 2000000000 in mode 2 expect plain values, so a loop
    // over every factor would still pass, only slowly.
    EXPECT_EQ(calc::recalculate(e.k, e.r, e.mode), e.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculator, Edge, testing::Values(
    EdgeCase{"NoTopicKeepsTheField",        "5",          "2",          0, kKeep},
    EdgeCase{"NoTopicKeepsEvenBadInput",    "5 ",         "-1",         0, kKeep},
    EdgeCase{"UnknownModeKeeps",            "5",          "2",          5, kKeep},
    EdgeCase{"NegativeModeKeeps",           "5",          "2",         -1, kKeep},
    EdgeCase{"BadKEmpties",                 "5 ",         "2",          2, kEmpty},
    EdgeCase{"BadREmpties",                 "5",          "",           4, kEmpty},
    EdgeCase{"NegativeKEmpties",            "-5",         "2",          2, kEmpty},
    EdgeCase{"NegativeREmpties",            "5",          "-2",         4, kEmpty},
    EdgeCase{"NegativeHexEmpties",          "$FFFFFFFF",  "0",          2, kEmpty},
    EdgeCase{"MinusZeroIsZero",             "5",          "-0",         1, show("1")},
    EdgeCase{"NegatedHexIsPositive",        "-$FFFFFFFB", "$2",         1, show("20")},
    EdgeCase{"LeadingZerosChangeNothing",   "5",          "0002",       1, show("20")},
    EdgeCase{"LargestKOneFactor",           "2147483647", "1",          1, show("2147483647")},
    EdgeCase{"LargestKTwoFactors",          "2147483647", "2",          1, kTooBig},
    EdgeCase{"LargestKAllFactors",          "2147483647", "2147483647", 1, kTooBig},
    EdgeCase{"OnePowerAtOnce",              "1",          "2000000000", 2, show("1")},
    EdgeCase{"ZeroPowerAtOnce",             "0",          "2000000000", 2, show("0")},
    EdgeCase{"LargestPowerOfTwo",           "2",          "54",         2, show("18014398509481984")},
    EdgeCase{"TwoPowerTooBig",              "2",          "55",         2, kTooBig},
    EdgeCase{"SixtyChooseThirty",           "60",         "30",         3, show(" 1.18264581564861E+0017")},
    EdgeCase{"LastBeforeOverflow",          "1020",       "510",        3, show(" 2.80626776829963E+0305")},
    EdgeCase{"ProductOverflows",            "1021",       "510",        3, kOverflow},
    EdgeCase{"AllOfLargestK",               "2147483647", "2147483647", 3, show(" 1.00000000000000E+0000")},
    EdgeCase{"HalfOfLargestKOverflows",     "2147483647", "1073741823", 3, kOverflow},
    EdgeCase{"RepetitionLargestR",          "2",          "2147483647", 4, show(" 2.14748364800000E+0009")},
    EdgeCase{"RepetitionLargestK",          "2147483647", "2",          4, show(" 2.30584300813995E+0018")},
    EdgeCase{"RepetitionZeroK",             "0",          "2147483647", 4, show(" 1.00000000000000E+0000")},
    // Rounded once, without the 64-bit step, these would end in 955 and 656.
    EdgeCase{"RoundedTwiceDown",            "4",          "2146841169", 4, show(" 1.64910571111954E+0027")},
    EdgeCase{"RoundedTwiceUp",              "4",          "2146288832", 4, show(" 1.64783319810657E+0027")},
    EdgeCase{"RepetitionLargestBoth",       "2147483647", "2147483647", 4, kOverflow}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.label); });
// clang-format on

struct Scientific {
    const char* label;
    // Holds the double nearest to the literal, and the expected text follows from that exact
    // value: 99999999999999.95 is stored with the tail .953125.
    double value;
    // A leading blank, 15 significant digits and a four-digit exponent. The 16th digit alone
    // decides the rounding: 999999999999999.5 has a 5 there, so the carry runs through all the
    // nines and raises the exponent from 14 to 15.
    const char* text;
};

void PrintTo(const Scientific& s, std::ostream* os) { *os << s.label; }

class ScientificText : public testing::TestWithParam<Scientific> {};

TEST_P(ScientificText, Formats) {
    EXPECT_EQ(calc::scientificText(GetParam().value), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculator, ScientificText, testing::Values(
    Scientific{"One",                   1.0,                     " 1.00000000000000E+0000"},
    Scientific{"Ten",                   10.0,                    " 1.00000000000000E+0001"},
    Scientific{"Integer",               43949268.0,              " 4.39492680000000E+0007"},
    // 1234567890123445 exactly: a tie rounds up, not to even.
    Scientific{"TieRoundsUp",           1234567890123445.0,      " 1.23456789012345E+0015"},
    Scientific{"BelowHalfRoundsDown",   9007199254740992.0,      " 9.00719925474099E+0015"},
    // 1.000000000000694999613...: the digits past the 16th must not carry into it.
    Scientific{"NoCarryFromFarDigits",  1.000000000000695,       " 1.00000000000069E+0000"},
    // 99999999999999.953125
    Scientific{"CarryRaisesExponent",   99999999999999.95,       " 1.00000000000000E+0014"},
    Scientific{"CarryFromHalf",         999999999999999.5,       " 1.00000000000000E+0015"},
    Scientific{"ThreeDigitExponent",    1e100,                   " 1.00000000000000E+0100"},
    Scientific{"LargestDouble",         1.7976931348623157e308,  " 1.79769313486232E+0308"}),
    [](const testing::TestParamInfo<Scientific>& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
