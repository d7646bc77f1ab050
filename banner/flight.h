#pragma once

#include "canvas.h"

// The airliner's flight over the sky banner: one step moves the sprite 5 columns left along a sine
// wave, shows the clean sky through the sprite's key colour and restores the sky just right of the
// new place. When steps run, and the repaint of the banner, are left to the window.
namespace banner {

// The vertical offset of the plane at a phase, in banner rows, positive downward.
int flightOffset(int phase);

// One flight step. phase is Image7's Tag (multiples of 5 from 0 to 1035); sky is Image6's picture,
// written; clean is Image8's, the unchanging sky; sprite is Image7's, with its key colour at (2,
// 2).
void flightStep(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite);

}  // namespace banner
