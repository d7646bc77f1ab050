#include "calc/calculator.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "calc/extended.h"

namespace calc {
namespace {

int decimalDigits(std::uint64_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

std::string decimalText(std::uint64_t v) {
    char buf[20];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

// A field's number, or why it gives none.
struct FieldReading {
    enum Problem { None, Empty, NotNumber, OutOfRange };
    std::optional<std::int32_t> value;
    Problem problem = None;
};

constexpr FieldReading kOutOfRange{std::nullopt, FieldReading::OutOfRange};
FieldReading number(std::int32_t v) { return {v, FieldReading::None}; }

FieldReading readField(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {std::nullopt, FieldReading::Empty};
    text.remove_prefix(start);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    int base = 10;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // Unsigned from_chars takes digits only (no blank, sign or prefix, so "+-1" and "$$1" fail)
    // and at least one, so a lone sign or prefix fails too.
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, magnitude, base);
    if (ec == std::errc::result_out_of_range && ptr == end) return kOutOfRange;
    if (ec != std::errc{} || ptr != end) return {std::nullopt, FieldReading::NotNumber};
    if (base == 16) {
        if (magnitude > 0xFFFFFFFF) return kOutOfRange;
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return number(static_cast<std::int32_t>(negative ? 0u - bits : bits));
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return kOutOfRange;
    return number(static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                                     : static_cast<std::int64_t>(magnitude)));
}

// What a recalculation found, before it becomes the field's text or the spoken words.
struct Count {
    enum Kind { NoTopic, NoInput, RAboveK, Integer, Real, TooBig, Overflow };
    Kind kind;
    std::uint64_t integer = 0;  // Integer; Real when `exact`
    double real = 0;            // Real
    bool exact = false;         // Real: the double is the true count, `integer`
};

// The running product of the arrangement counts. Before each multiplication the digits of the
// product and of the factor may add up to 17 at most, which keeps the product below 10^17.
class Product {
  public:
    explicit Product(std::uint64_t start) : value_(start) {}
    bool multiply(std::uint64_t f) {
        if (decimalDigits(value_) + decimalDigits(f) > 17) return false;
        value_ *= f;
        return true;
    }
    Count result() const { return {Count::Integer, value_}; }

  private:
    std::uint64_t value_;
};

Count arrangements(std::int64_t k, std::int64_t r) {
    Product p(1);
    for (std::int64_t f = k - r + 1; f <= k; ++f) {
        if (!p.multiply(f)) return {Count::TooBig};
    }
    return p.result();
}

Count arrangementsWithRepetition(std::int64_t k, std::int64_t r) {
    // 0 and 1 never grow and never trip the size check, so r (up to two billion) needs no steps.
    // There is one arrangement of nothing, the empty one: 0^0 is 1.
    if (k <= 1) return {Count::Integer, r == 0 ? 1 : static_cast<std::uint64_t>(k)};
    Product p(1);
    for (std::int64_t i = 0; i < r; ++i) {
        if (!p.multiply(k)) return {Count::TooBig};
    }
    return p.result();
}

// C(M + n, n) built up as C(M + i, i) = C(M + i - 1, i - 1) * (M + i) / i; the multiplication
// comes first, so its product must fit a double as well. Beside it the true C(M + i, i) is kept
// in integers while it stays below 2^64 (it never falls again), so that the count is known to be
// exact when the double ends equal to it, whatever the roundings on the way.
Count binomial(std::int64_t m, std::int64_t r) {
    using u128 = unsigned __int128;
    const std::int64_t n = std::min(m, r);
    const std::int64_t big = std::max(m, r);
    double d = 1.0;
    u128 exact = 1;
    for (std::int64_t i = 1; i <= n; ++i) {
        const auto f = static_cast<std::uint32_t>(big + i);
        const auto product = extendedMultiply(d, f);
        if (!product) return {Count::Overflow};
        d = extendedDivide(*product, static_cast<std::uint32_t>(i));
        if (exact >> 64 == 0) exact = exact * f / static_cast<std::uint64_t>(i);
    }
    const bool fits = exact >> 64 == 0 && d < 0x1p64;
    const auto integer = static_cast<std::uint64_t>(exact);
    return {Count::Real, integer, d,
            fits && d == static_cast<double>(integer) && static_cast<std::uint64_t>(d) == integer};
}

Count count(const FieldReading& k, const FieldReading& r, int mode) {
    if (mode < 1 || mode > 4) return {Count::NoTopic};
    if (!k.value || !r.value || *k.value < 0 || *r.value < 0) return {Count::NoInput};
    const std::int64_t kv = *k.value, rv = *r.value;
    switch (mode) {
        case 1:
            return rv <= kv ? arrangements(kv, rv) : Count{Count::RAboveK};
        case 2:
            return arrangementsWithRepetition(kv, rv);
        case 3:
            return rv <= kv ? binomial(kv - rv, rv) : Count{Count::RAboveK};
        default:
            return binomial(kv - 1, rv);
    }
}

// Why a field gives no number, with the letter said as it is read aloud in Russian.
std::string fieldProblem(const FieldReading& field, std::string_view letter) {
    const std::string name(letter);
    if (field.value) return *field.value < 0 ? name + " меньше нуля" : std::string();
    switch (field.problem) {
        case FieldReading::Empty:
            return "поле " + name + " пусто";
        case FieldReading::OutOfRange:
            return name + " слишком велико";
        default:
            return name + " не число";
    }
}

// The significant digits of a double of 1 or more, exactly, and its power of ten. Such a double
// has at most 309 significant digits (an integer below 2^1024, or fewer than 17 integer digits
// and 52 fractional ones), so 308 after the first are its whole expansion.
struct Expansion {
    std::string digits;
    int power;
};

Expansion expansion(double d) {
    constexpr int kExact = 308;
    char buf[kExact + 8];  // "D." digits "e+XXX"
    const char* end =
        std::to_chars(buf, std::end(buf), d, std::chars_format::scientific, kExact).ptr;
    Expansion e{std::string(1, buf[0]) + std::string(buf + 2, kExact), 0};
    std::from_chars(buf + kExact + 4, end, e.power);
    return e;
}

// 1 to 999 in words, as a feminine noun wants them ("одна тысячная", "две целых"), which a
// voice says wrongly from digits ("один тысячная").
std::string feminineWords(int n) {
    static constexpr const char* kHundreds[] = {"",          "сто",      "двести",   "триста",
                                                "четыреста", "пятьсот",  "шестьсот", "семьсот",
                                                "восемьсот", "девятьсот"};
    static constexpr const char* kTens[] = {
        "",          "",           "двадцать",  "тридцать",    "сорок",
        "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
    static constexpr const char* kBelowTwenty[] = {
        "",           "одна",        "две",        "три",          "четыре",
        "пять",       "шесть",       "семь",       "восемь",       "девять",
        "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
        "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
    std::string words;
    const auto add = [&words](const char* w) {
        if (*w == 0) return;
        if (!words.empty()) words += ' ';
        words += w;
    };
    add(kHundreds[n / 100]);
    if (n % 100 < 20) {
        add(kBelowTwenty[n % 100]);
    } else {
        add(kTens[n % 100 / 10]);
        add(kBelowTwenty[n % 10]);
    }
    return words;
}

// A voice reads a count below 10^12 as one number in words; a longer one it reads as groups of
// digits that no listener keeps. The exact digits stay in the field.
constexpr std::uint64_t kSaidWhole = 1'000'000'000'000;

// A count said to four significant digits and its power of ten, rounded half up, "примерно"
// where that dropped a digit: 2.70288240945437E+299 is "примерно две целых семьсот три тысячных
// на десять в степени 299". `digits` are the count's significant digits, exactly.
std::string roughly(std::string_view digits, int power) {
    int kept = 0;
    for (std::size_t i = 0; i < 4; ++i)
        kept = kept * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    const bool rounded =
        digits.size() > 4 && digits.substr(4).find_first_not_of('0') != std::string_view::npos;
    if (digits.size() > 4 && digits[4] >= '5' && ++kept == 10000) {
        kept = 1000;
        ++power;
    }
    const int whole = kept / 1000;
    int fraction = kept % 1000, places = 3;
    for (; places > 0 && fraction % 10 == 0; --places)
        fraction /= 10;
    std::string said = rounded ? "примерно " : "";
    if (places == 0) {
        said += std::to_string(whole);
    } else {
        static constexpr const char* kPlaces[] = {"", "десят", "сот", "тысячн"};
        const bool one = fraction % 10 == 1 && fraction % 100 != 11;
        said += feminineWords(whole) + (whole == 1 ? " целая " : " целых ") +
                feminineWords(fraction) + " " + kPlaces[places] + (one ? "ая" : "ых");
    }
    return said + " на десять в степени " + std::to_string(power);
}

// The count as said: whole while a voice reads it as one number, else roughly.
std::string saidCount(const Count& c) {
    const bool known = c.kind == Count::Integer || c.exact;
    if (known && c.integer < kSaidWhole) return decimalText(c.integer);
    if (known) {
        const std::string digits = decimalText(c.integer);
        return roughly(digits, static_cast<int>(digits.size()) - 1);
    }
    const auto [digits, power] = expansion(c.real);
    return roughly(digits, power);
}

}  // namespace

Result recalculate(std::string_view kText, std::string_view rText, int mode) {
    const Count c = count(readField(kText), readField(rText), mode);
    switch (c.kind) {
        case Count::NoTopic:
            return {Outcome::Keep, {}};
        case Count::NoInput:
        case Count::RAboveK:
            // Inputs that give no count empty the field, so it never shows a count for others.
            return {Outcome::Show, {}};
        case Count::Integer:
            return {Outcome::Show, decimalText(c.integer)};
        case Count::Real:
            return {Outcome::Show, scientificText(c.real)};
        case Count::TooBig:
            return {Outcome::Show, std::string(kTooBig)};
        case Count::Overflow:
            break;
    }
    return {Outcome::Overflow, {}};
}

std::string spokenResult(std::string_view kText, std::string_view rText, int mode) {
    const FieldReading k = readField(kText), r = readField(rText);
    const Count c = count(k, r, mode);
    const std::string none = "Нет результата, ";
    switch (c.kind) {
        case Count::NoTopic:
            return none + "тема не выбрана";
        case Count::NoInput: {
            std::string why = fieldProblem(k, "ка");
            const std::string rWhy = fieldProblem(r, "эр");
            if (!why.empty() && !rWhy.empty()) why += ", ";
            return none + why + rWhy;
        }
        case Count::RAboveK:
            return none + "эр больше ка";
        case Count::Integer:
        case Count::Real:
            return "Результат равен " + saidCount(c);
        case Count::TooBig:
            return std::string(kTooBig);
        case Count::Overflow:
            break;
    }
    return none + "слишком большое число";
}

std::string readableCount(std::string_view shown) {
    const auto isDigits = [shown](std::size_t from, std::size_t to) {
        return std::all_of(shown.begin() + from, shown.begin() + to,
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    // " D.DDDDDDDDDDDDDDE+XXXX", as scientificText writes it.
    if (shown.size() != 23 || shown[0] != ' ' || shown[2] != '.' || shown.substr(17, 2) != "E+" ||
        !isDigits(1, 2) || !isDigits(3, 17) || !isDigits(19, 23))
        return std::string(shown);
    const std::string digits = std::string(shown.substr(1, 1)) + std::string(shown.substr(3, 14));
    int power = 0;
    std::from_chars(shown.data() + 19, shown.data() + 23, power);
    const std::size_t whole = power < 12 ? power + 1 : 1;
    std::string fraction = digits.substr(whole);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = digits.substr(0, whole) + (fraction.empty() ? "" : "," + fraction);
    return power < 12 ? text : text + " × 10 в степени " + std::to_string(power);
}

std::optional<std::int32_t> parseInteger(std::string_view text) { return readField(text).value; }

std::string scientificText(double d) {
    const auto [expanded, power] = expansion(d);
    std::uint64_t digits = 0;
    for (int i = 0; i < 15; ++i) {
        digits = digits * 10 + (expanded[i] - '0');
    }
    int exponent = power;
    // Nothing is rounded before the 16th digit is looked at.
    if (expanded[15] >= '5' && ++digits == 1'000'000'000'000'000) {
        digits /= 10;
        ++exponent;
    }
    std::string text = " DDDDDDDDDDDDDDDE+0000";
    std::to_chars(text.data() + 1, text.data() + 16, digits);
    text.insert(2, 1, '.');
    for (int i = 22; exponent > 0; --i, exponent /= 10) {
        text[i] = static_cast<char>('0' + exponent % 10);
    }
    return text;
}

}  // namespace calc
