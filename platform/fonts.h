#pragma once

#include <QFont>
#include <QString>

#include <string_view>

// The faces named by the layout and the pages are those of another desktop. This table maps
// each onto an installed face, with the stretch and spacing that make its widths match.

// Sizes are points at the layout's 96 pixels per inch, rounded to whole pixels.
constexpr int pointsToPixels(int points) { return (points * 96 + 36) / 72; }

QFont substituteFont(std::string_view face, int pixelSize, bool antialias);

// Some faces draw other glyphs for the same character codes ("Symbol").
QString substituteText(std::string_view face, const QString& text);
