#pragma once

#include <QIcon>
#include <QString>

// The window's icon from its drawings in `folder`: "icon-<size>.png" for each size the icon theme
// gets, and "icon-<size>@2x.png" in twice the pixels. It decodes them when asked and keeps none:
// the window system takes the icon once, when it is given, and what the icon answers is Qt's own
// icon's answer of the same drawings, to the pixel.
QIcon iconOfEverySize(const QString& folder);
