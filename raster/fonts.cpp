#include "raster/fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>

#include "raster/faces.h"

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
// formulas with many blanks nearer 100%, with blanks of 3 pixels rather than 4), and to where
// the letter after a gap begins: "ы" is wider so that "из" starts after the index cells of
// row 6 of that page, which would blank its first stem.
// clang-format off
constexpr CellWidth msSansSerif13[] = {
    {u' ', -1}, {u'е', -1}, {u'ж', +1}, {u'й', +1}, {u'к', +1}, {u'с', +1}, {u'т', +1},
    {u'ф', +1}, {u'ы', +1}, {u'ь', +1}, {u'ю', +1}, {u'я', +1}, {u'А', +1}, {u'Д', +1},
    {u'И', -1}, {u'Л', +1}, {u'М', +1}, {u'П', -1}, {u'Ч', -1}, {u'A', +1}, {u'a', +1},
    {u'c', +1}, {u'i', +1}, {u'k', +1}, {u'p', +2}, {u's', +2}, {u'6', +1}, {u'9', +1},
    {u'(', -2}, {u')', -1}, {u'+', +1}, {u',', -2}, {u'-', +1}, {u'=', -2}, {u'{', -2},
    {u'≤', +1},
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
    int ascentTrim = 0;  // rows of the outline face's ascent above the raster face's cell
    // Where the glyphs come from another face than the widths: drawn into the cells above.
    const char* glyphFamily = nullptr;
    int glyphStretch = 0;
};

// "MS Sans Serif": an Arial-like sans, widened to the raster face's 7 pixels a character at 13 px.
// "Verdana": DejaVu Sans shares its design; at 98% the example lines of the last page end their
// letters before the numeric indices. "System": a bold sans, used for titles only. "Kartika": the
// numeric indices must fit two or three blanks ("{s  ,s  }", "a   )=32"), so the cells of a
// condensed sans, its digits a row higher in a cell a row shorter than the outline face's (a lower
// index drawn 11 rows under an upper one, "5" over "90", then blanks nothing of it); the glyphs
// come from DejaVu Sans Condensed (fonts-dejavu-extra) condensed further, whose digits leave a
// blank column in a cell of 5 pixels where the condensed sans's fill it and run into each other
// ("90"). "Symbol": any face with the element-of sign. "Terminal" is drawn from its own table
// below; the outline face serves only sizes above it.
constexpr std::array substitutes{
    Substitute{"MS Sans Serif", "Liberation Sans", 105, QFont::Normal, 13, msSansSerif13},
    Substitute{"Verdana", "DejaVu Sans", 98, QFont::Normal},
    Substitute{"System", "Liberation Sans", 100, QFont::Bold},
    Substitute{"Terminal", "DejaVu Sans Mono", 100, QFont::Normal},
    Substitute{"Kartika", "Liberation Sans", 76, QFont::Normal, 13, {}, 1, "DejaVu Sans", 66},
    Substitute{"Kartika", "Liberation Sans", 76, QFont::Normal, 16, kartika16, 1},
    Substitute{"Symbol", "DejaVu Sans", 100, QFont::Normal},
};

constexpr bool everyFaceHasARow() {
    for (const std::string_view face : kFaceNames)
        if (std::none_of(substitutes.begin(), substitutes.end(),
                         [face](const Substitute& s) { return s.face == face; }))
            return false;
    return std::all_of(substitutes.begin(), substitutes.end(),
                       [](const Substitute& s) { return isKnownFace(s.face); });
}
static_assert(everyFaceHasARow());

// The row fitted to that size, else the face's first row.
const Substitute& lookup(std::string_view face, int pixelSize) {
    const Substitute* found = nullptr;
    for (const Substitute& s : substitutes)
        if (s.face == face && (!found || s.fittedPixelSize == pixelSize)) found = &s;
    if (!found) throw std::invalid_argument("unknown font face: " + std::string(face));
    return *found;
}

int cellDelta(const Substitute& s, int pixelSize, QChar c) {
    if (pixelSize != s.fittedPixelSize) return 0;
    for (const CellWidth& cell : s.cells)
        if (cell.ch == c.unicode()) return cell.delta;
    return 0;
}

