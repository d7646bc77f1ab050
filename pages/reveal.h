#pragma once

#include <functional>
#include <span>

#include "raster/canvas.h"

// The reveal of drawn pages into the display picture: each running reveal copies one more ring of
// its page per step, so the page shows as a square growing from the top-left corner. It leaves the
// counters' starting, the timer and the repaint to the window.
namespace pages {

// A page as the reveal sees it: its counter (the page picture's Tag; 0 or less is idle, 1 just
// started, 2 to 441 running) and its picture.
struct RevealPage {
    int* counter;
    TCanvas* page;
};

// One reveal step over the pages in the order given; where two pages copy the same pixel, the later
// one stays. display() gives the visible picture's canvas and is called only when a pixel is about
// to be copied, because its first call is what gives the display its (white) picture.
void revealStep(std::span<const RevealPage> pages, const std::function<TCanvas&()>& display);

}  // namespace pages
