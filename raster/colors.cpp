#include "raster/colors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

TColor ColorToRGB(TColor c) {
    if (!isSystemColor(c)) return c & 0xFFFFFF;
    const QPalette palette = QGuiApplication::palette();
    QColor q;
    switch (c) {
        case clWindowText:
            q = palette.color(QPalette::WindowText);
            break;
        case clHighlight:
            q = palette.color(QPalette::Highlight);
            break;
        case clBtnFace:
            q = palette.color(QPalette::Button);
            break;
        default:
            q = palette.color(QPalette::Window);
            break;
    }
    return TColor(q.red()) | TColor(q.green()) << 8 | TColor(q.blue()) << 16;
}

QColor toQColor(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}
