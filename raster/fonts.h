#pragma once

#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// The faces named by the layout and the pages are those of another desktop. This table maps
// each onto an installed face, with the stretch and spacing that make its widths match.

// Sizes are points at the layout's 96 pixels per inch, rounded to whole pixels.
constexpr int pointsToPixels(int points) { return (points * 96 + 36) / 72; }

// Throws std::invalid_argument for a face not in kFaceNames (raster/faces.h).
QFont substituteFont(std::string_view face, int pixelSize, bool antialias);

// Some faces draw other glyphs for the same character codes ("Symbol").
QString substituteText(std::string_view face, const QString& text);

// A tiny face of our own: an outline face scaled to a few pixels without anti-aliasing loses its
// shapes (an "r" turns into a comma). Each glyph is a few strokes one logical pixel wide on a grid
// of logical pixels, so that it reads as the same letter at every screen scale and is drawn
// there at device resolution. The table holds only the characters that the pages set this small
// (and the pages' tilde mark); a text with any other character falls to the outline face.
struct StrokeGlyph {
    char16_t ch;
    int advance;
    // Polylines separated by blanks, their points by '-', each point a column and a row digit
    // (hexadecimal) from the top left of the glyph's rows: "10-15" is a stem down column 1,
    // "25" a dot.
    std::string_view strokes;
};

struct StrokeFace {
    std::span<const StrokeGlyph> glyphs;
    int leading;  // blank rows of the cell above the glyphs' first row
    int rows;

    int height() const { return leading + rows; }
    const StrokeGlyph* glyph(QChar c) const;
    // Whether every character of the text has a glyph.
    bool covers(const QString& text) const;
};

// Where TextOut sets a text, as raster faces do: every character has a cell of whole pixels,
// without kerning, and the text blanks those cells on a solid brush.
struct TextLayout {
    QList<int> cells;  // each cell's left edge from the text's start and, last, the text's end
    int height;        // of every cell, from the text's top
    int ascent;        // the base line, from the text's top
    // The face of our own whose cells these are, or null for the outline face's cells (where
    // single glyphs of our own may still stand for the outline face's).
    const StrokeFace* strokes;

    int width() const { return cells.back(); }
};

// The glyphs of our own that stand for the face's at that size, or null.
const StrokeFace* strokeFace(std::string_view face, int pixelSize);

// text is the substituted text (substituteText).
TextLayout layoutText(std::string_view face, int pixelSize, const QString& text);

// One character of an outline face as drawn into its cell at a screen scale, in device pixels:
// coverage from (left, top) of the cell's top left corner. A glyph wider than its cell is narrowed
// to fit it, so that no ink reaches into a neighbour's cell; at a finer scale its ink box at
// scale 1 is s times as large and stands where s times its place puts it, to a fraction of a
// device pixel.
struct GlyphMask {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> coverage;  // row by row; 255 is full ink
};

// One glyph of our own drawn into its cell at a fractional screen scale, in device pixels from the
// device pixel where the cell starts: each stroke a logical pixel wide and as long as its grid
// pixels, s times as large, placed to a fraction of a device pixel with smooth edges, so that a
// glyph has one weight wherever it stands. (At a whole scale the strokes step through whole
// device pixels and need no mask.) leading and height are the face's, in logical pixels; phase as
// for glyphMask below.
const GlyphMask& strokeMask(const StrokeGlyph& glyph, int leading, int height, double scale,
                            QPointF phase);

// Each stroke of a glyph of our own, from one grid point to another (a dot to itself).
void forEachStroke(const StrokeGlyph& glyph,
                   const std::function<void(QPoint from, QPoint to)>& stroke);

// Cached: the pages draw the same few characters again and again. The cell is cellWidth logical
// pixels wide; its top left corner lies phase device pixels before the device pixel where the
// cell starts (none at a whole scale).
const GlyphMask& glyphMask(std::string_view face, int pixelSize, bool antialias, double scale,
                           QChar c, int cellWidth, QPointF phase);