// The smallest raster size of "Terminal", which serves every smaller request: 5 pixels a
// character (the fraction bars of the pages are as long as their denominators at that pitch),
// 6 rows for a letter with an ascender and one below the base line for the parentheses, under
// 3 blank rows, so that an upper index clears the letters of its line, a lower one hangs below
// their base line and a fraction's terms keep off its bar. The prime is narrow so that an index
// written after it stays over the one beneath.
// At one pixel a logical pixel:
//     k      r      !      (      )      -      +      1      '
//   .#...  .....  ..#..  ...#.  .#...  .....  .....  ..#..  .#
//   .#...  .....  ..#..  ..#..  ..#..  .....  .....  .##..  .#
//   .#.#.  .#.#.  ..#..  ..#..  ..#..  .....  ..#..  ..#..  ..
//   .##..  .##..  ..#..  ..#..  ..#..  .###.  .###.  ..#..  ..
//   .#.#.  .#...  .....  ..#..  ..#..  .....  ..#..  ..#..  ..
//   .#.#.  .#...  ..#..  ..#..  ..#..  .....  .....  .###.  ..
//   .....  .....  .....  ...#.  .#...  .....  .....  .....  ..
// clang-format off
constexpr StrokeGlyph terminalGlyphs[] = {
    {u'k', 5, "10-15 32-23-34-35"},
    {u'r', 5, "12-15 23-32"},
    {u'!', 5, "20-23 25"},
    {u'(', 5, "30-21-25-36"},
    {u')', 5, "10-21-25-16"},
    {u'-', 5, "13-33"},
    {u'+', 5, "13-33 22-24"},
    {u'1', 5, "11-20-25 15-35"},
    {u'\'', 2, "10-11"},
};
// clang-format on

constexpr StrokeFace terminal{terminalGlyphs, 3, 7};

// The pages set "~" one pixel above a line as a mark over a letter. The raster face drew it high
// in its cell; outline faces put it at mid-height, through the letter beneath.
//   .##...#
//   #..###.   (rows 3 and 4 of 7)
constexpr StrokeGlyph tildeGlyph[] = {{u'~', 8, "04-13-23-34-54-63"}};

constexpr StrokeFace marks{tildeGlyph, 0, 7};

// "Kartika" at 16 px: the condensed sans draws "r" as "Г" without anti-aliasing, its arm flat
// along the stem's top; this one bends off the stem a row lower. In the 4 columns of its cell,
// rows 5 to 12 of 16 (its x-height, over the base line):
//   .#.#
//   .##.
//   .#..   (6 rows)
constexpr StrokeGlyph kartika16Glyphs[] = {{u'r', 4, "15-1c 26-35"}};

constexpr StrokeFace kartika16Own{kartika16Glyphs, 0, 16};

}  // namespace

const StrokeFace* strokeFace(std::string_view face, int pixelSize) {
    if (face == "Terminal" && pixelSize <= terminal.rows) return &terminal;
    if (face == "Kartika" && pixelSize == 16) return &kartika16Own;
    if (face == "MS Sans Serif") return &marks;
    return nullptr;
}

QFont substituteFont(std::string_view face, int pixelSize, bool antialias) {
    const Substitute& s = lookup(face, pixelSize);
    QFont font(QString::fromLatin1(s.family));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setWeight(s.weight);
    font.setStretch(s.stretch);
    // Raster faces have no kerning; each character keeps its cell.
    font.setKerning(false);
    font.setStyleStrategy(antialias ? QFont::PreferDefault : QFont::NoAntialias);
    return font;
}

QString substituteText(std::string_view face, const QString& text) {
    QString mapped = text;
    // The symbol face puts the element-of sign where the Cyrillic code page has capital O.
    if (face == "Symbol") mapped.replace(QChar(0x041E), QChar(0x2208));
    return mapped;
}

const StrokeGlyph* StrokeFace::glyph(QChar c) const {
    const auto it = std::find_if(glyphs.begin(), glyphs.end(),
                                 [c](const StrokeGlyph& g) { return g.ch == c.unicode(); });
    return it == glyphs.end() ? nullptr : &*it;
}

bool StrokeFace::covers(const QString& text) const {
    return std::all_of(text.begin(), text.end(), [this](QChar c) { return glyph(c) != nullptr; });
}

