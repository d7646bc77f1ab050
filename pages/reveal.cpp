#include "reveal.h"

#include <algorithm>

namespace pages {

namespace {

// 1 -> 2 -> ... -> 441 -> 0: a reveal takes 441 steps, the last of which only ends it.
constexpr int kCounterModulus = 442;

// The last x of row i and the last y of column i inside a picture; 0 when the row or the column
// lies outside it.
int lastInRow(const TCanvas& c, int i) { return i < c.Height() ? std::min(i, c.Width() - 1) : 0; }
int lastInColumn(const TCanvas& c, int i) {
    return i < c.Width() ? std::min(i, c.Height() - 1) : 0;
}

// Ring i is the pixels with max(x, y) = i and x, y >= 1, copied as row i for x = 1..i and then
// column i for y = 1..i, so the corner (i, i) is copied twice. On a 441 x 345 page, ring 400 is
// only its column: row 400 lies below the page, and column 400 is cut at y = 344.
void copyRing(const TCanvas& page, int i, TCanvas& out) {
    const int lastX = std::min(lastInRow(page, i), lastInRow(out, i));
    const int lastY = std::min(lastInColumn(page, i), lastInColumn(out, i));
    for (int x = 1; x <= lastX; ++x)
        out.setPixels(x, i, page.Pixels(x, i));
    for (int y = 1; y <= lastY; ++y)
        out.setPixels(i, y, page.Pixels(i, y));
}

}  // namespace

void revealStep(std::span<const RevealPage> pages, const std::function<TCanvas&()>& display) {
    for (const RevealPage& each : pages) {
        int& counter = *each.counter;
        if (counter <= 0) continue;
        counter = (counter + 1) % kCounterModulus;
        const int ring = counter - 1;
        // Every ring from 1 to 440 has pixels inside the pictures: at least its column's top.
        if (ring >= 1) copyRing(*each.page, ring, display());
    }
}

}  // namespace pages
