#pragma once

#include <QIcon>
#include <QString>

// The window's icon from its drawings in `folder`: "icon-<size>.png" for each size the icon theme
// gets, and "icon-<size>@2x.png" in twice the pixels. It decodes them when asked and keeps none:
// the window system takes the icon once, when it is given, and what the icon answers is Qt's own
// icon's answer of the same drawings, to the pixel.
QIcon iconOfEverySize(const QString& folder);

class QIconEngine;
// The icon's engine, for a Qt that asks an icon engine at a scale above 1 for the size in device
// pixels (Qt 6.4) or in logical ones (6.8 on).
QIconEngine* newIconEngine(const QString& folder, bool askedInDevicePixels);
// Which the running Qt does, learnt from what it asks for a 1 x 1 icon at scale 2.
bool iconEnginesAskInDevicePixels();
