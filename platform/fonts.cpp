#include "fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <string>
#include <vector>
#include <cstdlib> // CALIBTMP

namespace {

struct Substitute {
    std::string_view face;
    const char* family;
    int stretch;  // percent of the face's own width
    QFont::Weight weight;
    // The original raster face's cells differ from the outline face's widths letter by letter; at
    // the size the pages use, these characters are set one pixel narrower or wider.
    int fittedPixelSize = 0;
    std::u16string_view narrower = {};
    std::u16string_view wider = {};
};

constexpr std::array substitutes{
    Substitute{"MS Sans Serif", "Liberation Sans", 105, QFont::Normal, 13, u"", u""},
    Substitute{"Verdana", "DejaVu Sans", 100, QFont::Normal},
    Substitute{"System", "Liberation Sans", 100, QFont::Bold},
    Substitute{"Terminal", "DejaVu Sans Mono", 100, QFont::Normal},
    Substitute{"Kartika", "Liberation Sans", 80, QFont::Normal},
    Substitute{"Symbol", "DejaVu Sans", 100, QFont::Normal},
};

const Substitute& lookup(std::string_view face) {
    static std::vector<Substitute> tmp(substitutes.begin(), substitutes.end()); static bool init=false;
    if(!init){ init=true; for(auto& t: tmp){ std::string k="CALIB_"+std::string(t.face.substr(0,4)); if(const char* v=getenv(k.c_str())){ static std::vector<std::string> keep; keep.push_back(v); auto pos=keep.back().find(':'); keep.back()[pos]=0; t.family=keep.back().c_str(); t.stretch=atoi(keep.back().c_str()+pos+1);} } }
    for (const Substitute& s : tmp)
        if (s.face == face) return s;
    return tmp.front();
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
    // Raster faces have no kerning; each character keeps its cell.
    font.setKerning(false);
    font.setStyleStrategy(antialias ? QFont::PreferDefault : QFont::NoAntialias);
    return font;
}

QList<int> textCells(std::string_view face, int pixelSize, const QString& text) {
    const Substitute& s = lookup(face);
    const QFontMetricsF metrics(substituteFont(face, pixelSize, false));
    const bool fitted = pixelSize == s.fittedPixelSize;
    QList<int> cells;
    cells.reserve(text.size() + 1);
    int x = 0;
    cells.push_back(x);
    for (const QChar c : text) {
        x += qRound(metrics.horizontalAdvance(c));
        if (fitted && s.narrower.find(c.unicode()) != std::u16string_view::npos) --x;
        if (fitted && s.wider.find(c.unicode()) != std::u16string_view::npos) ++x;
        cells.push_back(x);
    }
    return cells;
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
