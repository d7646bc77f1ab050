#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <array>
#include <span>
#include <string_view>

// The faces named by the layout and the pages are those of another desktop. This table maps
// each onto an installed face, with the stretch and spacing that make its widths match.

// Sizes are points at the layout's 96 pixels per inch, rounded to whole pixels.
constexpr int pointsToPixels(int points) { return (points * 96 + 36) / 72; }

// Throws std::invalid_argument for a face not in kFaceNames (canvas.h).
QFont substituteFont(std::string_view face, int pixelSize, bool antialias);

// Where TextOut sets each character of a text in that face, as raster faces do: every character
// has a cell of whole pixels, without kerning. Holds the left edge of each cell from the text's
// start and, last, the text's end.
QList<int> textCells(std::string_view face, int pixelSize, const QString& text);

// Some faces draw other glyphs for the same character codes ("Symbol").
QString substituteText(std::string_view face, const QString& text);

// A tiny face drawn pixel by pixel from a table of its own: an outline face scaled to a few
// pixels without anti-aliasing loses its shapes (an "r" turns into a comma). The table holds only
// the characters that the pages set this small (and the pages' tilde mark); a text with any other
// character falls to the outline face.
struct PixelGlyph {
    static constexpr int kRows = 7;
    char16_t ch;
    int advance;
    std::array<std::string_view, kRows> rows;  // '#' is ink, from the top of the cell
};

struct PixelFace {
    std::span<const PixelGlyph> glyphs;

    int height() const { return PixelGlyph::kRows; }
    const PixelGlyph* glyph(QChar c) const;
    // Whether every character of the text has a glyph.
    bool covers(const QString& text) const;
};

// The pixel face that may stand for the face at that size, or null.
const PixelFace* pixelFace(std::string_view face, int pixelSize);
