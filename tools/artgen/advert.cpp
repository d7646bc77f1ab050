/*
 * Paints a small advert, a man in a hard hat holding a laptop in front of a web page, with an
 * address strip below, and returns it as an image. The shapes go down from back to front with a
 * single painter, so each block may cover the edges of earlier ones and their order matters. Pen
 * and brush carry over from step to step until they are set again.
 */
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "drawings.h"

// Coordinates below are in units of a 105 by 120 picture whatever the scale; scale 2 gives 210 by
// 240 pixels. The scale must be at least 1, as 0 makes a null image that cannot be painted on.
QImage drawAdvert(int scale) {
    QImage ad(105 * scale, 120 * scale, QImage::Format_RGB32);
    // Set before the painter is opened, because the painter takes its scaling from the image at
    // that point.
    ad.setDevicePixelRatio(scale);
    QPainter p(&ad);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient back(0, 0, 0, 104);
    back.setColorAt(0, QColor(214, 228, 246));
    back.setColorAt(1, QColor(178, 200, 232));
    // A new QImage holds undefined pixels. This fill covers rows 0 to 103 and the address strip
    // the remaining 16, so together they leave none unset.
    p.fillRect(QRect(0, 0, 105, 104), back);

    // The web page behind him: a browser window with title bar, address bar and content.
    const QRectF page(6.5, 5.5, 92, 92);
    // The half-unit edges let the pen, 1 wide, fill whole pixels at scale 1: the left edge at 6.5
    // spans 6 to 7.
    p.setPen(QPen(QColor(120, 140, 176), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 108, 196));
    p.drawRoundedRect(QRectF(7, 6, 91, 9), 2.5, 2.5);
    // Squares off the lower corners of the rounded title bar, which also ends at y 15.
    p.drawRect(QRectF(7, 11, 91, 4));
    p.setBrush(QColor(255, 255, 255, 220));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(12 + 4.5 * i, 10.5), 1.5, 1.5);
    p.setBrush(QColor(232, 238, 248));
    p.drawRoundedRect(QRectF(10, 17.5, 85, 5), 2.5, 2.5);
    p.setBrush(QColor(240, 150, 40));
    p.drawRect(QRectF(10, 26, 30, 4));
    p.setBrush(QColor(200, 210, 226));
    // Left-hand lines cycle through widths 16, 13 and 10. Right-hand ones start at 79 or 82 with
    // widths 16 or 13, so they all end at x 95.
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(10, 34 + 6 * i, 16 - (i % 3) * 3, 2));
        p.drawRect(QRectF(79 + (i % 2) * 3, 34 + 6 * i, 16 - (i % 2) * 3, 2));
    }
    p.setBrush(QColor(140, 196, 120));
    p.drawRect(QRectF(68, 26, 27, 4));

    // The man: shoulders and arms, then the head under a hard hat.
    const QColor skin(246, 204, 166);
    const QColor skinShade(224, 172, 134);
    const QColor shirt(36, 96, 176);
    const QColor vest(250, 128, 32);
    QPainterPath body;
    body.moveTo(20, 104);
    body.cubicTo(20, 70, 30, 60, 52.5, 58);
    body.cubicTo(75, 60, 85, 70, 85, 104);
    body.closeSubpath();
    p.setBrush(shirt);
    p.drawPath(body);
    p.setBrush(vest);
    // Intersecting with the body keeps the vest's upper corners from sticking out above the curved
    // shoulders.
    p.drawPath(QPainterPath(body).intersected([] {
        QPainterPath v;
        v.addRect(QRectF(28, 56, 49, 50));
        return v;
    }()));
    p.setBrush(skinShade);
    // The neck runs from y 50 to 60, overlapping the head, which ends at 54, and the body, which
    // starts at 58, so no gap shows between them.
    p.drawRect(QRectF(47, 50, 11, 10));
    p.setBrush(QColor(250, 236, 120));
    p.drawRect(QRectF(28, 76, 49, 2.5));

    // Head.
    p.setBrush(skin);
    // The ears come before the face, which then covers their inner parts.
    p.drawEllipse(QPointF(39.5, 40), 3, 4);
    p.drawEllipse(QPointF(65.5, 40), 3, 4);
    p.drawEllipse(QRectF(40, 24, 25, 30));
    p.setBrush(QColor(120, 76, 44));
    p.drawRoundedRect(QRectF(40, 31, 4, 7), 1.5, 1.5);
    p.drawRoundedRect(QRectF(61, 31, 4, 7), 1.5, 1.5);
    p.setBrush(QColor(40, 40, 56));
    p.drawEllipse(QPointF(47.5, 40), 1.6, 1.9);
    p.drawEllipse(QPointF(57.5, 40), 1.6, 1.9);
    p.setBrush(QColor(250, 160, 150, 110));
    p.drawEllipse(QPointF(45, 45.5), 2.6, 1.8);
    p.drawEllipse(QPointF(60, 45.5), 2.6, 1.8);
    p.setPen(QPen(QColor(150, 70, 60), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock; 200 to 340
    // degrees is the bottom of the ellipse, a smile.
    p.drawArc(QRectF(47, 41.5, 11, 7), 200 * 16, 140 * 16);
    p.setPen(QPen(QColor(90, 60, 40), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(45.5, 36.2), QPointF(49.5, 35.6));
    p.drawLine(QPointF(55.5, 35.6), QPointF(59.5, 36.2));

    // Hard hat: dome, ridge and brim.
    p.setPen(QPen(QColor(196, 140, 10), 1));
    p.setBrush(QColor(252, 204, 36));
    QPainterPath dome;
    dome.moveTo(38, 33);
    dome.cubicTo(38, 16, 67, 16, 67, 33);
    dome.closeSubpath();
    p.drawPath(dome);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 228, 110));
    p.drawRoundedRect(QRectF(50, 18.5, 5, 14), 2, 2);
    p.setPen(QPen(QColor(196, 140, 10), 1));
    p.setBrush(QColor(246, 190, 20));
    // Drawn last, the brim hides the dome's flat base at y 33 and the lower end of the ridge.
    p.drawRoundedRect(QRectF(33.5, 31, 38, 4), 2, 2);

    // The open laptop, screen toward us, held by both hands.
    p.setPen(QPen(QColor(60, 66, 80), 1));
    p.setBrush(QColor(76, 84, 100));
    p.drawRoundedRect(QRectF(31.5, 62.5, 42, 28), 2, 2);
    QLinearGradient screen(0, 65, 0, 88);
    screen.setColorAt(0, QColor(150, 214, 250));
    screen.setColorAt(1, QColor(80, 156, 226));
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    // Leaves a frame 2.5 wide on each side of the lid.
    p.drawRect(QRectF(34, 65, 37, 23));
    p.setBrush(QColor(200, 206, 218));
    QPainterPath base;
    base.moveTo(29, 91);
    base.lineTo(76, 91);
    base.lineTo(79, 96);
    base.lineTo(26, 96);
    base.closeSubpath();
    p.drawPath(base);
    p.setBrush(QColor(150, 158, 174));
    p.drawRect(QRectF(26, 95, 53, 1.5));
    p.setBrush(skin);
    // The hands follow the laptop's base so that they overlap its two ends and seem to grip it.
    p.drawRoundedRect(QRectF(22, 85, 9, 10), 4, 4);
    p.drawRoundedRect(QRectF(74, 85, 9, 10), 4, 4);

    // On the screen: the count of combinations, the program's own subject.
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    // A pixel size is measured in the picture's units, so the text grows with the scale and does
    // not depend on the screen's DPI. Where the named family is not installed, Qt substitutes
    // another and the drawing changes.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(34, 65, 37, 23), Qt::AlignCenter, QStringLiteral("C(k,r)"));

    // The address along the bottom.
    p.fillRect(QRect(0, 104, 105, 16), QColor(22, 56, 124));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(9);
    small.setBold(true);
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 104, 105, 16), Qt::AlignCenter, QStringLiteral("www.xelt.example.org"));
    return ad;
}
