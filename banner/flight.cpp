#include "flight.h"

#include <algorithm>
#include <cmath>

namespace banner {

namespace {

constexpr int kPhaseStep = 5;
constexpr int kPhaseModulus = 1040;  // one pass: 208 steps
// Sprite pixel (i, j) lands on banner pixel (i + kLeft - p, j + kTop + h).
constexpr int kLeft = 942;
constexpr int kTop = 30;
// Drawn part of the sprite: columns and rows from 1 to these.
constexpr int kLastColumn = 96;
constexpr int kLastRow = 41;
// Restored: the three columns just right of the box, from one row above it to one below.
constexpr int kRestoreColumns = 3;
constexpr int kRestoreRows = kLastRow + 2;

}  // namespace

// Truncated toward zero, so the wave is flattened at 0: p = 5, 10, 15 give 2, 4, 7. Plain double
// gives the same 208 offsets as extended precision would.
int flightOffset(int phase) { return static_cast<int>(std::sin(phase / 40.0) * 20); }

void flightStep(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite) {
    phase = (phase + kPhaseStep) % kPhaseModulus;
    const int dx = kLeft - phase;
    const int dy = kTop + flightOffset(phase);
    const TColor key = sprite.Pixels(2, 2);

    // Sprite ranges whose targets lie in the banner; the rest is neither read nor written.
    const int firstColumn = std::max(1, -dx),
              lastColumn = std::min(kLastColumn, sky.Width() - 1 - dx);
    const int firstRow = std::max(1, -dy), lastRow = std::min(kLastRow, sky.Height() - 1 - dy);
    for (int i = firstColumn; i <= lastColumn; ++i) {
        for (int j = firstRow; j <= lastRow; ++j) {
            const int x = i + dx, y = j + dy;
            const TColor c = sprite.Pixels(i, j);
            sky.setPixels(x, y, c == key ? clean.Pixels(x, y) : c);
        }
    }

    const int restoreLeft = dx + kLastColumn + 1;
    for (int k = 0; k < kRestoreRows; ++k) {
        const int y = k + dy;
        for (int x = restoreLeft; x < restoreLeft + kRestoreColumns; ++x) {
            if (sky.contains(x, y)) sky.setPixels(x, y, clean.Pixels(x, y));
        }
    }
}

}  // namespace banner
