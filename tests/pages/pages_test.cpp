#include "pages/pages.h"
#include "../support/picture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "raster/fonts.h"

namespace {

using pages::DrawOp;
using pages::kPageHeight;
using pages::kPageWidth;

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A text row of a list with the font that the canvas holds when the row is drawn.
struct DrawnText {
    int page, row;
    pages::Text text;
    TFont font;
    TBrushStyle brush;
};

// Runs every list op by op on a fresh canvas, noting the state at each text.
std::vector<DrawnText> drawnTexts() {
    std::vector<DrawnText> out;
    for (int page = 1; page <= pages::kPageCount; ++page) {
        TBitmap bitmap(kPageWidth, kPageHeight, clWhite);
        TCanvas canvas(bitmap, false);
        const auto list = pages::drawingList(page);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (const auto* text = std::get_if<pages::Text>(&list[i]))
                out.push_back({page, int(i) + 1, *text, canvas.Font, canvas.Brush.Style});
            pages::runList(list.subspan(i, 1), canvas);
        }
    }
    return out;
}

bool isBody(const DrawnText& t) {
    return (t.font.Name == "MS Sans Serif" || t.font.Name == "Verdana") && t.font.Size == 10 &&
           t.text.chars > 1;
}
bool isIndex(const DrawnText& t) { return t.font.Name == "Terminal" || t.font.Name == "Kartika"; }
bool isMark(const DrawnText& t) { return t.font.Name == "MS Sans Serif" && t.text.text == "~"; }

// The columns that a text's glyphs cover when drawn alone, or nothing for blanks.
std::optional<std::pair<int, int>> inkColumns(const TFont& font, int x, int y,
                                              std::string_view text) {
    TBitmap bitmap(kPageWidth + 100, kPageHeight, clWhite);
    TCanvas canvas(bitmap, false);
    canvas.Font = font;
    canvas.Font.Color = clBlack;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(x, y, text);
    int left = bitmap.Width(), right = -1;
    for (int row = 0; row < bitmap.Height(); ++row)
        for (int col = 0; col < bitmap.Width(); ++col)
            if (canvas.Pixels(col, row) != clWhite) {
                left = std::min(left, col);
                right = std::max(right, col);
            }
    if (right < 0) return std::nullopt;
    return std::pair{left, right};
}

class PagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = QGuiApplication::palette();
        setWindowText(Qt::black);
    }
    void TearDown() override { QGuiApplication::setPalette(saved_); }
    static void setWindowText(QColor c) {
        QPalette p = QGuiApplication::palette();
        p.setColor(QPalette::WindowText, c);
        QGuiApplication::setPalette(p);
    }

    QPalette saved_;
};

// ---- the lists as data ----

TEST_F(PagesTest, EveryTextHasTheFontTheRowsGiveIt) {
    const std::vector<DrawnText> texts = drawnTexts();
    for (const DrawnText& t : texts) {
        SCOPED_TRACE(testing::Message() << "page " << t.page << " row " << t.row);
        if (t.font.Name == "Terminal") {
            EXPECT_EQ(t.font.Size, 2);
        }
        if (t.font.Name == "Kartika") {
            EXPECT_EQ(t.font.Size, t.page == 4 ? 12 : 10);
        }
        const bool heading =
            t.text.text == "Примечание." || t.text.text == "Примеры." || t.text.text == "Пример.";
        if (heading) {
            EXPECT_EQ(t.font.Name, "Verdana");
            EXPECT_EQ(t.font.Color, clBlue);
            EXPECT_EQ(t.text.x, 12);
        } else if (t.row == 3) {
            EXPECT_EQ(t.font.Name, "System");
            EXPECT_EQ(t.font.Size, 10);
            EXPECT_EQ(t.text.y, 22);
            EXPECT_EQ(t.font.Color, clWindowText);  // the colour of a fresh canvas
        } else if (isBody(t)) {
            // Only page 4's example keeps the heading's face.
            const bool example = t.page == 4 && (t.row == 38 || t.row == 39);
            EXPECT_EQ(t.font.Name, example ? "Verdana" : "MS Sans Serif");
        }
        if (t.text.text == "О") {
            EXPECT_EQ(t.page, 4);
            EXPECT_EQ(t.row, 25);
            EXPECT_EQ(t.font.Name, "Symbol");
        }
    }
}

TEST_F(PagesTest, EachListLeavesItsCanvasAsTheTableSays) {
    struct End {
        int size;
        TBrushStyle brush;
    };
    constexpr std::array<End, 4> ends{{{10, TBrushStyle::bsSolid},
                                       {10, TBrushStyle::bsClear},
                                       {10, TBrushStyle::bsSolid},
                                       {12, TBrushStyle::bsClear}}};
    for (int page = 1; page <= pages::kPageCount; ++page) {
        SCOPED_TRACE(page);
        TBitmap bitmap(kPageWidth, kPageHeight, clWhite);
        TCanvas canvas(bitmap, false);
        pages::drawPage(page, canvas);
        EXPECT_EQ(canvas.Font.Name, "MS Sans Serif");
        EXPECT_EQ(canvas.Font.Size, ends[page - 1].size);
        EXPECT_EQ(canvas.Font.Color, clBlack);
        EXPECT_EQ(canvas.Brush.Style, ends[page - 1].brush);
        EXPECT_EQ(canvas.Brush.Color, clWhite);
        EXPECT_EQ(canvas.Pen.Color, clBlack);
    }
}