namespace {

// The face as the canvases measure and draw it. Left to its default, Qt turns hinting off while it
// scales for the screen (QT_SCALE_FACTOR, Xft.dpi) and takes the desktop's hint style otherwise,
// so the cells and the glyphs fitted to them would change with the screen and a page at 200 %
// would not be the one render-pages draws. Hinted vertically, as fontconfig's default does.
QFont canvasFont(std::string_view face, int pixelSize, bool antialias) {
    QFont font = substituteFont(face, pixelSize, antialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace

TextLayout layoutText(std::string_view face, int pixelSize, const QString& text) {
    TextLayout layout;
    layout.cells.reserve(text.size() + 1);
    layout.cells.push_back(0);
    if (const StrokeFace* drawn = strokeFace(face, pixelSize); drawn && drawn->covers(text)) {
        for (const QChar c : text)
            layout.cells.push_back(layout.cells.back() + drawn->glyph(c)->advance);
        layout.height = layout.ascent = drawn->height();
        layout.strokes = drawn;
        return layout;
    }
    const Substitute& s = lookup(face, pixelSize);
    const QFontMetricsF metrics(canvasFont(face, pixelSize, false));
    for (const QChar c : text)
        layout.cells.push_back(layout.cells.back() + qRound(metrics.horizontalAdvance(c)) +
                               cellDelta(s, pixelSize, c));
    layout.ascent = qRound(metrics.ascent()) - s.ascentTrim;
    layout.height = layout.ascent + qRound(metrics.descent());
    layout.strokes = nullptr;
    return layout;
}

namespace {

// The ink of one character drawn at its cell's top left corner, in pixels from that corner.
GlyphMask renderGlyph(const QFont& font, int ascent, QChar c) {
    // Room around the cell for whatever a glyph reaches out to before it is fitted.
    const int origin = font.pixelSize();
    QImage image(4 * origin, 3 * origin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing,
                              font.styleStrategy() != QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(origin, origin + ascent), QString(c));
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    GlyphMask mask;
    if (right < 0) return mask;
    mask.left = left - origin;
    mask.top = top - origin;
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    mask.coverage.reserve(std::size_t(mask.width * mask.height));
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = left; x <= right; ++x)
            mask.coverage.push_back(std::uint8_t(qAlpha(line[x])));
    }
    return mask;
}

// Narrower by the face's own stretch, which keeps the glyph's hinting and so its rows, until its
// ink is at most room pixels wide: at the widest stretch that fits, so that the glyph keeps every
// column of the room ("{" in a cell of 3 keeps 3, not 2).
GlyphMask squeeze(GlyphMask mask, const QFont& font, int ascent, QChar c, int room) {
    if (mask.width <= room || font.stretch() <= 1) return mask;
    QFont narrower = font;
    const auto at = [&](int stretch) {
        narrower.setStretch(stretch);
        return renderGlyph(narrower, ascent, c);
    };
    // From the stretch that scales the ink to the room, down until it fits, then up while it does.
    int stretch =
        std::clamp(int(font.stretch() * (room + 0.5) / mask.width), 1, font.stretch() - 1);
    mask = at(stretch);
    while (mask.width > room && stretch > 1)
        mask = at(--stretch);
    while (stretch + 1 < font.stretch()) {
        GlyphMask wider = at(stretch + 1);
        if (wider.width > room) break;
        mask = std::move(wider);
        ++stretch;
    }
    return mask;
}

// A glyph as its face draws it where that fits its cell. One that reaches out of it keeps its
// left bearing (the blank between it and the glyph before) where it is inside the cell and is
// squeezed to end at the cell's end; a glyph that would lose more than a quarter of its width so
// ("(" in a cell of 3 would read as "|") rather moves left into its bearing, as far as that
// lets it keep its width. The cells are the raster face's and say where everything after them
// goes; the glyph gives way, never the cell.
GlyphMask fitToCell(const QFont& font, int ascent, QChar c, int cellWidth) {
    GlyphMask mask = renderGlyph(font, ascent, c);
    if (mask.width == 0 || (mask.left >= 0 && mask.left + mask.width <= cellWidth)) return mask;
    int left = std::clamp(mask.left, 0, cellWidth - 1);
    if (4 * (cellWidth - left) < 3 * mask.width) left = std::max(0, cellWidth - mask.width);
    mask = squeeze(mask, font, ascent, c, cellWidth - left);
    mask.left = left;
    return mask;
}

// A path filled with smooth edges into the device pixels given, carried by toPixels to where
// their top left corner is the origin.
GlyphMask fillPath(const QPainterPath& path, const QTransform& toPixels, const QRect& pixels) {
    if (pixels.isEmpty()) return {};
    GlyphMask mask{pixels.left(), pixels.top(), pixels.width(), pixels.height(), {}};
    QImage image(pixels.size(), QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.setTransform(toPixels);
        painter.drawPath(path);
    }
    mask.coverage.reserve(std::size_t(mask.width * mask.height));
    for (int y = 0; y < mask.height; ++y)
        mask.coverage.insert(mask.coverage.end(), image.constScanLine(y),
                             image.constScanLine(y) + mask.width);
    return mask;
}

// How far [lo, hi) moves to end inside [from, to), and then to begin inside it: a glyph that
// ends on its cell's edge may reach half a device pixel past the cell's own pixels, and moves in
// by that fraction rather than lose the sliver, which would make it lighter here than there.
double moveInto(double lo, double hi, int from, int to) {
    const double in = std::min(0.0, to - hi);
    return in + std::max(0.0, from - (lo + in));
}

// The glyph's outline filled into a box, its extremes on the box's edges, with smooth edges, and
// cut to the device pixels of clip: unhinted, as an outline at a screen scale is, its stems drawn
// in whole pixels would come out one pixel wide here and two there.
GlyphMask fillBox(const QFont& font, QChar c, const QRectF& box, const QRect& clip) {
    QPainterPath outline;
    outline.addText(0, 0, font, QString(c));
    const QRectF from = outline.boundingRect();
    const QPoint topLeft(std::max(qFloor(box.left()), clip.left()),
                         std::max(qFloor(box.top()), clip.top()));
    const QPoint bottomRight(std::min(qCeil(box.right()), clip.right() + 1) - 1,
                             std::min(qCeil(box.bottom()), clip.bottom() + 1) - 1);
    QTransform toPixels;
    toPixels.translate(box.left() - topLeft.x(), box.top() - topLeft.y());
    toPixels.scale(box.width() / from.width(), box.height() / from.height());
    toPixels.translate(-from.left(), -from.top());
    return fillPath(outline, toPixels, QRect(topLeft, bottomRight));
}

// At one device pixel a logical pixel, the glyph fitted to its cell. At a finer scale the box of
// its ink at scale 1, s times as large, where s times its logical place puts it, to a fraction of
// a device pixel: so each glyph, each gap between two and each index in its gap keep their places
// and proportions, and a letter keeps one weight wherever it stands. Were the box the whole device
// pixels of its logical columns, a glyph over a column of two device pixels at 125 % would be a
// quarter wider, its stems as heavy, than the same letter beside it. The cell (cellWidth by
// cellHeight logical pixels) has its top left corner phase device pixels before the device pixel
// where it starts, and keeps the ink in its own device pixels.
GlyphMask fitGlyph(const QFont& font, int ascent, double scale, QChar c, QSize cell,
                   QPointF phase) {
    const GlyphMask one = fitToCell(font, ascent, c, cell.width());
    if (scale == 1 || one.width == 0) return one;
    // Where logical offset v from the cell's corner starts, in device pixels from its first one.
    const auto at = [&](int v, double from) { return v * scale - from; };
    const auto device = [&](int v, double from) { return qFloor(at(v, from) + 0.5); };
    QRectF box(QPointF(at(one.left, phase.x()), at(one.top, phase.y())),
               QPointF(at(one.left + one.width, phase.x()), at(one.top + one.height, phase.y())));
    const QRect own(
        QPoint(device(0, phase.x()), device(0, phase.y())),
        QPoint(device(cell.width(), phase.x()) - 1, device(cell.height(), phase.y()) - 1));
    box.translate(moveInto(box.left(), box.right(), own.left(), own.right() + 1),
                  moveInto(box.top(), box.bottom(), own.top(), own.bottom() + 1));
    return fillBox(font, c, box, own);
}

}  // namespace

const GlyphMask& glyphMask(std::string_view face, int pixelSize, bool antialias, double scale,
                           QChar c, int cellWidth, QPointF phase) {
    static std::unordered_map<std::uint64_t, GlyphMask> cache;
    const Substitute& s = lookup(face, pixelSize);
    const std::uint64_t key =
        std::uint64_t(&s - substitutes.data()) | std::uint64_t(pixelSize & 0x3FF) << 4 |
        std::uint64_t(antialias) << 14 | std::uint64_t(qRound(scale * 64) & 0x3FF) << 15 |
        std::uint64_t(cellWidth & 0xFF) << 25 | std::uint64_t(c.unicode()) << 33 |
        std::uint64_t(qRound((phase.x() + 1) * 64) & 0xFF) << 49 |
        std::uint64_t(qRound((phase.y() + 1) * 64) & 0x7F) << 57;
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font = canvasFont(face, pixelSize, antialias);
        if (s.glyphFamily) {
            font.setFamily(QString::fromLatin1(s.glyphFamily));
            font.setStretch(s.glyphStretch);
        }
        const TextLayout alone = layoutText(face, pixelSize, QString(c));
        it = cache
                 .emplace(key, fitGlyph(font, alone.ascent, scale, c,
                                        QSize(cellWidth, alone.height), phase))
                 .first;
    }
    return it->second;
}

