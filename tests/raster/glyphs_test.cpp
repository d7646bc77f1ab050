// Every glyph whole: each character of the faces the pages and the controls name, drawn alone into
// its cell, as fitting leaves it.
#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <vector>

#include "../support/picture.h"
#include "raster/canvas.h"
#include "raster/fonts.h"

namespace {

struct FaceCase {
    const char* face;
    int points;
    const char* characters;  // UTF-8
};

// The characters that the pages set in their text faces.
constexpr const char* kText =
    "АВДЕИКЛМОПРСЧабвгдежзийклмнопрстуфхчщъыьэюяёACacfikprs0123456789!'()+,-.=>{}~≤";

// clang-format off
const FaceCase kFaces[] = {
    {"MS Sans Serif", 10, kText},
    {"Verdana",       10, kText},
    {"System",        10, kText},
    {"Kartika",       10, "0123456789kr+-()!'"},
    {"Kartika",       12, "0123456789kr+-()!'"},
    {"Terminal",       2, "kr!()-+1'"},
    {"Symbol",        10, "О"},
};
// clang-format on

QString qstr(const char* utf8) { return QString::fromUtf8(utf8); }

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool none() const { return right < 0; }
};

// The ink of an image (anything not white) in its device pixels, leaving out a rectangle.
Ink inkOf(const QImage& image, const QRect& except = {}) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFFu && !except.contains(x, y))
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                       std::max(ink.bottom, y)};
    return ink;
}

std::string where(const Ink& ink) {
    if (ink.none()) return "none";
    return "x " + std::to_string(ink.left) + ".." + std::to_string(ink.right) + ", y " +
           std::to_string(ink.top) + ".." + std::to_string(ink.bottom);
}

constexpr int kMargin = 8;

// One character drawn alone by the canvas, its cell's corner at (kMargin, kMargin).
struct Alone {
    Alone(const FaceCase& f, QChar c, double scale)
        : text(substituteText(f.face, QString(c))),
          layout(layoutText(f.face, pointsToPixels(f.points), text)),
          bitmap(layout.width() + 2 * kMargin, layout.height + 2 * kMargin, clWhite, scale) {
        TCanvas canvas(bitmap, false);
        canvas.Font = {f.face, f.points, clBlack};
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.TextOut(kMargin, kMargin, QString(c).toStdString());
    }
    // The cell in device pixels.
    QRect cell() const {
        return QRect(QPoint(bitmap.deviceStart(kMargin), bitmap.deviceStart(kMargin)),
                     QPoint(bitmap.deviceStart(kMargin + layout.width()) - 1,
                            bitmap.deviceStart(kMargin + layout.height) - 1));
    }

    QString text;
    TextLayout layout;
    TBitmap bitmap;
};

class WholeGlyphs : public testing::TestWithParam<double> {};

// At every scale each character's ink lies inside its own cell, so none reaches into a
// neighbour's: "{1,2}" keeps its comma apart from the digits, "=k" its sign apart from the letter.
TEST_P(WholeGlyphs, EachCharactersInkStaysInItsCell) {
    for (const FaceCase& f : kFaces)
        for (const QChar c : qstr(f.characters)) {
            const Alone alone(f, c, GetParam());
            EXPECT_EQ(where(inkOf(alone.bitmap.image(), alone.cell())), "none")
                << f.face << " " << f.points << " pt \"" << QString(c).toStdString() << "\", cell "
                << alone.layout.width() << " x " << alone.layout.height;
        }
}

INSTANTIATE_TEST_SUITE_P(Scales, WholeGlyphs, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param * 100));
                         });

// The outline face's own drawing of a character, at one pixel a pixel, at the same corner.
QImage ownDrawing(const FaceCase& f, const Alone& alone) {
    QImage own(alone.bitmap.image().size(), QImage::Format_RGB32);
    own.fill(Qt::white);
    QPainter painter(&own);
    painter.setFont(substituteFont(f.face, pointsToPixels(f.points), false));
    painter.setPen(Qt::black);
    painter.drawText(kMargin, kMargin + alone.layout.ascent, alone.text);
    return own;
}

// At scale 1 fitting is exact: a glyph that fits its cell is the face's own, pixel for pixel; one
// wider than its cell keeps its rows and ends on the cell's last column, narrowed rather than cut,
// so that a three-column bracket in a cell of three keeps three columns.
TEST(GlyphFitting, FittingGlyphsAreTheFacesOwnWiderOnesFillTheirCellToItsEnd) {
    int narrowed = 0;
    for (const FaceCase& f : kFaces) {
        // Faces whose glyphs come from the outline face the table names for them.
        if (std::string_view(f.face) == "Kartika" || std::string_view(f.face) == "Terminal")
            continue;
        const StrokeFace* own = strokeFace(f.face, pointsToPixels(f.points));
        for (const QChar c : qstr(f.characters)) {
            if (own && own->glyph(c)) continue;  // a glyph of our own
            const std::string name = std::string(f.face) + " \"" + QString(c).toStdString() + "\"";
            SCOPED_TRACE(name);
            const Alone alone(f, c, 1);
            const QImage face = ownDrawing(f, alone);
            const Ink faceInk = inkOf(face), ink = inkOf(alone.bitmap.image());
            const QRect cell = alone.cell();
            if (faceInk.left >= cell.left() && faceInk.right <= cell.right()) {
                EXPECT_TRUE(support::samePicture(alone.bitmap.image(), face, "glyph-" + name));
                continue;
            }
            ++narrowed;
            EXPECT_EQ(ink.top, faceInk.top);
            EXPECT_EQ(ink.bottom, faceInk.bottom);
            EXPECT_GE(ink.left, cell.left());
            if (ink.right - ink.left == faceInk.right - faceInk.left) {
                // Moved into the cell whole: the face's own glyph, shifted.
                QImage shifted(face.size(), face.format());
                shifted.fill(Qt::white);
                QPainter(&shifted).drawImage(ink.left - faceInk.left, 0, face);
                EXPECT_TRUE(
                    support::samePicture(alone.bitmap.image(), shifted, "glyph-moved-" + name));
            } else {
                EXPECT_EQ(ink.right, cell.right())
                    << "the face draws x " << faceInk.left << ".." << faceInk.right
                    << " in a cell of " << cell.left() << ".." << cell.right();
            }
        }
    }
    EXPECT_GT(narrowed, 0);
}

}  // namespace