// ---- pixels ----

// Counts the pixels of each colour inside a rectangle.
std::vector<std::pair<TColor, int>> coloursIn(const TCanvas& c, const PixelRect& r) {
    std::vector<std::pair<TColor, int>> out;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const TColor p = c.Pixels(x, y);
            auto it = std::find_if(out.begin(), out.end(), [p](auto& e) { return e.first == p; });
            if (it == out.end())
                out.push_back({p, 1});
            else
                ++it->second;
        }
    return out;
}

TextLayout layoutOf(const TFont& font, std::string_view text) {
    return layoutText(font.Name, pointsToPixels(font.Size), substituteText(font.Name, qstr(text)));
}

PixelRect cellsOf(const DrawnText& t) {
    const TextLayout layout = layoutOf(t.font, t.text.text);
    return {t.text.x, t.text.y, t.text.x + layout.width() - 1, t.text.y + layout.height - 1};
}

// The title and the definition take the canvas's window text, which on paper is black whatever
// the palette: a dark theme's light text would vanish on the white page, and a page drawn again
// looks as it did the first time.
TEST_F(PagesTest, HeadingsAreBlueTheRestBlackOnAnyPalette) {
    setWindowText(QColor(0xF0, 0xF0, 0xF0));
    const std::vector<DrawnText> texts = drawnTexts();
    for (int page = 1; page <= pages::kPageCount; ++page) {
        TBitmap bitmap(kPageWidth, kPageHeight, clWhite);
        TCanvas canvas(bitmap, false);
        QImage first;
        for (int drawing = 1; drawing <= 2; ++drawing) {
            pages::drawPage(page, canvas);
            if (drawing == 1) first = bitmap.image().copy();
            for (const DrawnText& t : texts) {
                if (t.page != page || t.text.text.find_first_not_of(' ') == std::string::npos)
                    continue;
                SCOPED_TRACE(testing::Message()
                             << "page " << page << " row " << t.row << " drawing " << drawing);
                const TColor ink = t.font.Color == clBlue ? clBlue : clBlack;
                // Page 4 draws the whole page without background, and an index of its first
                // line reaches into the title's cells: there only the title is checked, for ink.
                if (page == 4 && t.row != 4) continue;
                bool inked = false;
                for (const auto& [colour, count] : coloursIn(canvas, cellsOf(t))) {
                    if (colour == clWhite) continue;
                    inked |= colour == ink;
                    if (t.font.Color == clBlue || (t.row <= 4 && page != 4)) {
                        EXPECT_EQ(colour, ink) << count;
                    }
                }
                EXPECT_TRUE(inked);
            }
        }
        EXPECT_TRUE(bitmap.image() == first) << "page " << page << " drawn again differs";
    }
}

TEST_F(PagesTest, SolidPagesFillTheirCellsClearPagesMerge) {
    const std::vector<DrawnText> texts = drawnTexts();
    for (int page = 1; page <= pages::kPageCount; ++page) {
        SCOPED_TRACE(page);
        TBitmap bitmap(kPageWidth, kPageHeight, clAqua);
        TCanvas canvas(bitmap, false);
        pages::drawPage(page, canvas);
        for (const DrawnText& t : texts) {
            if (t.page != page) continue;
            SCOPED_TRACE(t.row);
            const auto colours = coloursIn(canvas, cellsOf(t));
            const bool aquaLeft = std::any_of(colours.begin(), colours.end(),
                                              [](auto& e) { return e.first == clAqua; });
            EXPECT_EQ(aquaLeft, t.brush == TBrushStyle::bsClear);
        }
    }
    // Where the brush is clear, no later text erases the glyphs of an earlier one.
    for (int page : {2, 4}) {
        TBitmap bitmap(kPageWidth, kPageHeight, clWhite);
        TCanvas canvas(bitmap, false);
        pages::drawPage(page, canvas);
        for (const DrawnText& t : texts) {
            if (t.page != page || t.brush != TBrushStyle::bsClear) continue;
            TBitmap alone(kPageWidth, kPageHeight, clWhite);
            TCanvas aloneCanvas(alone, false);
            aloneCanvas.Font = t.font;
            aloneCanvas.Brush.Style = TBrushStyle::bsClear;
            aloneCanvas.TextOut(t.text.x, t.text.y, t.text.text);
            for (int y = 0; y < kPageHeight; ++y)
                for (int x = 0; x < kPageWidth; ++x)
                    if (aloneCanvas.Pixels(x, y) != clWhite) {
                        ASSERT_NE(canvas.Pixels(x, y), clWhite)
                            << "page " << page << " row " << t.row << " at " << x << "," << y;
                    }
        }
    }
}

