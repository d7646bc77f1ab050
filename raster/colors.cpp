#include "raster/colors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

TColor rgbOf(const QColor& q) {
    return TColor(q.red()) | TColor(q.green()) << 8 | TColor(q.blue()) << 16;
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kLegible = 4.5;

}  // namespace

TColor ColorToRGB(TColor c) {
    if (!isSystemColor(c)) return c & 0xFFFFFF;
    const QPalette palette = QGuiApplication::palette();
    switch (c) {
        case clWindowText:
            return rgbOf(palette.color(QPalette::WindowText));
        case clHighlight:
            return rgbOf(palette.color(QPalette::Highlight));
        case clBtnFace:
            return rgbOf(palette.color(QPalette::Button));
        default:
            return rgbOf(palette.color(QPalette::Window));
    }
}

QColor toQColor(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}

TColor colorOnFixedGround(TColor c) {
    if (!isSystemColor(c)) return c & 0xFFFFFF;
    switch (c) {
        case clWindowText:
            return clBlack;
        case clHighlight:
            return 0x800000;
        default:
            return 0xF0F0F0;
    }
}

QColor legibleOn(const QColor& ink, const QColor& ground) {
    if (contrast(ink, ground) >= kLegible) return ink;
    // Towards whichever end stands out further from this ground; each step of lightness changes
    // the contrast one way only, so the first that reaches it is the nearest.
    const bool darker = contrast(Qt::black, ground) >= contrast(Qt::white, ground);
    float hue = 0, saturation = 0, lightness = 0;
    ink.getHslF(&hue, &saturation, &lightness);
    QColor moved = ink;
    for (int step = 1; step <= 100; ++step) {
        const float l = std::clamp(
            darker ? lightness * (1 - step / 100.f) : lightness + (1 - lightness) * step / 100.f,
            0.f, 1.f);
        // Measured as it is drawn, in eight bits a channel.
        moved = QColor(QColor::fromHslF(hue, saturation, l).rgb());
        if (contrast(moved, ground) >= kLegible) break;
    }
    return moved;
}
