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

std::string decimalText(std::int64_t v) {
    char buf[20];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

// The running product of the arrangement counts. Before each multiplication the digits of the
// product and of the factor may add up to 17 at most, which keeps the product below 10^17.
class Product {
  public:
    explicit Product(std::int64_t start) : value_(start) {}
    bool multiply(std::int64_t f) {
        if (decimalDigits(value_) + decimalDigits(f) > 17) return false;
        value_ *= f;
        return true;
    }
    Result result() const { return {Outcome::Show, decimalText(value_)}; }

  private:
    std::int64_t value_;
};

const Result kTooBigResult{Outcome::Show, std::string(kTooBig)};

Result arrangements(std::int64_t k, std::int64_t r) {
    Product p(1);
    for (std::int64_t f = k - r + 1; f <= k; ++f) {
        if (!p.multiply(f)) return kTooBigResult;
    }
    return p.result();
}

Result arrangementsWithRepetition(std::int64_t k, std::int64_t r) {
    // 0 and 1 never grow and never trip the size check, so r (up to two billion) needs no steps.
    if (k <= 1) return {Outcome::Show, decimalText(k)};
    Product p(1);
    for (std::int64_t i = 0; i < r; ++i) {
        if (!p.multiply(k)) return kTooBigResult;
    }
    return p.result();
}

// C(M + n, n) built up as C(M + i, i) = C(M + i - 1, i - 1) * (M + i) / i; the multiplication
// comes first, so its product must fit a double as well.
Result binomial(std::int64_t m, std::int64_t r) {
    const std::int64_t n = std::min(m, r);
    const std::int64_t big = std::max(m, r);
    double d = 1.0;
    for (std::int64_t i = 1; i <= n; ++i) {
        const auto product = extendedMultiply(d, static_cast<std::uint32_t>(big + i));
        if (!product) return {Outcome::Overflow, {}};
        d = extendedDivide(*product, static_cast<std::uint32_t>(i));
    }
    return {Outcome::Show, scientificText(d)};
}

}  // namespace

Result recalculate(std::string_view kText, std::string_view rText, int mode) {
    const auto k = parseInteger(kText);
    const auto r = parseInteger(rText);
    const bool usable = k && r && *k >= 0 && *r >= 0;
    // Inputs that give no count empty the field, so it never shows a count for other inputs.
    const Result none{Outcome::Show, {}};
    switch (mode) {
        case 1:
            return usable && *r <= *k ? arrangements(*k, *r) : none;
        case 2:
            return usable ? arrangementsWithRepetition(*k, *r) : none;
        case 3:
            return usable && *r <= *k ? binomial(std::int64_t{*k} - *r, *r) : none;
        case 4:
            return usable ? binomial(std::int64_t{*k} - 1, *r) : none;
        default:  // no topic chosen yet
            return {Outcome::Keep, {}};
    }
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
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
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFF) return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

std::string scientificText(double d) {
    // A double of 1 or more has at most 309 significant digits (an integer below 2^1024, or fewer
    // than 17 integer digits and 52 fractional ones), so 308 after the point are its exact
    // expansion and nothing is rounded before the 16th digit is looked at.
    constexpr int kExact = 308;
    char buf[kExact + 8];  // "D." digits "e+XXX"
    const char* end =
        std::to_chars(buf, std::end(buf), d, std::chars_format::scientific, kExact).ptr;
    std::uint64_t digits = buf[0] - '0';
    for (int i = 2; i <= 15; ++i) {
        digits = digits * 10 + (buf[i] - '0');
    }
    int exponent = 0;
    std::from_chars(buf + kExact + 4, end, exponent);
    if (buf[16] >= '5' && ++digits == 1'000'000'000'000'000) {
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