TEST_F(PagesTest, LinesStopOnePixelShort) {
    struct Case {
        int page, row;
        TColor colour;
    };
    for (const Case& c :
         {Case{1, 41, clBlack}, Case{1, 55, clBlue}, Case{3, 64, clBlack}, Case{4, 75, clBlack}}) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " row " << c.row);
        const auto& line = std::get<pages::Line>(pages::drawingList(c.page)[c.row - 1]);
        TBitmap bitmap(kPageWidth, kPageHeight, clWhite);
        TCanvas canvas(bitmap, false);
        pages::drawPage(c.page, canvas);
        EXPECT_EQ(canvas.Pixels(line.x1, line.y1), c.colour);
        EXPECT_EQ(canvas.Pixels(line.x2, line.y2), clWhite);
        // The line runs right (and down) up to the column before its end point.
        const int ySpan = line.y2 > line.y1 ? 1 : 0;
        EXPECT_TRUE(canvas.Pixels(line.x2 - 1, line.y2) == c.colour ||
                    canvas.Pixels(line.x2 - 1, line.y2 - ySpan) == c.colour);
    }
}

TEST_F(PagesTest, DrawingAgainGivesTheSamePageAndTouchesNoOther) {
    std::vector<TBitmap> bitmaps;
    for (int page = 1; page <= pages::kPageCount; ++page)
        bitmaps.emplace_back(kPageWidth, kPageHeight, clWhite);
    std::vector<TCanvas> canvases;
    for (TBitmap& b : bitmaps)
        canvases.emplace_back(b, false);
    for (int page = 1; page <= pages::kPageCount; ++page) {
        SCOPED_TRACE(page);
        std::vector<QImage> before;
        for (const TBitmap& b : bitmaps)
            before.push_back(b.image().copy());
        const TFont otherFont = canvases[page % 4].Font;
        pages::drawPage(page, canvases[page - 1]);
        const QImage once = bitmaps[page - 1].image().copy();
        EXPECT_NE(once, before[page - 1]);
        pages::drawPage(page, canvases[page - 1]);
        EXPECT_TRUE(support::samePicture(bitmaps[page - 1].image(), once, "drawn-again"));
        for (int other = 1; other <= pages::kPageCount; ++other)
            if (other != page) {
                EXPECT_TRUE(support::samePicture(bitmaps[other - 1].image(), before[other - 1],
                                                 "untouched-" + std::to_string(other)));
            }
        EXPECT_EQ(canvases[page % 4].Font.Name, otherFont.Name);
    }
}

// ---- placement ----

// The line that an index or mark belongs to: a body text of the same page (for an index, drawn
// before it) at most 10 pixels above or below it (a mark: one pixel below), starting left of it;
// of several, the one that reaches past the index, then the rightmost.
const DrawnText* lineOf(const DrawnText& index, const std::vector<DrawnText>& texts) {
    const DrawnText* best = nullptr;
    bool bestReaches = false;
    for (const DrawnText& t : texts) {
        if (t.page != index.page || !isBody(t) || t.text.x > index.text.x) continue;
        if (!isMark(index) && t.row >= index.row) continue;
        const int dy = index.text.y - t.text.y;
        if (isMark(index) ? dy != -1 : (dy < -10 || dy > 10)) continue;
        const int end = t.text.x + layoutOf(t.font, t.text.text).width();
        const bool reaches = index.text.x < end;
        if (!best || (reaches && !bestReaches) ||
            (reaches == bestReaches && t.text.x > best->text.x)) {
            best = &t;
            bestReaches = reaches;
        }
    }
    return best;
}

