#include "fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "canvas.h"

namespace {

// A correction of one character's cell, in pixels, against the outline face's own width.
struct CellWidth {
    char16_t ch;
    int delta;
};

// "MS Sans Serif" at 13 px on Liberation Sans at 105%: the original raster face's cells differ
// from the outline face's widths letter by letter, by a pixel or two either way. Fitted to where
// the pages' letter indices, primes and marks say each letter before a gap ends: no single stretch
// or spacing puts all of them in their gaps (row 6 of the arrangements page needs 108%, the
// formulas with many blanks nearer 100%, with blanks of 3 pixels rather than 4).
// clang-format off
constexpr CellWidth msSansSerif13[] = {
    {u' ', -1}, {u'е', -1}, {u'ж', +1}, {u'й', +1}, {u'к', +1}, {u'с', +1}, {u'т', +1},
    {u'ф', +1}, {u'ь', +1}, {u'ю', +1}, {u'я', +1}, {u'А', +1}, {u'Д', +1}, {u'И', -1},
    {u'Л', +1}, {u'М', +1}, {u'П', -1}, {u'Ч', -1}, {u'A', +1}, {u'a', +1}, {u'c', +1},
    {u'i', +1}, {u'k', +1}, {u'p', +2}, {u's', +2}, {u'6', +1}, {u'9', +1}, {u'(', -2},
    {u')', -1}, {u'+', +1}, {u',', -2}, {u'-', +1}, {u'=', -2}, {u'{', -2}, {u'≤', +1},
};
// clang-format on

// "Kartika" at 16 px: the long lower indices of the last formula ("k+r-1") fit their 8 blanks
// only with its two signs a pixel narrower.
constexpr CellWidth kartika16[] = {{u'+', -1}, {u'-', -1}};

struct Substitute {
    std::string_view face;
    const char* family;
    int stretch;  // percent of the face's own width
    QFont::Weight weight;
    int fittedPixelSize = 0;  // where the cell corrections apply
    std::span<const CellWidth> cells = {};
};

// "MS Sans Serif": an Arial-like sans, widened to the raster face's 7 pixels a character at 13 px.
// "Verdana": DejaVu Sans shares its design; at 98% the example lines of the last page end their
// letters before the numeric indices. "System": a bold sans, used for titles only. "Kartika": the
// numeric indices must fit two or three blanks ("{s  ,s  }", "a   )=32"), so a condensed sans.
// "Symbol": any face with the element-of sign. "Terminal" is drawn from its own table below; the
// outline face serves only sizes above it.
constexpr std::array substitutes{
    Substitute{"MS Sans Serif", "Liberation Sans", 105, QFont::Normal, 13, msSansSerif13},
    Substitute{"Verdana", "DejaVu Sans", 98, QFont::Normal},
    Substitute{"System", "Liberation Sans", 100, QFont::Bold},
    Substitute{"Terminal", "DejaVu Sans Mono", 100, QFont::Normal},
    Substitute{"Kartika", "Liberation Sans", 76, QFont::Normal, 16, kartika16},
    Substitute{"Symbol", "DejaVu Sans", 100, QFont::Normal},
};

static_assert(std::size(substitutes) == std::size(kFaceNames));

const Substitute& lookup(std::string_view face) {
    for (const Substitute& s : substitutes)
        if (s.face == face) return s;
    throw std::invalid_argument("unknown font face: " + std::string(face));
}

int cellDelta(const Substitute& s, int pixelSize, QChar c) {
    if (pixelSize != s.fittedPixelSize) return 0;
    for (const CellWidth& cell : s.cells)
        if (cell.ch == c.unicode()) return cell.delta;
    return 0;
}

// The smallest raster size of "Terminal", which serves every smaller request: 5 pixels a
// character (the fraction bars of the pages are as long as their denominators at that pitch),
// 6 rows for a letter with an ascender and one below the base line for the parentheses.
// The prime is narrow so that an index written after it stays over the one beneath.
// clang-format off
constexpr PixelGlyph terminalGlyphs[] = {
    {u'k', 5, {".#...",
               ".#...",
               ".#.#.",
               ".##..",
               ".#.#.",
               ".#.#.",
               "....."}},
    {u'r', 5, {".....",
               ".....",
               ".#.#.",
               ".##..",
               ".#...",
               ".#...",
               "....."}},
    {u'!', 5, {"..#..",
               "..#..",
               "..#..",
               "..#..",
               ".....",
               "..#..",
               "....."}},
    {u'(', 5, {"...#.",
               "..#..",
               "..#..",
               "..#..",
               "..#..",
               "..#..",
               "...#."}},
    {u')', 5, {".#...",
               "..#..",
               "..#..",
               "..#..",
               "..#..",
               "..#..",
               ".#..."}},
    {u'-', 5, {".....",
               ".....",
               ".....",
               ".###.",
               ".....",
               ".....",
               "....."}},
    {u'+', 5, {".....",
               ".....",
               "..#..",
               ".###.",
               "..#..",
               ".....",
               "....."}},
    {u'1', 5, {"..#..",
               ".##..",
               "..#..",
               "..#..",
               "..#..",
               ".###.",
               "....."}},
    {u'\'', 2, {".#",
                ".#",
                "..",
                "..",
                "..",
                "..",
                ".."}},
};
// clang-format on

constexpr PixelFace terminal{terminalGlyphs};

// The pages set "~" one pixel above a line as a mark over a letter. The raster face drew it high
// in its cell; outline faces put it at mid-height, through the letter beneath.
// clang-format off
constexpr PixelGlyph tildeGlyph[] = {
    {u'~', 8, {".......",
               ".......",
               ".......",
               ".##...#",
               "#..###.",
               ".......",
               "......."}},
};
// clang-format on

constexpr PixelFace marks{tildeGlyph};

}  // namespace

