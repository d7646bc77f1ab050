#pragma once

#include <array>
#include <string_view>

// The author's portrait, 51 x 75 pixels: one row a string of 51 pairs of upper-case hexadecimal
// digits, the blue of each pixel in the first set and its green in the second.
namespace banner {
inline constexpr int kPortraitWidth = 51;
inline constexpr int kPortraitHeight = 75;
extern const std::array<std::string_view, kPortraitHeight> portraitBlue;
extern const std::array<std::string_view, kPortraitHeight> portraitGreen;
}  // namespace banner