TEST_F(PagesTest, EveryIndexLiesInTheBlanksLeftForIt) {
    const std::vector<DrawnText> texts = drawnTexts();
    int checked = 0;
    for (const DrawnText& index : texts) {
        if (!isIndex(index)) continue;
        SCOPED_TRACE(testing::Message() << "page " << index.page << " row " << index.row << " \""
                                        << index.text.text << "\"");
        const DrawnText* line = lineOf(index, texts);
        ASSERT_NE(line, nullptr);
        const auto ink = inkColumns(index.font, index.text.x, index.text.y, index.text.text);
        ASSERT_TRUE(ink);
        const QString text = qstr(line->text.text);
        const QList<int> cells = layoutOf(line->font, line->text.text).cells;
        // The blank run nearest the index, by its cells.
        int runStart = -1, runEnd = -1, bestDistance = 1 << 30;
        for (int i = 1; i < text.size(); ++i) {
            if (text[i] != ' ' || text[i - 1] == ' ') continue;
            int j = i;
            while (j < text.size() && text[j] == ' ')
                ++j;
            const int left = line->text.x + cells[i], right = line->text.x + cells[j] - 1;
            const int distance = ink->first < left    ? left - ink->first
                                 : ink->first > right ? ink->first - right
                                                      : 0;
            if (distance < bestDistance) {
                bestDistance = distance;
                runStart = i;
                runEnd = j;
            }
        }
        ASSERT_GE(runStart, 1) << "no blanks in the line of row " << line->row;
        // Its span: from the glyphs before it to the glyphs after it.
        const auto before =
            inkColumns(line->font, line->text.x, line->text.y,
                       line->text.text.substr(0, std::size_t(text.left(runStart).toUtf8().size())));
        ASSERT_TRUE(before);
        EXPECT_GT(ink->first, before->second)
            << "onto the text before its gap, line row " << line->row;
        if (runEnd < text.size()) {
            const std::string rest = text.mid(runEnd).toStdString();
            const auto after =
                inkColumns(line->font, line->text.x + cells[runEnd], line->text.y, rest);
            ASSERT_TRUE(after);
            EXPECT_LT(ink->second, after->first)
                << "onto the text after its gap, line row " << line->row;
        } else {
            EXPECT_LT(ink->second, kPageWidth);
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(PagesTest, EveryTildeMarksALetter) {
    const std::vector<DrawnText> texts = drawnTexts();
    for (const DrawnText& mark : texts) {
        if (!isMark(mark)) continue;
        SCOPED_TRACE(testing::Message() << "page " << mark.page << " row " << mark.row);
        const DrawnText* line = lineOf(mark, texts);
        ASSERT_NE(line, nullptr);
        const auto ink = inkColumns(mark.font, mark.text.x, mark.text.y, "~");
        ASSERT_TRUE(ink);
        const int centre = (ink->first + ink->second) / 2;
        const QString text = qstr(line->text.text);
        const QList<int> cells = layoutOf(line->font, line->text.text).cells;
        bool over = false;
        for (int i = 0; i < text.size() && !over; ++i) {
            if (text[i] == ' ') continue;
            const auto letter = inkColumns(line->font, line->text.x + cells[i], line->text.y,
                                           QString(text[i]).toStdString());
            over = letter && letter->first <= centre && centre <= letter->second;
        }
        EXPECT_TRUE(over) << "centre " << centre;
    }
}

TEST_F(PagesTest, SymbolFaceDrawsTheElementOfSign) {
    EXPECT_EQ(substituteText("Symbol", QStringLiteral("О")), QString(QChar(0x2208)));
    EXPECT_EQ(substituteText("MS Sans Serif", QStringLiteral("О")), QStringLiteral("О"));
}

// ---- the page's glyphs apart from each other, at every screen scale ----

// Device pixels of a picture at a screen scale.
struct Picture {
    Picture(int width, int height, double scale) : bitmap(width, height, clWhite, scale) {}
    TBitmap bitmap;
    TCanvas canvas{bitmap, false};

    int width() const { return bitmap.image().width(); }
    int height() const { return bitmap.image().height(); }
    bool inked(int x, int y) const {
        return x >= 0 && y >= 0 && x < width() && y < height() &&
               bitmap.image().pixel(x, y) != 0xFFFFFFFFu;
    }
    // Ink of at least half a pixel's weight: above scale 1 a glyph's edges are grey, and its
    // faintest pixels beside another glyph's do not make the two touch.
    bool dark(int x, int y) const {
        if (!inked(x, y)) return false;
        const QRgb p = bitmap.image().pixel(x, y);
        return 255 - std::min({qRed(p), qGreen(p), qBlue(p)}) >= 128;
    }
    // Ink of more than half a pixel's weight: at a fractional scale a device pixel on the edge of
    // two logical pixels is the block of one of them, and a glyph placed to a fraction of a device
    // pixel may cover up to half of it from the other.
    bool mostlyInked(int x, int y) const {
        if (!inked(x, y)) return false;
        const QRgb p = bitmap.image().pixel(x, y);
        return 255 - std::min({qRed(p), qGreen(p), qBlue(p)}) > 128;
    }
};

// A device rectangle, [left, right) x [top, bottom).
struct Block {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The device pixels of a logical rectangle.
Block blockOf(const Picture& p, const PixelRect& r) {
    const TBitmap& b = p.bitmap;
    return {b.deviceStart(r.left), b.deviceStart(r.top), b.deviceStart(r.right + 1),
            b.deviceStart(r.bottom + 1)};
}

// The ink inside a block, of more than half a pixel's weight.
std::string describe(const Picture& p, const Block& b) {
    int n = 0;
    Block ink{1 << 30, 1 << 30, -1, -1};
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (p.mostlyInked(x, y)) {
                ++n;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                       std::max(ink.bottom, y)};
            }
    if (n == 0) return "none";
    return std::to_string(n) + " device pixels in x " + std::to_string(ink.left) + ".." +
           std::to_string(ink.right) + ", y " + std::to_string(ink.top) + ".." +
           std::to_string(ink.bottom);
}

class PageGlyphs : public PagesTest, public ::testing::WithParamInterface<double> {};

// Where the brush is solid, a text blanks its cells: they must hold no ink drawn before it, so an
// index erases nothing of the letters around its gap nor of an index beside it.
TEST_P(PageGlyphs, BlankedCellsEraseNoInk) {
    const double scale = GetParam();
    for (const DrawnText& t : drawnTexts()) {
        if (t.brush != TBrushStyle::bsSolid) continue;
        Picture before(kPageWidth, kPageHeight, scale);
        pages::runList(pages::drawingList(t.page).first(std::size_t(t.row - 1)), before.canvas);
        EXPECT_EQ(describe(before, blockOf(before, cellsOf(t))), "none")
            << "page " << t.page << " row " << t.row << " \"" << t.text.text << "\" in "
            << t.font.Name;
    }
}

// Where the brush is clear, an index's ink neither covers nor touches (side by side or one above
// the other) any ink of the rest of the page: not its line, not the marks, not the fraction bars,
// not another index.
TEST_P(PageGlyphs, IndicesOnClearPagesTouchNoOtherInk) {
    const double scale = GetParam();
    int checked = 0;
    for (const DrawnText& t : drawnTexts()) {
        if (t.brush != TBrushStyle::bsClear || !isIndex(t)) continue;
        const auto list = pages::drawingList(t.page);
        Picture rest(kPageWidth, kPageHeight, scale);
        pages::runList(list.first(std::size_t(t.row - 1)), rest.canvas);
        pages::runList(list.subspan(std::size_t(t.row)), rest.canvas);
        Picture index(kPageWidth, kPageHeight, scale);
        index.canvas.Font = t.font;
        index.canvas.Brush.Style = TBrushStyle::bsClear;
        index.canvas.TextOut(t.text.x, t.text.y, t.text.text);
        // Its ink lies in its cells (the test above); the rest of the page is scanned around them.
        const Block cells = blockOf(index, cellsOf(t));
        int touching = 0, firstX = 0, firstY = 0;
        for (int y = cells.top; y < cells.bottom; ++y)
            for (int x = cells.left; x < cells.right; ++x) {
                if (!index.dark(x, y)) continue;
                if (rest.dark(x, y) || rest.dark(x - 1, y) || rest.dark(x + 1, y) ||
                    rest.dark(x, y - 1) || rest.dark(x, y + 1)) {
                    if (touching++ == 0) firstX = x, firstY = y;
                }
            }
        EXPECT_EQ(touching, 0) << "page " << t.page << " row " << t.row << " \"" << t.text.text
                               << "\", first at device " << firstX << "," << firstY;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The characters of an index stand apart: "90" and "32" are two digits, "k+r-1" five signs. (Body
// text keeps its outline face's own spacing, where a pair such as "ет" may meet at a corner.)
TEST_P(PageGlyphs, CharactersOfAnIndexDoNotTouch) {
    const double scale = GetParam();
    for (const DrawnText& t : drawnTexts()) {
        if (!isIndex(t)) continue;
        const QString text = qstr(t.text.text);
        const TextLayout layout = layoutOf(t.font, t.text.text);
        std::vector<Picture> glyphs;
        for (qsizetype i = 0; i < text.size(); ++i) {
            glyphs.emplace_back(layout.width() + 2, layout.height + 2, scale);
            Picture& glyph = glyphs.back();
            glyph.canvas.Font = t.font;
            glyph.canvas.Brush.Style = TBrushStyle::bsClear;
            glyph.canvas.TextOut(1 + layout.cells[i], 1, QString(text[i]).toStdString());
        }
        for (qsizetype i = 1; i < text.size(); ++i) {
            const Picture &left = glyphs[std::size_t(i - 1)], &right = glyphs[std::size_t(i)];
            int touching = 0;
            for (int y = 0; y < left.height(); ++y)
                for (int x = 0; x < left.width(); ++x)
                    if (left.dark(x, y))
                        for (int dy = -1; dy <= 1; ++dy)
                            touching += right.dark(x, y + dy) || right.dark(x + 1, y + dy);
            EXPECT_EQ(touching, 0) << "page " << t.page << " row " << t.row << " \"" << t.text.text
                                   << "\" at character " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PageGlyphs, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param * 100));
                         });

// ---- one weight for a letter wherever it stands ----

// The ink of one occurrence of a character: the sum of its darkness over its cell, in device
// pixels at full ink.
struct Occurrence {
    int page, row, at;
    double ink;
    bool fillsItsCell;  // inks the first and the last column of its cell at 100 %
    int cellWidth;
};

// Every occurrence of each character that has ink, by face, size and character, each row drawn
// alone in black, so that no mark or index over a letter adds to it.
std::map<std::tuple<std::string, int, char16_t>, std::vector<Occurrence>> inkOfLetters(
    double scale) {
    std::map<std::tuple<std::string, int, char16_t>, std::vector<Occurrence>> out;
    for (const DrawnText& t : drawnTexts()) {
        Picture alone(kPageWidth, kPageHeight, scale);
        alone.canvas.Font = t.font;
        alone.canvas.Font.Color = clBlack;
        alone.canvas.Brush.Style = TBrushStyle::bsClear;
        alone.canvas.TextOut(t.text.x, t.text.y, t.text.text);
        Picture one(kPageWidth, kPageHeight, 1);
        one.canvas.Font = alone.canvas.Font;
        one.canvas.Brush.Style = TBrushStyle::bsClear;
        one.canvas.TextOut(t.text.x, t.text.y, t.text.text);
        const auto inksColumn = [&](int x) {
            for (int y = t.text.y; y < t.text.y + layoutOf(t.font, t.text.text).height; ++y)
                if (one.inked(x, y)) return true;
            return false;
        };
        const QString text = substituteText(t.font.Name, qstr(t.text.text));
        const TextLayout layout = layoutOf(t.font, t.text.text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const Block cell =
                blockOf(alone, {t.text.x + layout.cells[i], t.text.y,
                                t.text.x + layout.cells[i + 1] - 1, t.text.y + layout.height - 1});
            // A line may run on past the page's edge.
            if (cell.right > alone.width() || cell.bottom > alone.height()) continue;
            long sum = 0;
            for (int y = cell.top; y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x)
                    sum += 255 - qRed(alone.bitmap.image().pixel(x, y));
            if (sum > 0)
                out[{t.font.Name, t.font.Size, text[i].unicode()}].push_back(
                    {t.page, t.row, int(i), sum / 255.0,
                     inksColumn(t.text.x + layout.cells[i]) &&
                         inksColumn(t.text.x + layout.cells[i + 1] - 1),
                     layout.cells[i + 1] - layout.cells[i]});
        }
    }
    return out;
}

class LetterWeight : public PagesTest, public ::testing::WithParamInterface<double> {};

// A letter has one weight wherever it stands: at a fractional scale a logical column is one
// device pixel here and two there, and a glyph stretched over the device pixels of its columns
// came out bold in one word and light in the next («объединить» beside «все» at 125 %). At a
// whole scale every occurrence is the same pixels, at a fractional one the ink of the heaviest
// is at most 10 % above the lightest's. So for every character but one whose ink fills a cell of
// one or two logical pixels from end to end at 100 % (the comma, 2 wide in a cell of 2, at 125 %
// 2.5 device pixels in 2 or 3): it keeps out of its neighbours' pixels and so loses what does not
// fit, up to a fifth of it.
TEST_P(LetterWeight, EveryOccurrenceOfALetterHasOneInk) {
    const double scale = GetParam();
    const bool whole = scale == std::floor(scale);
    // The worst spread by face and size, of the characters that fit their cells at every phase and
    // of every character.
    std::map<std::pair<std::string, int>, std::pair<double, double>> worst;
    for (const auto& [letter, found] : inkOfLetters(scale)) {
        const auto& [face, points, ch] = letter;
        const auto [light, heavy] = std::minmax_element(
            found.begin(), found.end(), [](auto& a, auto& b) { return a.ink < b.ink; });
        const double spread = heavy->ink / light->ink - 1;
        const bool room = !found.front().fillsItsCell || found.front().cellWidth > 2;
        auto& [roomy, all] = worst[{face, points}];
        if (room) roomy = std::max(roomy, spread);
        all = std::max(all, spread);
        if (!whole && !room) continue;
        EXPECT_LE(spread, whole ? 1e-9 : 0.10)
            << face << " " << points << " pt \"" << QString(QChar(ch)).toStdString()
            << "\": " << heavy->ink << " on page " << heavy->page << " row " << heavy->row << " at "
            << heavy->at << ", " << light->ink << " on page " << light->page << " row "
            << light->row << " at " << light->at;
    }
    EXPECT_GE(worst.size(), 6u);
    for (const auto& [face, spread] : worst)
        std::printf("ink spread at %g: %s %d pt: %.1f %%, all %.1f %%\n", scale, face.first.c_str(),
                    face.second, spread.first * 100, spread.second * 100);
}

INSTANTIATE_TEST_SUITE_P(Scales, LetterWeight, ::testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param * 100));
                         });

// ---- the 100 % rhythm at every screen scale ----

// A page drawn whole, as on its first drawing.
struct DrawnPage : Picture {
    DrawnPage(int page, double scale) : Picture(kPageWidth, kPageHeight, scale) {
        pages::drawPage(page, canvas);
    }
};

// The device columns a logical one stands for, and back.
struct Columns {
    explicit Columns(const TBitmap& b) : bitmap(b) {
        for (int v = 0; v < b.Width() || v < b.Height(); ++v)
            for (int d = b.deviceStart(v); d < b.deviceStart(v + 1); ++d)
                logical.push_back(v);
    }
    const TBitmap& bitmap;
    std::vector<int> logical;  // of each device column (or row)
};

// The pieces of dark ink of a picture: a label for each device pixel, 0 where it is not dark. Two
// pixels side by side or one above the other are of one piece, and with corners, two that meet at
// a corner too.
std::vector<int> pieces(const Picture& p, bool corners, int& count) {
    const int w = p.width(), h = p.height();
    std::vector<int> label(std::size_t(w * h), 0);
    std::vector<int> todo;
    count = 0;
    for (int start = 0; start < w * h; ++start) {
        if (label[std::size_t(start)] || !p.dark(start % w, start / w)) continue;
        label[std::size_t(start)] = ++count;
        todo.assign(1, start);
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % w + dx, y = at / w + dy;
                    if ((dx && dy && !corners) || !p.dark(x, y) || label[std::size_t(y * w + x)])
                        continue;
                    label[std::size_t(y * w + x)] = count;
                    todo.push_back(y * w + x);
                }
        }
    }
    return label;
}

