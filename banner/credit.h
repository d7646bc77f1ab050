#pragma once

#include <span>
#include <string>
#include <string_view>

#include "raster/canvas.h"

// The author credit's pure parts: reading the date text that arms it, and painting the portrait.
// Where the date text comes from, the mouse handling and the captions are left to the window.
namespace banner {

// Credit state, Button4's Tag.
inline constexpr int kCreditNotArmed = 0;
inline constexpr int kCreditArmed = 8;
inline constexpr int kCreditShown = 9;

// The number that characters 9 and 10 (counted from 1, in UTF-8 text) of a short date text read as.
int readDateValue(std::string_view shortDateText);

// Arms the credit when the date text reads 10 or more, unless it has been shown already. A tick
// checks a hundred times a second a text that changes once a day at most, so the text is read
// again only when it differs from the last one.
class DateCheck {
  public:
    void operator()(int& creditState, std::string_view shortDateText);

  private:
    std::string text_;
    int value_ = 0;
    bool read_ = false;
};

// Paints the portrait at (n, r) of area for pair n of row r: a blue pass over blueRows, then a
// green pass over greenRows that adds to what it reads back. Each row holds pairs of hexadecimal
// digits. Pixels outside area are skipped.
void paintPortrait(TCanvas& area, std::span<const std::string_view> blueRows,
                   std::span<const std::string_view> greenRows);

// The same with the program's own portrait.
void paintPortrait(TCanvas& area);

}  // namespace banner
