#pragma once

#include <QByteArray>
#include <QImage>

// An uncompressed 24-bit Windows bitmap: the 14-byte file header, the 40-byte info header, then
// the rows from the bottom up, each padded to a multiple of 4 bytes. Written by hand so that the
// layout is exactly this one whatever Qt's own writer would choose.
QByteArray encodeBmp24(const QImage& image);