namespace {

int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

}  // namespace

void forEachStroke(const StrokeGlyph& glyph,
                   const std::function<void(QPoint from, QPoint to)>& stroke) {
    std::string_view strokes = glyph.strokes;
    while (!strokes.empty()) {
        const std::size_t end = std::min(strokes.find(' '), strokes.size());
        const std::string_view line = strokes.substr(0, end);
        strokes.remove_prefix(std::min(end + 1, strokes.size()));
        const auto point = [&](std::size_t i) {
            return QPoint(hexDigit(line[3 * i]), hexDigit(line[3 * i + 1]));
        };
        // A single point is a dot: a stroke to itself.
        const std::size_t points = (line.size() + 1) / 3;
        for (std::size_t p = 0; p == 0 || p + 1 < points; ++p)
            stroke(point(p), point(std::min(p + 1, points - 1)));
    }
}

const GlyphMask& strokeMask(const StrokeGlyph& glyph, int leading, int height, double scale,
                            QPointF phase) {
    // Each glyph is a row of a table of its face, which lives as long as the program.
    static std::map<std::tuple<const StrokeGlyph*, int, int, int, int>, GlyphMask> cache;
    const auto key = std::tuple(&glyph, leading, qRound(scale * 64), qRound(phase.x() * 64),
                                qRound(phase.y() * 64));
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    // Each stroke the rectangle of the grid pixels from one point's to the other's, turned along
    // the stroke; all wound one way, so that where they overlap they fill once.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    forEachStroke(glyph, [&](QPoint from, QPoint to) {
        const QPointF a(from.x() + 0.5, from.y() + leading + 0.5),
            b(to.x() + 0.5, to.y() + leading + 0.5);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        const QPointF along = length > 0 ? d / length * 0.5 : QPointF(0.5, 0);
        const QPointF across(-along.y(), along.x());
        path.addPolygon(QPolygonF{a - along - across, b + along - across, b + along + across,
                                  a - along + across, a - along - across});
    });
    const int width = qFloor(glyph.advance * scale - phase.x() + 0.5);
    const int rows = qFloor(height * scale - phase.y() + 0.5);
    const QRectF ink = path.boundingRect();
    const QPointF at(-phase.x() + moveInto(ink.left() * scale - phase.x(),
                                           ink.right() * scale - phase.x(), 0, width),
                     -phase.y() + moveInto(ink.top() * scale - phase.y(),
                                           ink.bottom() * scale - phase.y(), 0, rows));
    QTransform toPixels;
    toPixels.translate(at.x(), at.y());
    toPixels.scale(scale, scale);
    GlyphMask mask = fillPath(path, toPixels, QRect(0, 0, width, rows));
    return cache.emplace(key, std::move(mask)).first->second;
}
