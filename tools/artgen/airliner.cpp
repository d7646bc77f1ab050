#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "drawings.h"

namespace {

// The airliner is designed in units of its own: nose at u = 0, tail at u = 100, fin top at v = 0,
// engine bottom at v = 40, with v downward. Proportions are those seen on screen; the sprite
// stretches them to make up for the banner's non-uniform scaling.
constexpr QRectF kBody(0, 0, 100, 40);

QPainterPath fuselage() {
    QPainterPath p;
    p.moveTo(0.8, 26);
    p.cubicTo(1.4, 20, 7, 16.2, 15, 16);
    p.lineTo(84, 16);
    p.cubicTo(92, 16, 96.5, 15.4, 100, 15);
    p.lineTo(100, 18.6);
    p.cubicTo(93, 21.5, 80, 30.6, 66, 31);
    p.lineTo(11, 31);
    p.cubicTo(4.5, 31, 0.8, 29, 0.8, 26);
    p.closeSubpath();
    return p;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

const QColor kOutline(96, 112, 140);
const QColor kLivery(28, 78, 170);
const QColor kLiveryDark(18, 52, 128);
const QColor kGlass(34, 50, 82);

// Draws the airliner into body units; the caller's transform places it.
void paintAirliner(QPainter& p, qreal outline, bool detail) {
    const QPen edge(kOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Fin and far stabiliser first: the fuselage overlaps their roots.
    QLinearGradient finFill(88, 0, 80, 20);
    finFill.setColorAt(0, kLivery.lighter(115));
    finFill.setColorAt(1, kLiveryDark);
    p.setPen(QPen(kLiveryDark.darker(130), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(finFill);
    p.drawPath(polygon({{71, 17}, {87.5, 1.2}, {96.5, 1.2}, {99.6, 16.5}}));

    const QPainterPath body = fuselage();
    QLinearGradient skin(0, 16, 0, 31);
    skin.setColorAt(0, QColor(252, 253, 255));
    skin.setColorAt(0.55, QColor(238, 242, 248));
    skin.setColorAt(1, QColor(196, 205, 220));
    p.setPen(edge);
    p.setBrush(skin);
    p.drawPath(body);

    // Cheat line along the fuselage, kept inside its outline.
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(kLivery);
    p.drawRect(QRectF(0, 23.6, 101, 2.2));
    p.restore();

    p.setPen(Qt::NoPen);
    p.setBrush(kGlass);
    p.drawPath(polygon({{3.4, 21.2}, {6.8, 18.2}, {11.6, 18.2}, {11.2, 21.2}}));

    // Near stabiliser at the tail cone.
    p.setPen(QPen(kOutline, outline * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(214, 221, 233));
    p.drawPath(polygon({{82, 21.6}, {95.5, 18.4}, {99.6, 18.4}, {97.2, 22}}));

    // Near wing, swept back and down from the wing root.
    QLinearGradient wingFill(40, 27, 70, 36);
    wingFill.setColorAt(0, QColor(196, 206, 222));
    wingFill.setColorAt(1, QColor(150, 164, 188));
    p.setPen(edge);
    p.setBrush(wingFill);
    p.drawPath(polygon({{33, 26.4}, {56, 26.4}, {77, 35.4}, {70, 36.6}}));

    // Engine under the wing: pylon, nacelle, dark intake, exhaust cone.
    p.setBrush(QColor(200, 208, 222));
    p.drawPath(polygon({{38, 31.6}, {47, 29.4}, {48, 32.6}, {40, 33.4}}));
    p.setBrush(QColor(246, 248, 252));
    p.drawRoundedRect(QRectF(26.5, 30.6, 20, 9), 4, 4);
    p.setBrush(QColor(150, 160, 180));
    p.drawPath(polygon({{46.5, 32.2}, {51.6, 33.6}, {51.6, 36.6}, {46.5, 38.0}}));
    p.setPen(Qt::NoPen);
    p.setBrush(kLivery);
    p.drawRect(QRectF(33, 30.9, 2.6, 8.4));
    p.setBrush(kGlass);
    p.drawEllipse(QRectF(26.9, 31.2, 3.8, 7.8));

    if (detail) {
        p.setBrush(kGlass);
        for (qreal u = 15.5; u < 72; u += 2.6)
            p.drawEllipse(QRectF(u, 19.6, 1.4, 1.8));
    }
}

// Puts the design box onto target, which may have a different aspect ratio.
QTransform fit(const QRectF& target) {
    QTransform t;
    t.translate(target.left(), target.top());
    t.scale(target.width() / kBody.width(), target.height() / kBody.height());
    return t;
}

}  // namespace

QImage drawPlane() {
    constexpr QRgb kKey = qRgb(255, 0, 0);
    // The banner shows 1024 x 105 pixels in 441 x 69, so a sprite pixel is 0.43 screen pixels
    // wide and 0.66 tall: drawn 1.5 times wider than it is tall, the plane looks right on screen.
    const QRect allowed(5, 9, 88, 24);  // columns 5..92, rows 9..32
    const QRectF box(5.4, 9.3, 87.2, 23.0);

    QImage layer(97, 42, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(allowed);
        p.setTransform(fit(box));
        paintAirliner(p, 0.9, false);
    }

    // Windows one pixel each, two pixels apart, in the row the window band falls on.
    const int windowRow = int(box.top() + 20.5 * box.height() / kBody.height());
    for (int x = 19; x <= 68; x += 2)
        layer.setPixel(x, windowRow, qRgb(40, 58, 92));

    // Key against red: edge pixels that are mostly plane keep their blend with a mid-sky blue,
    // the others become background, so no pink fringe shows over the sky.
    const QColor sky(118, 168, 226);
    QImage sprite(97, 42, QImage::Format_RGB32);
    for (int y = 0; y < 42; ++y) {
        for (int x = 0; x < 97; ++x) {
            const QRgb c = layer.pixel(x, y);  // premultiplied
            const int a = qAlpha(c);
            if (a < 128) {
                sprite.setPixel(x, y, kKey);
                continue;
            }
            auto over = [a](int plane, int back) { return plane + back * (255 - a) / 255; };
            QRgb v = qRgb(over(qRed(c), sky.red()), over(qGreen(c), sky.green()),
                          over(qBlue(c), sky.blue()));
            if (v == kKey) v = qRgb(254, 0, 0);
            sprite.setPixel(x, y, v);
        }
    }
    return sprite;
}

QImage drawIcon(int size, int scale) {
    QImage icon(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    icon.setDevicePixelRatio(scale);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);

    const qreal s = size;
    const QRectF tile(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QLinearGradient skyFill(0, tile.top(), 0, tile.bottom());
    skyFill.setColorAt(0, QColor(44, 112, 204));
    skyFill.setColorAt(1, QColor(160, 206, 244));
    p.setPen(QPen(QColor(30, 80, 160), qMax(1.0, s / 64)));
    p.setBrush(skyFill);
    p.drawRoundedRect(tile, s * 0.18, s * 0.18);

    // A cloud low on the right, under the plane.
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QPointF(s * 0.46, s * 0.76), s * 0.12, s * 0.09);
    cloud.addEllipse(QPointF(s * 0.62, s * 0.70), s * 0.16, s * 0.14);
    cloud.addEllipse(QPointF(s * 0.78, s * 0.76), s * 0.11, s * 0.09);
    cloud.addRoundedRect(QRectF(s * 0.34, s * 0.74, s * 0.55, s * 0.11), s * 0.05, s * 0.05);
    QLinearGradient cloudFill(0, s * 0.56, 0, s * 0.85);
    cloudFill.setColorAt(0, Qt::white);
    cloudFill.setColorAt(1, QColor(214, 226, 244));
    p.setPen(Qt::NoPen);
    p.setBrush(cloudFill);
    p.drawPath(cloud.simplified());

    // The plane climbing gently across the tile.
    p.save();
    p.translate(s * 0.5, s * 0.45);
    p.rotate(-10);
    const qreal length = s * 0.88;
    p.setTransform(fit(QRectF(-length / 2, -length * 0.2, length, length * 0.4)), true);
    paintAirliner(p, size >= 64 ? 1.0 : 1.6, size >= 64);
    p.restore();
    return icon;
}
