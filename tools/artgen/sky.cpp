#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "drawings.h"

namespace {

// A fixed pseudo-random sequence (xorshift32) shapes the clouds' puffs; the standard library's
// distributions differ between implementations, this does not.
class Sequence {
  public:
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    // A value in [lo, hi).
    qreal next(qreal lo, qreal hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * qreal(state_ >> 8) / qreal(1 << 24);
    }

  private:
    std::uint32_t state_;
};

// A cumulus in on-screen units (the banner's 441 x 69): middle of its flat base, width, height.
struct Cloud {
    qreal x, y, width, height;
    std::uint32_t seed;
};

constexpr std::array kClouds{
    Cloud{62, 46, 104, 28, 11}, Cloud{160, 22, 46, 13, 23}, Cloud{246, 55, 84, 20, 37},
    Cloud{330, 26, 60, 17, 41}, Cloud{408, 50, 80, 24, 53}, Cloud{-6, 20, 34, 10, 83},
    Cloud{448, 18, 30, 9, 97},
};

struct Puff {
    QPointF centre;
    qreal radius;
};

// The billows along the top, biggest in the middle so that the heap rises to a dome, and a lower
// row of puffs in front that rounds off the base.
struct Heap {
    std::vector<Puff> billows;  // from the back (highest) to the front
    std::vector<Puff> base;
};

Heap heapOf(const Cloud& c) {
    Sequence rnd(c.seed);
    Heap heap;
    const int n = 3 + int(c.width / 22);
    for (int i = 0; i < n; ++i) {
        const qreal t = (i + 0.5) / n - 0.5 + rnd.next(-0.25, 0.25) / n;
        const qreal dome = std::sqrt(std::max(0.0, 1 - 4 * t * t));
        const qreal r = c.height * (0.3 + 0.34 * dome) * rnd.next(0.75, 1.2);
        const qreal top = c.y - c.height * (0.35 + 0.65 * dome) * rnd.next(0.8, 1.0);
        heap.billows.push_back({{c.x + t * (c.width - 1.4 * r), top + r}, r});
    }
    std::stable_sort(heap.billows.begin(), heap.billows.end(), [](const Puff& a, const Puff& b) {
        return a.centre.y() - a.radius < b.centre.y() - b.radius;
    });
    for (int i = 0; i < n - 2; ++i) {
        const qreal t = (i + 1.5) / n - 0.5 + rnd.next(-0.3, 0.3) / n;
        const qreal r = c.height * 0.34 * rnd.next(0.8, 1.1);
        heap.base.push_back({{c.x + t * (c.width - 2 * r), c.y - r * 0.55}, r});
    }
    return heap;
}

// Each billow in its blue-grey shade, then its sunlit part a little higher, so that a shaded rim
// stays under every billow; the base in one smooth gradient, cut flat.
void paintCloud(QPainter& p, const Cloud& c) {
    const qreal top = c.y - c.height;
    QLinearGradient shade(0, top, 0, c.y);
    shade.setColorAt(0, QColor(238, 243, 251));
    shade.setColorAt(0.5, QColor(220, 229, 244));
    shade.setColorAt(1, QColor(172, 189, 220));
    QLinearGradient lit(0, top, 0, c.y);
    lit.setColorAt(0, QColor(255, 255, 255));
    lit.setColorAt(0.6, QColor(248, 250, 254));
    lit.setColorAt(1, QColor(222, 231, 245));
    QLinearGradient base(0, top, 0, c.y);
    base.setColorAt(0, QColor(255, 255, 255));
    base.setColorAt(0.55, QColor(244, 247, 253));
    base.setColorAt(1, QColor(188, 203, 230));

    const Heap heap = heapOf(c);
    p.save();
    p.setClipRect(QRectF(-100, -100, 700, c.y + 100));
    for (const Puff& f : heap.billows) {
        p.setBrush(shade);
        p.drawEllipse(f.centre, f.radius, f.radius);
        p.setBrush(lit);
        p.drawEllipse(f.centre - QPointF(f.radius * 0.08, f.radius * 0.14), f.radius * 0.84,
                      f.radius * 0.84);
    }
    // A band under the base puffs closes the gaps between them, where rims would show.
    p.setBrush(base);
    const Puff& first = heap.base.front();
    const Puff& last = heap.base.back();
    const qreal band = 1.2 * std::min(first.radius, last.radius);
    p.drawRect(QRectF(first.centre.x(), c.y - band, last.centre.x() - first.centre.x(), band));
    for (const Puff& f : heap.base)
        p.drawEllipse(f.centre, f.radius, f.radius);
    p.restore();
}

// Softens the clouds' edges: a box blur of the given radius in each direction, run twice.
QImage soften(const QImage& layer, int rx, int ry) {
    QImage img = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width();
    const int h = img.height();
    auto pass = [&](bool across, int radius) {
        QImage out(w, h, img.format());
        const int n = across ? w : h;
        const int lines = across ? h : w;
        for (int line = 0; line < lines; ++line) {
            auto at = [&](int i) -> QRgb {
                i = std::clamp(i, 0, n - 1);
                return across ? img.pixel(i, line) : img.pixel(line, i);
            };
            for (int i = 0; i < n; ++i) {
                int sum[4] = {0, 0, 0, 0};
                for (int d = -radius; d <= radius; ++d) {
                    const QRgb v = at(i + d);
                    sum[0] += qAlpha(v);
                    sum[1] += qRed(v);
                    sum[2] += qGreen(v);
                    sum[3] += qBlue(v);
                }
                const int m = 2 * radius + 1;
                const QRgb v = qRgba(sum[1] / m, sum[2] / m, sum[3] / m, sum[0] / m);
                across ? out.setPixel(i, line, v) : out.setPixel(line, i, v);
            }
        }
        img = out;
    };
    for (int round = 0; round < 2; ++round) {
        pass(true, rx);
        pass(false, ry);
    }
    return img;
}

}  // namespace

QImage drawSky() {
    QImage sky(1024, 105, QImage::Format_RGB32);
    QPainter p(&sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(1024.0 / 441.0, 105.0 / 69.0);
    QLinearGradient air(0, 0, 0, 69);
    air.setColorAt(0, QColor(52, 116, 204));
    air.setColorAt(0.55, QColor(108, 164, 228));
    air.setColorAt(1, QColor(186, 216, 244));
    p.fillRect(QRectF(0, 0, 441, 69), air);
    p.end();

    QImage clouds(sky.size(), QImage::Format_ARGB32_Premultiplied);
    clouds.fill(Qt::transparent);
    QPainter c(&clouds);
    c.setRenderHint(QPainter::Antialiasing);
    c.scale(1024.0 / 441.0, 105.0 / 69.0);
    c.setPen(Qt::NoPen);
    for (const Cloud& cloud : kClouds)
        paintCloud(c, cloud);
    c.end();

    QPainter out(&sky);
    out.drawImage(0, 0, soften(clouds, 3, 2));
    return sky;
}
