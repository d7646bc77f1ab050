#include "flight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace banner {

namespace {

constexpr int kPhaseStep = 5;
constexpr int kPhaseModulus = 1040;  // one pass: 208 steps
constexpr int kStepsPerPass = kPhaseModulus / kPhaseStep;
// Sprite pixel (i, j) lands on banner pixel (i + kLeft - p, j + kTop + h).
constexpr int kLeft = 942;
constexpr int kTop = 30;
// Drawn part of the sprite: columns and rows from 1 to these.
constexpr int kLastColumn = 96;
constexpr int kLastRow = 41;
// Restored: the three columns just right of the box, from one row above it to one below.
constexpr int kRestoreColumns = 3;
constexpr int kRestoreRows = kLastRow + 2;

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// Rows first, with plain pointers: the box reads only the sprite and the clean sky and writes only
// the banner, so the order of its pixels does not matter. Gives back whether any word changed.
bool drawRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict sprite,
             const std::uint32_t* __restrict clean, int count, std::uint32_t key) {
    std::uint32_t changed = 0;
    for (int n = 0; n < count; ++n) {
        const std::uint32_t s = sprite[n];
        // All ones where the sprite has the key colour; a select without a branch.
        const std::uint32_t sky = 0u - std::uint32_t((s & kRgb) == key);
        const std::uint32_t value = kOpaque | (clean[n] & sky) | (s & ~sky);
        changed |= out[n] ^ value;
        out[n] = value;
    }
    return changed != 0;
}

}  // namespace

// Truncated toward zero, so the wave is flattened at 0: p = 5, 10, 15 give 2, 4, 7. Plain double
// gives the same 208 offsets as extended precision would.
int flightOffset(int phase) { return static_cast<int>(std::sin(phase / 40.0) * 20); }

void flightStep(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite) {
    phase = (phase + kPhaseStep) % kPhaseModulus;
    const int dx = kLeft - phase;
    const int dy = kTop + flightOffset(phase);
    const TColor key = sprite.pixel(2, 2);
    TBitmap& out = sky.bitmap();
    const TBitmap& cleanPixels = clean.bitmap();
    const TBitmap& spritePixels = sprite.bitmap();

    // Sprite ranges whose targets lie in the banner; the rest is neither read nor written.
    const int firstColumn = std::max(1, -dx);
    const int lastColumn = std::min({kLastColumn, sprite.Width() - 1, sky.Width() - 1 - dx});
    const int firstRow = std::max(1, -dy);
    const int lastRow = std::min({kLastRow, sprite.Height() - 1, sky.Height() - 1 - dy});
    // Only the rows that changed go to the repaint, across the box and the restored columns.
    int firstChanged = sky.Height(), lastChanged = -1;
    const auto changedRow = [&](int y) {
        firstChanged = std::min(firstChanged, y);
        lastChanged = std::max(lastChanged, y);
    };
    for (int j = firstRow; j <= lastRow; ++j) {
        const int y = j + dy;
        const int x = firstColumn + dx;
        if (drawRow(out.row(y) + x, spritePixels.row(j) + firstColumn, cleanPixels.row(y) + x,
                    lastColumn - firstColumn + 1, key))
            changedRow(y);
    }

    const int restoreLeft = std::max(dx + kLastColumn + 1, 0);
    const int restoreRight = std::min(dx + kLastColumn + kRestoreColumns, sky.Width() - 1);
    const int restoreTop = std::max(dy, 0);
    const int restoreBottom = std::min(dy + kRestoreRows - 1, sky.Height() - 1);
    for (int y = restoreTop; y <= restoreBottom; ++y) {
        std::uint32_t* line = out.row(y);
        const std::uint32_t* from = cleanPixels.row(y);
        for (int x = restoreLeft; x <= restoreRight; ++x) {
            const std::uint32_t value = kOpaque | from[x];
            if (line[x] == value) continue;
            line[x] = value;
            changedRow(y);
        }
    }

    if (lastChanged >= 0)
        sky.markDirty({firstColumn + dx, firstChanged, restoreRight, lastChanged});
}

void Flight::step(int& phase, bool shown, TCanvas& sky, const TCanvas& clean,
                  const TCanvas& sprite) {
    if (!shown) {
        phase = (phase + kPhaseStep) % kPhaseModulus;
        missed_ = std::min(missed_ + 1, kStepsPerPass);
        return;
    }
    if (missed_ > 0) {
        int replayed =
            ((phase - missed_ * kPhaseStep) % kPhaseModulus + kPhaseModulus) % kPhaseModulus;
        for (; missed_ > 0; --missed_)
            flightStep(replayed, sky, clean, sprite);
    }
    flightStep(phase, sky, clean, sprite);
}

}  // namespace banner
