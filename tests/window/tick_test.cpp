#include <fstream>

#include "fixture.h"

namespace {
// Pixels of a page picture and of the display at the same place.
TColor at(TImage* image, int x, int y) { return image->Picture().Pixels(x, y); }

// How many pixels of the region a finished reveal has copied (x 1..440, y 1..344) differ between
// two pictures.
int differing(TImage* a, TImage* b) {
    int count = 0;
    for (int y = 1; y < 345; ++y)
        for (int x = 1; x < 441; ++x)
            count += at(a, x, y) != at(b, x, y);
    return count;
}
}  // namespace

TEST_F(WindowTest, FlightRunsUntilAClickAndResumesAfterTheReveal) {
    tick(3);
    EXPECT_EQ(form->Image7->Tag, 15);
    click(form->Button1);
    tick(441);
    EXPECT_EQ(form->Image7->Tag, 15) << "no flight step while the reveal runs";
    EXPECT_EQ(form->Image1->Tag, 0);
    tick();
    EXPECT_EQ(form->Image7->Tag, 20) << "the flight resumes on the 442nd tick";
}

TEST_F(WindowTest, RevealCopiesThePageIntoTheDisplay) {
    click(form->Button3);
    EXPECT_FALSE(form->Image3->hasPicture());
    tick();
    ASSERT_TRUE(form->Image3->hasPicture());
    EXPECT_EQ(form->Image3->Picture().Width(), 441);
    EXPECT_EQ(form->Image3->Picture().Height(), 345);
    tick(440);
    for (int y = 1; y < 345; y += 7)
        for (int x = 1; x < 441; x += 5)
            ASSERT_EQ(at(form->Image3, x, y), at(form->Image4, x, y));
    EXPECT_EQ(at(form->Image3, 0, 100), clWhite);
    EXPECT_EQ(at(form->Image3, 100, 0), clWhite);
}

TEST_F(WindowTest, LaterPageInTheTickOrderWinsWhenStartedTogether) {
    // Topic 3 comes after topic 1 in the tick, whichever was clicked last.
    click(form->Button3);
    click(form->Button1);
    tick(441);
    ASSERT_GT(differing(form->Image1, form->Image4), 0) << "the two pages must tell apart";
    EXPECT_EQ(differing(form->Image3, form->Image4), 0);
}

TEST_F(WindowTest, LaterStartedPageWinsWhenStartedApart) {
    click(form->Button4);
    tick(50);
    click(form->Button1);
    tick(441);
    ASSERT_GT(differing(form->Image1, form->Image5), 0) << "the two pages must tell apart";
    EXPECT_EQ(differing(form->Image3, form->Image1), 0);
}

namespace {
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return value;
}
}  // namespace

// Many ticks with clicks sprinkled in: memory stays where it was once everything exists.
TEST_F(WindowTest, SoakKeepsMemorySteady) {
    const long ticks = qEnvironmentVariableIntValue("XELT_SOAK_TICKS") > 0
                           ? qEnvironmentVariableIntValue("XELT_SOAK_TICKS")
                           : 1000000;
    TButton* buttons[] = {form->Button1, form->Button2, form->Button3, form->Button4};
    [[maybe_unused]] long warm = 0;
    for (long i = 0; i < ticks; ++i) {
        if (i % 1777 == 0) buttons[(i / 1777) % 4]->click();
        tick();
        if (i % 997 == 0) QApplication::processEvents();
        if (i == ticks / 10) warm = residentKiB();
    }
    QApplication::processEvents();
#ifndef __SANITIZE_ADDRESS__  // its quarantine holds on to freed memory by design
    EXPECT_LT(residentKiB() - warm, 2048) << "resident memory grew";
#endif
}
