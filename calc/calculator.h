#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The combinatorics calculator: turns the k and r field texts and the mode (1 arrangements,
// 2 arrangements with repetition, 3 combinations, 4 combinations with repetition) into what the
// result field must show. It keeps no state and knows no window: reading the fields, writing the
// result and reporting the overflow error are the caller's.
namespace calc {

enum class Outcome {
    Keep,      // leave the result field as it is (no topic chosen, or an unknown mode)
    Show,      // put `text` into the result field; an empty text empties it
    Overflow,  // a floating-point overflow: empty the field and report the error
};

struct Result {
    Outcome outcome;
    std::string text;
    friend bool operator==(const Result&, const Result&) = default;
};

// Shown in place of an arrangement count once the size check stops it growing.
inline constexpr std::string_view kTooBig = "большое число, однако!";

Result recalculate(std::string_view kText, std::string_view rText, int mode);

// The same recalculation as a screen reader should say it, for a Russian voice: a count known
// exactly below 10^12 whole ("Результат равен 5273912160"; the arrangement counts always, a
// combination count when the double arithmetic ended on its true value), any other to four
// significant digits in words and its power of ten, "примерно" where rounded ("Результат равен
// примерно две целых восемьсот шесть тысячных на десять в степени 305"); the size message as it
// reads; no count as "Нет результата" with the reason ("эр больше ка", "ка не число", "слишком
// большое число" for the overflow, ...).
std::string spokenResult(std::string_view kText, std::string_view rText, int mode);

// The result field's text as a screen reader is to get it, every digit kept: a count in scientific
// notation as the number it is, in full up to 12 integer digits (" 5.51300000000000E+0005" is
// "551300", " 3.16729578421620E+0011" is "316729578421,62"), else as mantissa and power
// ("2,70288240945437 × 10 в степени 299"), with the comma of Russian speech and without the
// zeros that end the fraction. Any other text is itself.
std::string readableCount(std::string_view shown);

// Reads a field: leading blanks (character 32 only), at most one sign, then a decimal numeral or a
// hexadecimal one after "$", "x", "X", "0x" or "0X", running to the end of the text. Decimal
// values must fit 32 signed bits; hexadecimal ones 32 bits, read as two's complement, and a minus
// sign negates them modulo 2^32. Anything else gives nullopt.
std::optional<std::int32_t> parseInteger(std::string_view text);

// " D.DDDDDDDDDDDDDDE+XXXX": 15 significant digits, the 16th rounding half up, a full stop
// whatever the locale. d must be finite and at least 1.
std::string scientificText(double d);

}  // namespace calc
