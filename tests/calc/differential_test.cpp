#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "calc/calculator.h"
#include "result_printer.h"

// Random inputs against references that share no code with the calculator: exact wide integers
// for the arrangement counts, and for the combination counts the x87 unit itself, whose
// long double has the 64-bit significand that each step is rounded to before it is stored.
namespace {

using calc::Outcome;
using calc::Result;
using Int = std::int64_t;

class Inputs {
  public:
    Int between(Int low, Int high) { return std::uniform_int_distribution<Int>(low, high)(rng_); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // One of the spellings the fields accept for v >= 0, or now and then a negative one.
    std::string spell(Int v) {
        std::string sign = chance(5) ? "-" : chance(10) ? "+" : "";
        if (sign == "-" && v == 0) sign = "";
        std::string text(between(0, 1) * between(0, 3), ' ');
        text += sign;
        if (chance(30)) {
            static const char* const prefixes[] = {"$", "x", "X", "0x", "0X"};
            char digits[16];
            std::snprintf(digits, sizeof digits, chance(50) ? "%llx" : "%llX",
                          static_cast<unsigned long long>(v));
            text += prefixes[between(0, 4)];
            text += digits;
        } else {
            text += std::string(chance(10) ? between(1, 3) : 0, '0') + std::to_string(v);
        }
        return text;
    }

  private:
    std::mt19937_64 rng_{20090101};
};

struct Case {
    std::string kText, rText;
    Int k, r;  // negative when spelled with a minus sign
    int mode;
};

Case makeCase(Inputs& in, Int k, Int r, int mode) {
    Case c{in.spell(k), in.spell(r), k, r, mode};
    if (c.kText.find('-') != std::string::npos) c.k = -k;
    if (c.rText.find('-') != std::string::npos) c.r = -r;
    return c;
}

const Result kEmpty{Outcome::Show, {}};
const Result kTooBig{Outcome::Show, std::string(calc::kTooBig)};

using u128 = unsigned __int128;

std::string decimal(u128 v) { return std::to_string(static_cast<std::uint64_t>(v)); }

// Multiplies the factors in turn, refusing any product whose factors have more than 17 digits.
template <typename Factors>
Result exactProduct(u128 start, Int steps, Factors factor) {
    u128 p = start;
    for (Int i = 0; i < steps; ++i) {
        const Int f = factor(i);
        if (decimal(p).size() + std::to_string(f).size() > 17) return kTooBig;
        p *= f;
    }
    return {Outcome::Show, decimal(p)};
}

Result referenceArrangements(const Case& c) {
    if (c.k < 0 || c.r < 0) return kEmpty;
    if (c.mode == 1) {
        if (c.r > c.k) return kEmpty;
        return exactProduct(1, c.r, [&](Int i) { return c.k - c.r + 1 + i; });
    }
    return exactProduct(1, c.r, [&](Int) { return c.k; });
}

// Digits of the exact expansion, cut after the 16th and rounded half up at it.
std::string referenceText(double d) {
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.330e", d);
    std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 14);
    int exponent = std::atoi(std::strchr(exact, 'e') + 1);
    if (exact[16] >= '5') {
        int i = 14;
        for (; i >= 0 && digits[i] == '9'; --i) {
            digits[i] = '0';
        }
        if (i < 0) {
            digits = "100000000000000";
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, " %c.%sE+%04d", digits[0], digits.c_str() + 1, exponent);
    return text;
}

Result referenceCombinations(const Case& c) {
    if (c.k < 0 || c.r < 0 || (c.mode == 3 && c.r > c.k)) return kEmpty;
    const Int m = c.mode == 3 ? c.k - c.r : c.k - 1;
    double d = 1.0;
    for (Int i = 1; i <= std::min(m, c.r); ++i) {
        d = static_cast<double>(static_cast<long double>(d) * (std::max(m, c.r) + i));
        if (std::isinf(d)) return {Outcome::Overflow, {}};
        d = static_cast<double>(static_cast<long double>(d) / i);
    }
    return {Outcome::Show, referenceText(d)};
}

void expectSame(const Case& c, const Result& reference) {
    ASSERT_EQ(calc::recalculate(c.kText, c.rText, c.mode), reference)
        << "k \"" << c.kText << "\", r \"" << c.rText << "\", mode " << c.mode;
}

constexpr Int kLargest = 2147483647;

TEST(Differential, ArrangementsMatchExactIntegers) {
    Inputs in;
    for (int n = 0; n < 20000; ++n) {
        const int mode = static_cast<int>(in.between(1, 2));
        Case c;
        switch (n % 3) {
            case 0:
                c = makeCase(in, in.between(0, 40), in.between(0, 60), mode);
                break;
            case 1:
                c = makeCase(in, in.between(0, kLargest), in.between(0, 20), mode);
                break;
            // Mode 2 with a large r ends by the size check (k >= 2) and mode 1 with r > k.
            default:
                c = makeCase(in, in.between(2, 100), in.between(0, kLargest), mode);
                break;
        }
        expectSame(c, referenceArrangements(c));
        if (HasFatalFailure()) return;
    }
}

TEST(Differential, CombinationsMatchExtendedPrecision) {
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "the reference needs a long double with a 64-bit significand";
    Inputs in;
    for (int n = 0; n < 20000; ++n) {
        const int mode = static_cast<int>(in.between(3, 4));
        Case c;
        switch (n % 5) {
            case 0: {
                const Int k = in.between(0, 1100);
                c = makeCase(in, k, in.between(0, k + 10), mode);
                break;
            }
            case 1: {  // around the overflow edge: C(1020, 510) and C(1021, 510)
                const Int top = in.between(1000, 1045);
                const Int r = top / 2 + in.between(-12, 12);
                c = makeCase(in, mode == 3 ? top : top + 1 - r, r, mode);
                break;
            }
            case 2:
                c = makeCase(in, in.between(0, kLargest), in.between(0, 40), mode);
                break;
            case 3:
                c = makeCase(in, in.between(0, 40), in.between(0, kLargest), mode);
                break;
            default:
                c = makeCase(in, in.between(0, kLargest), in.between(0, kLargest), mode);
        }
        expectSame(c, referenceCombinations(c));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
