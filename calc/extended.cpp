#include "calc/extended.h"

#include <bit>

namespace calc {
namespace {

using u128 = unsigned __int128;

constexpr int kExponentBias = 1023;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;

// The x87 unit's value: a 64-bit significand with its top bit set, times 2^exp.
struct Extended {
    std::uint64_t sig;
    int exp;
};

int bitWidth(u128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(v));
}

// sig * 2^exp, or just above it when `sticky` says a nonzero remainder lies below sig's last
// bit, rounded to 64 bits, to nearest, ties to even. A sticky sig holds more than 64 bits.
Extended toExtended(u128 sig, int exp, bool sticky) {
    const int drop = bitWidth(sig) - 64;
    if (drop <= 0) return {static_cast<std::uint64_t>(sig) << -drop, exp + drop};
    const u128 half = u128{1} << (drop - 1);
    const u128 rest = sig & ((half << 1) - 1);
    Extended x{static_cast<std::uint64_t>(sig >> drop), exp + drop};
    if (rest > half || (rest == half && (sticky || (x.sig & 1) != 0))) {
        if (++x.sig == 0) x = {std::uint64_t{1} << 63, x.exp + 1};  // carried out to 2^64
    }
    return x;
}

// A double is held by the x87 unit with a 64-bit significand and an exponent range far beyond a
// double's, so a product or quotient is first rounded to 64 bits and only the store rounds it
// again, to 53. Rounding twice is not rounding once. Take d = 2^53 - 1 and f = 2049: the exact
// product 2^64 + 2^53 - 2049 lies just below the midpoint 2^64 + 2^53 - 2048 of the doubles
// 2^64 + 2^53 - 4096 and 2^64 + 2^53, so one rounding gives the lower. At 64 bits it is a tie
// between neighbours 2 apart and goes to the even one, the midpoint itself; storing that is a tie
// again, and it goes to the even double, the upper.
std::optional<double> store(Extended x) {
    constexpr std::uint64_t half = 1 << 10;  // a double has 11 bits fewer
    std::uint64_t sig = x.sig >> 11;
    int exp = x.exp + 11;
    const std::uint64_t rest = x.sig & (2 * half - 1);
    if (rest > half || (rest == half && (sig & 1) != 0)) {
        if (++sig >> 53 != 0) {  // carried out to 2^53
            sig >>= 1;
            ++exp;
        }
    }
    const int biased = exp + 52 + kExponentBias;
    if (biased > 2 * kExponentBias) return std::nullopt;  // past the largest finite double
    return std::bit_cast<double>(static_cast<std::uint64_t>(biased) << 52 | (sig & kFractionMask));
}

// d = sig * 2^exp with a 53-bit sig; d is normal (it is at least 1).
std::uint64_t significand(double d, int& exp) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    exp = static_cast<int>(bits >> 52) - kExponentBias - 52;
    return (bits & kFractionMask) | (kFractionMask + 1);
}

}  // namespace

std::optional<double> extendedMultiply(double d, std::uint32_t f) {
    int exp = 0;
    const u128 product = u128{significand(d, exp)} * f;
    return store(toExtended(product, exp, false));
}

double extendedDivide(double d, std::uint32_t f) {
    // 64 more bits before dividing leave a quotient of at least 85 bits, ample for both roundings.
    int exp = 0;
    const u128 numerator = u128{significand(d, exp)} << 64;
    return *store(toExtended(numerator / f, exp - 64, numerator % f != 0));
}

}  // namespace calc
