#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "calc/extended.h"

namespace {

enum class Op { Multiply, Divide };

std::optional<double> apply(Op op, double d, std::uint32_t f) {
    return op == Op::Multiply ? calc::extendedMultiply(d, f)
                              : std::optional<double>(calc::extendedDivide(d, f));
}

struct Step {
    const char* label;
    Op op;
    double d;
    std::uint32_t f;
    std::optional<double> stored;
};

void PrintTo(const Step& s, std::ostream* os) { *os << s.label; }

class Extended : public testing::TestWithParam<Step> {};

TEST_P(Extended, RoundsTwiceAndStores) {
    const Step& s = GetParam();
    EXPECT_EQ(apply(s.op, s.d, s.f), s.stored);
}

const double kTwo53 = 9007199254740992.0;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculator, Extended, testing::Values(
    // Rounded once, these two would give 2^64 + 2^53 - 4096 and 19266399205890887680.
    Step{"TwiceRoundedUp",     Op::Multiply, kTwo53 - 1,             2049,       std::ldexp(1.0, 64) + kTwo53},
    Step{"TwiceRoundedDown",   Op::Multiply, 9007199254740947.0,     2139,       19266399205890883584.0},
    // The 64-bit quotient is a tie only until the remainder of the division is counted.
    Step{"RemainderBreaksTie", Op::Divide,   4503617138699521.0,     2248615935, std::ldexp(8602130770019443.0, -32)},
    // 2^84 - 107899: sixty-four 1s, then more than half a unit.
    Step{"CarriesToAPower",    Op::Multiply, 9007193890229371.0,     2147484927, std::ldexp(1.0, 84)},
    Step{"LargestStays",       Op::Multiply, DBL_MAX,                1,          DBL_MAX},
    Step{"DividedBack",        Op::Divide,   DBL_MAX,                1,          DBL_MAX},
    // Exactly DBL_MAX plus a quarter of its last unit, then plus half of it, a tie that goes up.
    Step{"AboveLargestFits",   Op::Multiply, std::ldexp(7205759403792793.0, 969), 5, DBL_MAX},
    Step{"MidpointOverflows",  Op::Multiply, std::ldexp(6004799503160661.0, 970), 3, std::nullopt},
    Step{"DoubledOverflows",   Op::Multiply, DBL_MAX,                2,          std::nullopt}),
    [](const testing::TestParamInfo<Step>& info) { return std::string(info.param.label); });
// clang-format on

// Against the x87 unit: its long double product or quotient, stored into a double.
std::optional<double> x87(Op op, double d, std::uint32_t f) {
    const long double exact =
        op == Op::Multiply ? static_cast<long double>(d) * f : static_cast<long double>(d) / f;
    const double stored = static_cast<double>(exact);
    if (std::isinf(stored)) return std::nullopt;
    return stored;
}

TEST(Extended, MatchesTheX87Unit) {
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "the reference needs a long double with a 64-bit significand";
    std::mt19937_64 rng(1020510);
    auto between = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(rng);
    };
    for (int n = 0; n < 200000; ++n) {
        const double d = std::ldexp(static_cast<double>(between(1ull << 52, (1ull << 53) - 1)),
                                    static_cast<int>(between(0, 1023)) - 52);
        std::uint32_t f = static_cast<std::uint32_t>(between(1, n % 2 ? 0xFFFFFFFF : 1100));
        if (n % 4 == 0) {  // straddling the largest double
            f = static_cast<std::uint32_t>(std::clamp(DBL_MAX / d, 1.0, 4294967295.0));
            f += f < 0xFFFFFFFF && between(0, 1);
        }
        const Op op = n % 3 ? Op::Multiply : Op::Divide;
        ASSERT_EQ(apply(op, d, f), x87(op, d, f))
            << (op == Op::Multiply ? "product" : "quotient") << " of " << std::hexfloat << d
            << " and " << std::dec << f;
    }
}

}  // namespace
