#pragma once

#include <cstdint>
#include <vector>

#include "raster/canvas.h"

// The airliner's flight over the sky banner: one step moves the sprite 5 columns left along a sine
// wave, shows the clean sky through the sprite's key colour and restores the sky just right of the
// new place. When steps run, and the repaint of the banner, are left to the window.
namespace banner {

// The vertical offset of the plane at a phase, in banner rows, positive downward.
int flightOffset(int phase);

// One flight step. phase is Image7's Tag (multiples of 5 from 0 to 1035); sky is Image6's picture,
// written; clean is Image8's, the unchanging sky; sprite is Image7's, with its key colour at (2,
// 2). Pictures at one whole scale are keyed per device pixel, others a logical pixel at a time.
// The rows that changed, across the box and the restored columns, are marked for the repaint.
void flightStep(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite);

// The flight over a banner that may be hidden. While it is hidden a step only moves the phase on;
// the first step on it shown again first draws what the missed steps would have drawn. A step
// writes only pixels of the sprite and of the clean sky, and one pass of 208 steps writes every
// place that any step writes, so replaying the missed steps, at most one pass of them, leaves
// exactly the picture of flying step by step (as long as the sprite and the clean sky stayed as
// they were, which nothing in the window changes).
class Flight {
  public:
    void step(int& phase, bool shown, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite);
    // Steps that were not run one by one, taken at once: the phase moves on as they would have
    // moved it, and on a shown banner they are drawn now, at most one pass of them.
    void skip(int& phase, std::int64_t steps, bool shown, TCanvas& sky, const TCanvas& clean,
              const TCanvas& sprite);

    // Columns of a row, from left to right; none when left > right.
    struct Span {
        int left, right;
    };
    // What the flight knows of the pictures it flies over, so that a step leaves alone the parts
    // of its box where it would write the clean sky over itself: for each banner row the columns
    // where the sky may differ from the clean sky, for each sprite row those not in the key
    // colour. Learnt from the pictures when they are new to it; it holds while nothing else
    // draws on them, as nothing in the window does.
    struct Known {
        std::uint64_t sky = 0, clean = 0, sprite = 0;  // the pictures' ids, 0 for none
        std::uint32_t key = 0;
        std::vector<Span> unclean, drawn;
    };

  private:
    // Draws the missed steps that led to phase.
    void replay(int phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite);
    // One step drawn with what is known of the pictures.
    void draw(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite);

    int missed_ = 0;
    Known known_;
};

}  // namespace banner
