#pragma once

#include <cstdint>

class QColor;

// Colours as the layout and the drawing code write them: 0x00BBGGRR, red in the low byte.
// A value with the top bit set names one of the system's colours; it is looked up in the
// application palette whenever it is used, so it follows the desktop's theme.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clAqua = 0xFFFF00;

inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clHighlight = 0x8000000D;
inline constexpr TColor clBtnFace = 0x8000000F;

// What a read outside a picture gives.
inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr bool isSystemColor(TColor c) { return (c & 0x80000000u) != 0; }

// The plain 0x00BBGGRR value of a colour, system colours resolved from the palette.
TColor ColorToRGB(TColor c);
QColor toQColor(TColor c);

// Text on a fixed background has a fixed colour: a desktop's dark theme gives light window text
// for its own dark background, which on white paper or the aqua heading would vanish. There the
// system colours take their classic values (window text black, highlight navy), whatever the
// palette.
TColor colorOnFixedGround(TColor c);

// Where the palette pairs two colours that were never meant to meet (its highlight on the button
// face: 3.2:1 in Qt's own light palette, 1.9:1 in some dark ones), the ink keeps its hue and moves
// just as far towards black or white as it takes to stand out from the ground at 4.5:1.
QColor legibleOn(const QColor& ink, const QColor& ground);
