#pragma once

#include <cstdint>
#include <optional>

// The two floating-point steps of the combination counts, computed as an 80-bit x87 unit computes
// them and then stores them into a double, but in integer arithmetic so that every machine gives
// the same digits. Both take d >= 1 and f >= 1.
namespace calc {

// nullopt when the stored product would exceed the largest finite double.
std::optional<double> extendedMultiply(double d, std::uint32_t f);
// A quotient is never above d, so it always fits.
double extendedDivide(double d, std::uint32_t f);

}  // namespace calc