// A text whose cells no other text or line of its page covers or touches: its ink is its own.
bool isPlain(const DrawnText& t, const std::vector<DrawnText>& texts) {
    const PixelRect c = cellsOf(t);
    const auto near = [&](const PixelRect& r) {
        return r.left <= c.right + 1 && r.right >= c.left - 1 && r.top <= c.bottom + 1 &&
               r.bottom >= c.top - 1;
    };
    for (const DrawnText& other : texts)
        if (other.page == t.page && other.row != t.row && near(cellsOf(other))) return false;
    for (const DrawOp& op : pages::drawingList(t.page))
        if (const auto* line = std::get_if<pages::Line>(&op))
            if (near({std::min(line->x1, line->x2), std::min(line->y1, line->y2),
                      std::max(line->x1, line->x2), std::max(line->y1, line->y2)}))
                return false;
    return true;
}

class Rhythm : public PagesTest, public ::testing::WithParamInterface<std::tuple<double, int>> {};

// On the lines that are text alone, each glyph's ink spans the device pixels of the columns it
// inks at 100 %, give or take one at either end, and the blank between two glyphs is as many
// times wider as the scale, give or take one device pixel and half of one more for the faint tip
// of a diagonal («ж»), and never closes: "с одержащего" is a gap after "с" that 100 % does not
// have.
TEST_P(Rhythm, GlyphsKeepTheirColumnsAndGaps) {
    const auto [scale, page] = GetParam();
    const DrawnPage one(page, 1), scaled(page, scale);
    const std::vector<DrawnText> texts = drawnTexts();
    int lines = 0;
    for (const DrawnText& t : texts) {
        if (t.page != page || t.text.chars < 2 || isIndex(t) || !isPlain(t, texts)) continue;
        ++lines;
        const QString text = qstr(t.text.text);
        const TextLayout layout = layoutOf(t.font, t.text.text);
        // Where the ink of each character's cell begins and ends, in the picture's own pixels: its
        // first and last inked column, less what of them its strongest pixel there leaves blank
        // (a stem whose edge lies a quarter into a device column inks it at three quarters).
        const auto extent = [&](const Picture& p,
                                qsizetype i) -> std::optional<std::pair<double, double>> {
            const Block cell =
                blockOf(p, {t.text.x + layout.cells[i], t.text.y,
                            t.text.x + layout.cells[i + 1] - 1, t.text.y + layout.height - 1});
            std::vector<int> weight(std::size_t(std::max(cell.right - cell.left, 0)), 0);
            for (int y = cell.top; y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x)
                    weight[std::size_t(x - cell.left)] =
                        std::max(weight[std::size_t(x - cell.left)],
                                 255 - qRed(p.bitmap.image().pixel(x, y)));
            const auto first = std::find_if(weight.begin(), weight.end(), [](int w) { return w; });
            if (first == weight.end()) return std::nullopt;
            const auto last = std::find_if(weight.rbegin(), weight.rend(), [](int w) { return w; });
            return std::pair{cell.left + (first - weight.begin()) + 1 - *first / 255.0,
                             cell.left + (weight.rend() - last) - 1 + *last / 255.0};
        };
        const TBitmap& b = scaled.bitmap;
        // Where the glyph before ends, at 100 % and scaled, and its character.
        struct Before {
            double end1, endS;
            QChar ch;
        };
        std::optional<Before> before;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto at1 = extent(one, i), atS = extent(scaled, i);
            ASSERT_EQ(at1.has_value(), atS.has_value()) << "row " << t.row << " character " << i;
            if (!at1) continue;
            const std::string where = "row " + std::to_string(t.row) + " \"" +
                                      (before ? QString(before->ch) : QString()).toStdString() +
                                      QString(text[i]).toStdString() + "\" at " + std::to_string(i);
            EXPECT_NEAR(atS->first, b.deviceStart(int(at1->first)), 1) << where;
            EXPECT_NEAR(atS->second, b.deviceStart(int(at1->second)), 1) << where;
            if (before) {
                const double gap1 = at1->first - before->end1;
                const double gapS = atS->first - before->endS;
                EXPECT_NEAR(gapS, gap1 * scale, 1.5) << where << ", 100 % gap " << gap1;
                EXPECT_TRUE(gap1 == 0 || gapS >= 0.5) << where << " closes up: " << gapS;
            }
            before = Before{at1->second, atS->second, text[i]};
        }
    }
    EXPECT_GE(lines, 4);
}

