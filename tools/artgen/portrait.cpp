/*
 * Paints a head and shoulders in 51 x 75 units on a canvas four times as large, shrinks it
 * smoothly and then clears red in every pixel. Painting runs from back to front, so each later
 * shape hides part of the earlier ones, and moving a block changes what stays visible. Pen and
 * brush carry over between blocks: a shape that sets neither is drawn with whatever the code
 * before it left.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

#include "drawings.h"

namespace {

// The picture is shown with red 0, so every colour here is a blend of green and blue only: the
// face in a light aqua, the hoodie in green, the background in deep blue.
const QColor kInk(0, 22, 44);
const QColor kHair(0, 44, 76);

// Lines of code glowing behind him: indent and length in pixels, one entry a line.
struct CodeLine {
    qreal indent, length;
    bool keyword;
};
constexpr std::array kCode{
    CodeLine{0, 8, true},  CodeLine{2, 6, false}, CodeLine{2, 9, false}, CodeLine{4, 5, true},
    CodeLine{4, 7, false}, CodeLine{2, 3, false}, CodeLine{0, 2, true},  CodeLine{0, 9, true},
    CodeLine{2, 7, false}, CodeLine{2, 4, false}, CodeLine{0, 2, true},
};

// Draws the entries 4 units apart downwards from (x, y), starting at entry first and wrapping
// round the table, so that two columns from one table differ: with first = 4, i = 7 gives (7 + 4)
// % 11 = 0. The pen stays off afterwards, and the hoodie, hood and neck depend on that to have no
// outline.
void paintCode(QPainter& p, qreal x, qreal y, int first) {
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < kCode.size(); ++i) {
        const CodeLine& line = kCode[(i + first) % kCode.size()];
        p.setBrush(line.keyword ? QColor(0, 150, 110) : QColor(0, 96, 130));
        p.drawRoundedRect(QRectF(x + line.indent, y + 4.0 * i, line.length, 1.5), 0.7, 0.7);
    }
}

}  // namespace

QImage drawPortrait() {
    // Drawn four times larger and scaled down, which anti-aliases the small features evenly.
    constexpr int k = 4;
    QImage big(51 * k, 75 * k, QImage::Format_RGB32);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on, coordinates and pen widths are in final pixels: a pen of 1.1 covers 4.4 pixels
    // of the large image.
    p.scale(k, k);

    QRadialGradient back(QPointF(25.5, 30), 48);
    back.setColorAt(0, QColor(0, 64, 128));
    back.setColorAt(1, QColor(0, 20, 58));
    // Must cover the whole canvas, since a new QImage starts with uninitialised pixels.
    p.fillRect(QRectF(0, 0, 51, 75), back);
    paintCode(p, 2, 3, 0);
    paintCode(p, 40, 5, 4);

    // Hoodie, with the hood lying round the neck and its drawstrings.
    QPainterPath hoodie;
    // The outline runs past the left, right and bottom edges of the picture, so its closing line
    // is never seen.
    hoodie.moveTo(-2, 76);
    hoodie.cubicTo(-2, 59, 7, 53.5, 25.5, 52.5);
    hoodie.cubicTo(44, 53.5, 53, 59, 53, 76);
    hoodie.closeSubpath();
    QLinearGradient cloth(0, 52, 0, 75);
    cloth.setColorAt(0, QColor(0, 150, 96));
    cloth.setColorAt(1, QColor(0, 104, 72));
    p.setBrush(cloth);
    p.drawPath(hoodie);
    p.setBrush(QColor(0, 118, 78));
    // The darker ellipse drawn next lies inside this one, leaving a ring that reads as the hood's
    // rim.
    p.drawEllipse(QRectF(9.5, 47.5, 32, 15));
    p.setBrush(QColor(0, 80, 60));
    p.drawEllipse(QRectF(14, 49.5, 23, 10));
    QLinearGradient neck(0, 44, 0, 56);
    neck.setColorAt(0, QColor(0, 150, 180));
    neck.setColorAt(1, QColor(0, 176, 200));
    p.setBrush(neck);
    // Reaches up to y = 42, above the chin at 48.5, so the face painted later overlaps it without
    // a gap.
    p.drawRoundedRect(QRectF(20, 42, 11, 14), 4, 4);
    p.setPen(QPen(QColor(0, 214, 200), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 60), QPointF(19.5, 69));
    p.drawLine(QPointF(30.5, 60), QPointF(31.5, 69));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 230, 220));
    p.drawRoundedRect(QRectF(18.6, 68.5, 1.8, 3), 0.8, 0.8);
    p.drawRoundedRect(QRectF(30.6, 68.5, 1.8, 3), 0.8, 0.8);

    // Face, lit from the upper left.
    QRadialGradient skin(QPointF(21, 28), 20);
    skin.setColorAt(0, QColor(0, 232, 238));
    skin.setColorAt(0.6, QColor(0, 210, 224));
    skin.setColorAt(1, QColor(0, 168, 198));
    p.setBrush(QColor(0, 176, 204));
    // The ears come before the face, which covers their inner parts.
    p.drawEllipse(QPointF(13.2, 33), 2.4, 3.8);
    p.drawEllipse(QPointF(37.8, 33), 2.4, 3.8);
    p.setBrush(skin);
    QPainterPath face;
    face.moveTo(13.5, 28);
    face.cubicTo(13.5, 16, 37.5, 16, 37.5, 28);
    face.cubicTo(37.5, 40, 33, 48.5, 25.5, 48.5);
    face.cubicTo(18, 48.5, 13.5, 40, 13.5, 28);
    p.drawPath(face);

    // Hair, swept to one side over the forehead.
    QPainterPath hair;
    // The first two curves trace the outside of the hair over the crown; the other three come back
    // along the fringe, leaving the forehead free.
    hair.moveTo(12.8, 31);
    hair.cubicTo(10, 14, 20, 9.5, 27, 10);
    hair.cubicTo(37, 10, 42, 17, 38.2, 31);
    hair.cubicTo(37.6, 26, 36, 23, 33.5, 21.5);
    hair.cubicTo(30, 24, 22, 25, 16, 24.5);
    hair.cubicTo(15, 26, 14, 28, 12.8, 31);
    hair.closeSubpath();
    p.setBrush(kHair);
    p.drawPath(hair);
    p.setPen(QPen(QColor(0, 78, 118), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(17, 13, 14, 14), 60 * 16, 70 * 16);

    // Headphones over the hair, the ear cups lit green.
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // band runs from 8 to 172 degrees, over the top of the head.
    p.drawArc(QRectF(9.8, 8, 31.4, 38), 8 * 16, 164 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(7.8, 27, 6, 11.5), 2.4, 2.4);
    p.drawRoundedRect(QRectF(37.2, 27, 6, 11.5), 2.4, 2.4);
    p.setBrush(QColor(0, 214, 120));
    p.drawRoundedRect(QRectF(8.4, 29, 2, 7.5), 1, 1);
    p.drawRoundedRect(QRectF(40.6, 29, 2, 7.5), 1, 1);

    // Glasses with a glint, eyes, brows, nose, smile.
    p.setPen(QPen(kInk, 1.1));
    p.setBrush(QColor(0, 238, 255));
    p.drawRoundedRect(QRectF(15.8, 29.2, 8.6, 6.6), 2, 2);
    p.drawRoundedRect(QRectF(26.6, 29.2, 8.6, 6.6), 2, 2);
    p.drawLine(QPointF(24.4, 31.2), QPointF(26.6, 31.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 34, 64));
    p.drawEllipse(QPointF(20.6, 32.6), 1.25, 1.35);
    p.drawEllipse(QPointF(30.4, 32.6), 1.25, 1.35);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(17.8, 30.8), 0.6, 0.6);
    p.drawEllipse(QPointF(28.6, 30.8), 0.6, 0.6);
    p.setPen(QPen(kHair, 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 27), QPointF(23, 26.3));
    p.drawLine(QPointF(28, 26.3), QPointF(34, 27));
    p.setPen(QPen(QColor(0, 150, 184), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25.8, 36.4), QPointF(24.6, 39.6));
    p.drawLine(QPointF(24.6, 39.6), QPointF(26, 39.9));
    p.setPen(QPen(QColor(0, 92, 128), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // From 200 to 340 degrees is the lower part of the ellipse, which makes the mouth curve
    // upwards at its ends.
    p.drawArc(QRectF(20, 38.4, 11, 6), 200 * 16, 140 * 16);
    p.end();

    QImage small = big.scaled(51, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb c = small.pixel(x, y);
            // The white glints are the only colour above with any red in it; here they turn into
            // (0, 255, 255).
            small.setPixel(x, y, qRgb(0, qGreen(c), qBlue(c)));
        }
    return small;
}