QFont substituteFont(std::string_view face, int pixelSize, bool antialias) {
    const Substitute& s = lookup(face);
    QFont font(QString::fromLatin1(s.family));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setWeight(s.weight);
    font.setStretch(s.stretch);
    // Raster faces have no kerning; each character keeps its cell.
    font.setKerning(false);
    font.setStyleStrategy(antialias ? QFont::PreferDefault : QFont::NoAntialias);
    return font;
}

QList<int> textCells(std::string_view face, int pixelSize, const QString& text) {
    const Substitute& s = lookup(face);
    const QFontMetricsF metrics(substituteFont(face, pixelSize, false));
    QList<int> cells;
    cells.reserve(text.size() + 1);
    int x = 0;
    cells.push_back(x);
    for (const QChar c : text) {
        x += qRound(metrics.horizontalAdvance(c)) + cellDelta(s, pixelSize, c);
        cells.push_back(x);
    }
    return cells;
}

QString substituteText(std::string_view face, const QString& text) {
    QString mapped = text;
    // The symbol face puts the element-of sign where the Cyrillic code page has capital O.
    if (face == "Symbol") mapped.replace(QChar(0x041E), QChar(0x2208));
    return mapped;
}

const PixelGlyph* PixelFace::glyph(QChar c) const {
    const auto it = std::find_if(glyphs.begin(), glyphs.end(),
                                 [c](const PixelGlyph& g) { return g.ch == c.unicode(); });
    return it == glyphs.end() ? nullptr : &*it;
}

bool PixelFace::covers(const QString& text) const {
    return std::all_of(text.begin(), text.end(), [this](QChar c) { return glyph(c) != nullptr; });
}

const PixelFace* pixelFace(std::string_view face, int pixelSize) {
    if (face == "Terminal" && pixelSize <= terminal.height()) return &terminal;
    if (face == "MS Sans Serif") return &marks;
    return nullptr;
}
