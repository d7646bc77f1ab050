#include "../support/picture.h"
#include "banner/flight.h"
#include "fixture.h"

// The banner hidden by the first click and shown again: nothing is drawn while it is hidden, and
// once shown it holds what flying step by step over the layout's pictures would have left.
TEST_F(WindowTest, HiddenBannerShowsWhatStepByStepFlyingLeft) {
    TBitmap skyBitmap = form->Image8->Picture(), cleanBitmap = form->Image8->Picture();
    TBitmap spriteBitmap = form->Image7->Picture();
    TCanvas sky(skyBitmap, false), clean(cleanBitmap, false), sprite(spriteBitmap, false);
    int phase = 0;
    const auto fly = [&](int steps) {
        for (int s = 0; s < steps; ++s)
            banner::flightStep(phase, sky, clean, sprite);
    };

    tick(150);
    fly(150);
    ASSERT_TRUE(support::samePicture(form->Image6->Picture().image(), skyBitmap.image(), "banner"));
    const QImage whenHidden = skyBitmap.image().copy();

    click(form->Button1);
    tick(441);  // the reveal holds the flight
    tick(600);
    fly(600);
    EXPECT_TRUE(support::samePicture(form->Image6->Picture().image(), whenHidden, "banner-hidden"))
        << "drawn while hidden";

    form->Image6->setVisible(true);
    tick();
    fly(1);
    EXPECT_EQ(form->Image7->Tag, phase);
    EXPECT_TRUE(
        support::samePicture(form->Image6->Picture().image(), skyBitmap.image(), "banner-shown"));
}
