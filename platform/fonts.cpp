#include "fonts.h"

#include <array>

namespace {

struct Substitute {
    std::string_view face;
    const char* family;
    int stretch;  // percent of the face's own width
    QFont::Weight weight;
};

constexpr std::array substitutes{
    Substitute{"MS Sans Serif", "Liberation Sans", 100, QFont::Normal},
    Substitute{"Verdana", "DejaVu Sans", 100, QFont::Normal},
    Substitute{"System", "Liberation Sans", 100, QFont::Bold},
    Substitute{"Terminal", "DejaVu Sans Mono", 100, QFont::Normal},
    Substitute{"Kartika", "DejaVu Sans", 100, QFont::Normal},
    Substitute{"Symbol", "DejaVu Sans", 100, QFont::Normal},
};

const Substitute& lookup(std::string_view face) {
    for (const Substitute& s : substitutes)
        if (s.face == face) return s;
    return substitutes.front();
}

}  // namespace

QFont substituteFont(std::string_view face, int pixelSize, bool antialias) {
    const Substitute& s = lookup(face);
    QFont font(QString::fromLatin1(s.family));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setWeight(s.weight);
    font.setStretch(s.stretch);
    font.setStyleStrategy(antialias ? QFont::PreferDefault : QFont::NoAntialias);
    return font;
}

QString substituteText(std::string_view face, const QString& text) {
    if (face != "Symbol") return text;
    // The symbol face puts the element-of sign where the Cyrillic code page has capital O.
    QString mapped = text;
    mapped.replace(QChar(0x041E), QChar(0x2208));
    return mapped;
}