// Which glyph (or line) each pixel of a page at 100 % is ink of, 0 where it is blank: the list run
// with each character drawn alone in a colour of its own, in its cell.
std::vector<int> owners(int page) {
    Picture p(kPageWidth, kPageHeight, 1);
    int next = 0;
    for (const DrawOp& op : pages::drawingList(page)) {
        if (const auto* text = std::get_if<pages::Text>(&op)) {
            const QString chars = qstr(text->text);
            const TextLayout layout = layoutOf(p.canvas.Font, text->text);
            for (qsizetype i = 0; i < chars.size(); ++i) {
                p.canvas.Font.Color = TColor(++next);
                p.canvas.TextOut(text->x + layout.cells[i], text->y,
                                 QString(chars[i]).toStdString());
            }
            continue;
        }
        if (std::holds_alternative<pages::PenColor>(op)) continue;
        if (std::holds_alternative<pages::Line>(op)) p.canvas.Pen.Color = TColor(++next);
        if (!std::holds_alternative<pages::FontColor>(op)) pages::runList({&op, 1}, p.canvas);
    }
    std::vector<int> owner;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            owner.push_back(p.inked(x, y) ? int(p.canvas.Pixels(x, y)) : 0);
    return owner;
}

// Glyphs that stand apart at 100 % stay apart at every scale, and none of their ink vanishes:
// each piece of the scaled page lies over the ink of glyphs that form one piece at 100 % (a glyph
// of two pieces, as "ы", may close up), and each piece at 100 % has one over it. (At 125 % the
// commas of "{s  ,s  }" vanished under the index digits.)
TEST_P(Rhythm, NothingApartAt100MeetsOrVanishes) {
    const auto [scale, page] = GetParam();
    const DrawnPage one(page, 1), scaled(page, scale);
    int count1 = 0, countS = 0;
    // Glyphs meet at a scale where their ink does side by side or one above the other; what
    // meets at 100 % at all, even at a corner ("ет"), may meet there.
    const std::vector<int> label1 = pieces(one, true, count1),
                           labelS = pieces(scaled, false, countS);
    const std::vector<int> owner = owners(page);
    // The pieces at 100 % in groups that share a glyph, each named by its first piece.
    std::vector<int> group(std::size_t(count1 + 1), 0), pieceOf;
    const auto root = [&](int piece) {
        while (group[std::size_t(piece)] != piece)
            piece = group[std::size_t(piece)];
        return piece;
    };
    for (int piece = 1; piece <= count1; ++piece)
        group[std::size_t(piece)] = piece;
    for (std::size_t i = 0; i < label1.size(); ++i) {
        if (!label1[i]) continue;
        ASSERT_NE(owner[i], 0) << "the page and its glyphs drawn alone differ at " << i;
        if (pieceOf.size() <= std::size_t(owner[i])) pieceOf.resize(std::size_t(owner[i]) + 1, 0);
        int& first = pieceOf[std::size_t(owner[i])];
        if (!first) first = label1[i];
        group[std::size_t(root(label1[i]))] = root(first);
    }
    const Columns map(scaled.bitmap);
    // Each scaled piece's group at 100 %: that of its logical pixels, or where a logical pixel is
    // blank at 100 %, that of its neighbours if they are of one group.
    std::vector<int> under(std::size_t(countS + 1), 0);
    std::vector<bool> covered(std::size_t(count1 + 1), false);
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x) {
            const int piece = labelS[std::size_t(y * scaled.width() + x)];
            if (!piece) continue;
            const int lx = map.logical[std::size_t(x)], ly = map.logical[std::size_t(y)];
            int found = label1[std::size_t(ly * kPageWidth + lx)];
            for (int dy = -1; dy <= 1 && found >= 0 && !one.inked(lx, ly); ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (found < 0 || !one.inked(lx + dx, ly + dy)) continue;
                    const int near = label1[std::size_t((ly + dy) * kPageWidth + lx + dx)];
                    found = found && root(found) != root(near) ? -1 : near;
                }
            if (found <= 0) continue;
            covered[std::size_t(root(found))] = true;
            int& mine = under[std::size_t(piece)];
            if (mine == 0) mine = root(found);
            if (mine == root(found)) continue;
            const auto other = std::find_if(label1.begin(), label1.end(),
                                            [&](int l) { return l && root(l) == mine; }) -
                               label1.begin();
            ADD_FAILURE() << "glyphs apart at 100 % meet at device " << x << "," << y
                          << " (logical " << lx << "," << ly << ", the other glyph's ink from "
                          << other % kPageWidth << "," << other / kPageWidth << ")";
            return;
        }
    for (int piece = 1; piece <= count1; ++piece) {
        if (root(piece) != piece || covered[std::size_t(piece)]) continue;
        const auto at = std::find(label1.begin(), label1.end(), piece) - label1.begin();
        ADD_FAILURE() << "the piece at logical " << at % kPageWidth << "," << at / kPageWidth
                      << " vanishes";
    }
}

// A page drawn again over itself stays as it was at every scale: where the brush is clear, the
// grey edges of a glyph drawn once more must not darken.
TEST_P(Rhythm, DrawingAgainKeepsThePage) {
    const auto [scale, page] = GetParam();
    DrawnPage drawn(page, scale);
    const QImage once = drawn.bitmap.image().copy();
    pages::drawPage(page, drawn.canvas);
    EXPECT_EQ(drawn.bitmap.image(), once);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndPages, Rhythm,
                         ::testing::Combine(::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                                            ::testing::Range(1, pages::kPageCount + 1)),
                         [](const auto& info) {
                             return "x" + std::to_string(int(std::get<0>(info.param) * 100)) +
                                    "_page" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
