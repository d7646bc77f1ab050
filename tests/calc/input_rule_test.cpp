/*
 * Checks which field texts calc::parseInteger turns into a 32-bit integer and which it refuses.
 * Each table row becomes a test of its own: its text goes through the parser and the optional that
 * comes back is compared with the expected one. The rows fix the order of the parts: spaces, one
 * sign, one hex prefix, digits, and nothing after them. They also fix the limits, where decimal
 * and hexadecimal differ: decimal must fit the signed range, while hexadecimal may fill all 32
 * bits.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/calculator.h"

namespace {

// One row of the table.
struct Reading {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* label;
    // A std::string with its own length, because the NulInside row holds three characters with a
    // NUL in the middle. As a C string it would end after "1" and read as a valid number.
    std::string text;
    // Empty means refused, which differs from the 0 that "0" and "-0" give. The lowest value is
    // written -2147483647 - 1 in the rows because 2147483648 does not fit an int.
    std::optional<std::int32_t> value;
};

// GoogleTest finds this by argument type and prints the label in place of the struct's bytes.
void PrintTo(const Reading& r, std::ostream* os) { *os << r.label; }

class InputRule : public testing::TestWithParam<Reading> {};

// Hex digits are taken as a 32-bit pattern and a minus sign then negates it: "$FFFFFFFF" is -1, so
// "-$FFFFFFFF" is 1, and "-$80000000" stays at the lowest value because its negation does not fit.
TEST_P(InputRule, Reads) { EXPECT_EQ(calc::parseInteger(GetParam().text), GetParam().value); }

// Converts to an empty optional in a row's last field.
const std::nullopt_t refused = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculator, InputRule, testing::Values(
    Reading{"Plain",                "12",                    12},
    Reading{"LeadingBlank",         " 12",                   12},
    Reading{"LeadingBlanks",        "   12",                 12},
    Reading{"Plus",                 "+12",                   12},
    Reading{"BlankThenSign",        "  -12",                 -12},
    Reading{"LeadingZeros",         "0012",                  12},
    Reading{"Zero",                 "0",                     0},
    Reading{"MinusZero",            "-0",                    0},
    Reading{"Dollar",               "$C",                    12},
    Reading{"LowerX",               "x0c",                   12},
    Reading{"UpperX",               "X0C",                   12},
    Reading{"ZeroLowerX",           "0x0C",                  12},
    Reading{"ZeroUpperX",           "0X0c",                  12},
    Reading{"SignBeforePrefix",     "+$10",                  16},
    Reading{"LargestDecimal",       "2147483647",            2147483647},
    Reading{"SmallestDecimal",      "-2147483648",           -2147483647 - 1},
    Reading{"ManyLeadingZeros",     "0000000000002147483647", 2147483647},
    Reading{"LargestPositiveHex",   "$7FFFFFFF",             2147483647},
    Reading{"HexSignBit",           "$80000000",             -2147483647 - 1},
    Reading{"HexAllOnes",           "$FFFFFFFF",             -1},
    Reading{"NegatedHexAllOnes",    "-$FFFFFFFF",            1},
    Reading{"NegatedHexSignBit",    "-$80000000",            -2147483647 - 1},
    Reading{"NegatedHexOne",        "-x1",                   -1},
    Reading{"HexLeadingZeros",      "$0000000000FF",         255},
    Reading{"Empty",                "",                      refused},
    Reading{"BlanksOnly",           "   ",                   refused},
    Reading{"TrailingBlank",        "12 ",                   refused},
    Reading{"Exponent",             "1e3",                   refused},
    Reading{"DecimalPoint",         "12.0",                  refused},
    Reading{"BlankAfterSign",       "- 12",                  refused},
    Reading{"BlankInside",          "1 2",                   refused},
    Reading{"TrailingLetter",       "12a",                   refused},
    Reading{"DecimalTooBig",        "2147483648",            refused},
    Reading{"DecimalTooSmall",      "-2147483649",           refused},
    Reading{"Huge",                 "99999999999999999999999", refused},
    Reading{"HexTooBig",            "$100000000",            refused},
    Reading{"LeadingTab",           "\t12",                  refused},
    Reading{"TrailingTab",          "12\t",                  refused},
    Reading{"LeadingNewline",       "\n12",                  refused},
    Reading{"NoBreakSpace",         "\u00a012",              refused},
    Reading{"LonePlus",             "+",                     refused},
    Reading{"LoneMinus",            "-",                     refused},
    Reading{"LoneDollar",           "$",                     refused},
    Reading{"LoneX",                "x",                     refused},
    Reading{"LoneZeroX",            "0x",                    refused},
    Reading{"SignThenLonePrefix",   "-$",                    refused},
    Reading{"TwoSigns",             "+-1",                   refused},
    Reading{"TwoMinus",             "--1",                   refused},
    Reading{"SignAfterPrefix",      "$-1",                   refused},
    Reading{"TwoPrefixes",          "$0x1",                  refused},
    Reading{"DoubledX",             "0xx1",                  refused},
    Reading{"NotHexDigit",          "$G",                    refused},
    Reading{"HexDigitsWithoutPrefix", "C",                   refused},
    Reading{"NulInside",            std::string("1\0" "2", 3), refused}),
    [](const testing::TestParamInfo<Reading>& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
