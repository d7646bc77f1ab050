#include "fonts.h"

#include <algorithm>

namespace {

struct Substitute {
    std::string_view face;
    const char* family;
    int stretch;          // percent of the face's own width
    qreal wordSpacing;    // pixels added to each blank
    qreal letterSpacing;  // pixels added to each character
    QFont::Weight weight;
};

constexpr std::array substitutes{
    Substitute{"MS Sans Serif", "Liberation Sans", 100, 0, 0, QFont::Normal},
    Substitute{"Verdana", "DejaVu Sans", 100, 0, 0, QFont::Normal},
    Substitute{"System", "Liberation Sans", 100, 0, 0, QFont::Bold},
    Substitute{"Terminal", "DejaVu Sans Mono", 100, 0, 0, QFont::Normal},
    Substitute{"Kartika", "DejaVu Sans", 100, 0, 0, QFont::Normal},
    Substitute{"Symbol", "DejaVu Sans", 100, 0, 0, QFont::Normal},
};

const Substitute& lookup(std::string_view face) {
    for (const Substitute& s : substitutes)
        if (s.face == face) return s;
    return substitutes.front();
}

// The smallest raster size of "Terminal", which serves every smaller request: 5 pixels a
// character (the fraction bars of the pages are as long as their denominators at that pitch),
// 6 rows for a letter with an ascender and one below the base line for the parentheses.
// The prime is narrow so that an index written after it stays over the one beneath.
// clang-format off
constexpr PixelGlyph terminalGlyphs[] = {
    {u'k', 5, {"#...",
               "#..#",
               "#.#.",
               "##..",
               "#.#.",
               "#..#",
               "...."}},
    {u'r', 5, {"...",
               "...",
               "#.#",
               "##.",
               "#..",
               "#..",
               "..."}},
    {u'!', 5, {".#..",
               ".#..",
               ".#..",
               ".#..",
               "....",
               ".#..",
               "...."}},
    {u'(', 5, {"..#.",
               ".#..",
               ".#..",
               ".#..",
               ".#..",
               ".#..",
               "..#."}},
    {u')', 5, {".#..",
               "..#.",
               "..#.",
               "..#.",
               "..#.",
               "..#.",
               ".#.."}},
    {u'-', 5, {"....",
               "....",
               "....",
               "###.",
               "....",
               "....",
               "...."}},
    {u'+', 5, {"....",
               "....",
               ".#..",
               "###.",
               ".#..",
               "....",
               "...."}},
    {u'1', 5, {".#..",
               "##..",
               ".#..",
               ".#..",
               ".#..",
               "###.",
               "...."}},
    {u'\'', 2, {"#",
                "#",
                "",
                "",
                "",
                "",
                ""}},
};
// clang-format on

constexpr PixelFace terminal{terminalGlyphs};

}  // namespace

QFont substituteFont(std::string_view face, int pixelSize, bool antialias) {
    const Substitute& s = lookup(face);
    QFont font(QString::fromLatin1(s.family));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setWeight(s.weight);
    font.setStretch(s.stretch);
    font.setWordSpacing(s.wordSpacing);
    font.setLetterSpacing(QFont::AbsoluteSpacing, s.letterSpacing);
    font.setStyleStrategy(antialias ? QFont::PreferDefault : QFont::NoAntialias);
    return font;
}

QString substituteText(std::string_view face, const QString& text) {
    if (face != "Symbol") return text;
    // The symbol face puts the element-of sign where the Cyrillic code page has capital O.
    QString mapped = text;
    mapped.replace(QChar(0x041E), QChar(0x2208));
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
    return nullptr;
}
