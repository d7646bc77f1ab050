#include "pages/reveal.h"

namespace pages {

namespace {

// 1 -> 2 -> ... -> 441 -> 0: a reveal takes 441 steps, the last of which only ends it.
constexpr int kCounterModulus = 442;

// Ring i is the pixels with max(x, y) = i and x, y >= 1: row i for x = 1..i, then column i for
// y = 1..i. Both come from the same page, so the second copy of the corner (i, i) is left out, and
// each edge goes over as one rectangle of device blocks. On a 441 x 345 page, ring 400 is only its
// column: row 400 lies below the page, and column 400 is cut at y = 344.
void copyRing(const TCanvas& page, int i, TCanvas& out) {
    out.copyRect(page, {1, i, i, i});
    out.copyRect(page, {i, 1, i, i - 1});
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
