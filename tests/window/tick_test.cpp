/*
 * Steps the window's timer by hand and checks the flight phase in Image7's Tag, the reveal counter
 * in a page's Tag and the display picture in Image3. A click starts a reveal, which holds the
 * flight until it ends. The last test repeats that cycle over a long run and compares resident
 * memory with an early reading.
 */
#include <fstream>

#include "../support/picture.h"
#include "fixture.h"

TEST_F(WindowTest, FlightRunsUntilAClickAndResumesAfterTheReveal) {
    tick(3);
    EXPECT_EQ(form->Image7->Tag, 15);
    click(form->Button1);
    // The click sets the counter to 1, 440 ticks bring it to 441, and the 441st puts it back to 0.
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
    // The whole page but its row 0 and column 0, which stay white.
    QImage expected = form->Image4->Picture().image().copy();
    for (int i = 0; i < 441; ++i) {
        expected.setPixel(i, 0, 0xFFFFFFFFu);
        if (i < 345) expected.setPixel(0, i, 0xFFFFFFFFu);
    }
    EXPECT_TRUE(support::samePicture(form->Image3->Picture().image(), expected, "display"));
}

namespace {
// Gives the VmRSS figure in KiB, or 0 when the file cannot be read.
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
        // 1777 ticks hold a whole 441-tick reveal and then some flight before the next click;
        // Button1 comes round again at i = 7108.
        if (i % 1777 == 0) buttons[(i / 1777) % 4]->click();
        tick();
        if (i % 997 == 0) QApplication::processEvents();
        // By default this is i = 100000, when each button has been clicked many times, so
        // first-time allocations are not counted as growth.
        if (i == ticks / 10) warm = residentKiB();
    }
    QApplication::processEvents();
#ifndef __SANITIZE_ADDRESS__  // its quarantine holds on to freed memory by design
    EXPECT_LT(residentKiB() - warm, 2048) << "resident memory grew";
#endif
}
