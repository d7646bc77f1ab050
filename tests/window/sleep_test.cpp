// The window asleep and woken again: hidden, minimised, or left still with nothing moving, it runs
// no tick; shown again, or clicked, it shows what a window that ticked all along shows.
#include <QMouseEvent>
#include <QScreen>

#include <chrono>

#include "fixture.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;

enum class Way { hide, minimise, stayShown };

// A state of the window, reached by ticks and clicks from the start.
struct State {
    const char* label;
    std::vector<std::pair<int, int>> clicks;  // (tick, topic): the click comes before that tick
    int ticks;                                // ticks run before the window goes to sleep
    bool moving;                              // whether it wakes 100 times a second meanwhile
};

const State kStates[] = {
    {"flying", {}, 150, true},
    {"revealing", {{20, 3}}, 120, true},
    {"twoRevealing", {{20, 4}, {60, 1}}, 100, true},
    {"still", {{20, 2}}, 20 + 441 + 30, false},
};

// Through a reveal's end (3410 ms after ring 100 is 341 ticks) and a flight's pass (2080 ms).
constexpr std::int64_t kSleepsMs[] = {0, 9, 10, 35, 1000, 2080, 2090, 3400, 3410, 3420, 60000};

TButton* button(TForm1& form, int topic) {
    return std::array{form.Button1, form.Button2, form.Button3, form.Button4}[topic - 1];
}

class SleepTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A window that ticks all along: its clock never moves, so it never owes a tick.
        reference = std::make_unique<TForm1>();
        reference->Timer1->driveByHand([] { return std::int64_t(0); });
        reference->ShortDate = [this] { return date; };
        reference->move(form->pos() + QPoint(20, 20));
        reference->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(reference.get()));
        showWindow();
    }
    // Both windows through the same ticks and clicks.
    void runBoth(const State& s) {
        for (int t = 0; t < s.ticks; ++t) {
            for (auto [at, topic] : s.clicks)
                if (at == t) {
                    click(button(*form, topic));
                    click(button(*reference, topic));
                }
            tick();
            reference->Timer1->OnTimer();
        }
    }
    void tickReference(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i)
            reference->Timer1->OnTimer();
    }
    void expectSame(const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        EXPECT_EQ(form->Image7->Tag, reference->Image7->Tag) << "flight phase";
        for (auto page : {&TForm1::Image1, &TForm1::Image2, &TForm1::Image4, &TForm1::Image5})
            EXPECT_EQ((*form.*page)->Tag, (*reference.*page)->Tag) << "reveal counter";
        EXPECT_EQ(form->Button4->Tag, reference->Button4->Tag) << "credit state";
        EXPECT_TRUE(form->Image6->Picture().image() == reference->Image6->Picture().image())
            << "banner";
        EXPECT_TRUE(form->Image3->Picture().image() == reference->Image3->Picture().image())
            << "display";
        EXPECT_TRUE(form->client()->grab().toImage() == reference->client()->grab().toImage())
            << "what the window shows";
    }

    std::unique_ptr<TForm1> reference;
};

}  // namespace

TEST_F(SleepTest, MovingWindowWakesAndStillWindowSleeps) {
    EXPECT_FALSE(form->Timer1->asleep()) << "flying";
    click(form->Button1);
    tick(440);
    EXPECT_FALSE(form->Timer1->asleep()) << "revealing";
    tick();
    EXPECT_TRUE(form->Timer1->asleep()) << "still once the reveal has ended";
    click(form->Button2);
    EXPECT_FALSE(form->Timer1->asleep()) << "a click starts the reveal";
    form->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(form->Timer1->asleep()) << "minimised while revealing";
    form->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(form->Timer1->asleep()) << "shown again";
    form->hide();
    EXPECT_TRUE(form->Timer1->asleep()) << "hidden";
}

// For each state, way and length of sleep: the window shown again, or clicked after a still spell,
// shows what the window that ticked all along shows, then and after further ticks.
TEST_F(SleepTest, WokenWindowShowsWhatTickingAllAlongShows) {
    for (Way way : {Way::hide, Way::minimise, Way::stayShown})
        for (const State& s : kStates) {
            if (way == Way::stayShown && s.moving) continue;
            for (std::int64_t sleepMs : kSleepsMs) {
                SCOPED_TRACE(testing::Message()
                             << s.label << ", way " << int(way) << ", " << sleepMs << " ms");
                TearDown();
                SetUp();
                runBoth(s);
                if (way == Way::hide) form->hide();
                if (way == Way::minimise) form->showMinimized();
                QApplication::processEvents();
                ASSERT_TRUE(form->Timer1->asleep());
                const QImage banner = form->Image6->Picture().image().copy();
                const QImage display = form->Image3->Picture().image().copy();
                const int phase = form->Image7->Tag;
                clockNs += sleepMs * kMs;
                QApplication::processEvents();
                EXPECT_EQ(form->Image7->Tag, phase) << "a tick ran asleep";
                EXPECT_TRUE(form->Image6->Picture().image() == banner) << "drawn asleep";
                EXPECT_TRUE(form->Image3->Picture().image() == display) << "revealed asleep";
                if (way == Way::hide) form->show();
                if (way == Way::minimise) form->showNormal();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
                tickReference(sleepMs / 10);
                if (way == Way::stayShown) {
                    click(form->Button4);
                    click(reference->Button4);
                }
                expectSame("woken");
                tick(500);
                tickReference(500);
                expectSame("500 ticks later");
            }
        }
}

// The date that turns while the window sleeps arms the credit then, as the tick would have; the
// first movement over the bare window after it shows the credit.
TEST_F(SleepTest, DateTurningWhileAsleepArmsTheCredit) {
    for (Way way : {Way::hide, Way::stayShown}) {
        SCOPED_TRACE(int(way));
        TearDown();
        SetUp();
        // The pointer moves over the bare window at (10, 300) of its client area, which a screen
        // too small for the window (Qt's offscreen default of 800 x 800 at scale 3) scrolls away.
        const QScreen* screen = form->screen();
        const QRect client(form->client()->mapTo(form.get(), QPoint(0, 0)), QSize(688, 446));
        ASSERT_TRUE(form->rect().contains(client))
            << "the window does not show its client area whole: " << form->width() << " x "
            << form->height() << " on a screen of " << screen->size().width() << " x "
            << screen->size().height() << " logical pixels at scale " << screen->devicePixelRatio()
            << "; the test needs a screen on which it does (688 x 446 logical pixels and more, at "
               "scale 3 2064 x 1338 device pixels), as ctest gives it";
        runBoth(kStates[3]);
        if (way == Way::hide) form->hide();
        ASSERT_TRUE(form->Timer1->asleep());
        date = "01.01.2010";
        form->dateChanged();
        EXPECT_EQ(form->Button4->Tag, banner::kCreditArmed);
        clockNs += 700 * kMs;
        tickReference(70);
        if (way == Way::hide) {
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
        for (TForm1* f : {form.get(), reference.get()}) {
            QTest::mouseMove(f->windowHandle(), QPoint(100, 70));
            QTest::mouseMove(f->windowHandle(), QPoint(10, 300));
        }
        EXPECT_EQ(form->Button4->Tag, banner::kCreditShown);
        click(form->Button1);
        click(reference->Button1);
        expectSame("credit shown");
    }
}

// The same through the window's own date watch: a midnight a moment away, which falls while the
// window sleeps, having ticked, slept and woken first. The date is the test's own, turning at that
// midnight on the wall clock. A tick after the midnight would read the new date itself and prove
// nothing, so a machine too slow to reach the sleep before it tries again with more time.
TEST_F(WindowTest, DateTurningWhileAsleepReachesTheWindowThroughItsWatch) {
    const auto wallMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    bool fellAsleepFirst = false;
    std::int64_t midnight = 0;
    int armings = 0;  // how often the watch asked for the next midnight
    for (const std::int64_t marginMs : {300, 1500, 6000}) {
        SCOPED_TRACE(testing::Message() << "midnight " << marginMs << " ms away");
        midnight = wallMs() + marginMs;
        armings = 0;
        DateWatch::Sources dates{[&] { return ++armings == 1 ? midnight : midnight + 86'400'000; },
                                 {}};
        form = std::make_unique<TForm1>(std::move(dates));
        form->Timer1->driveByHand([this] { return clockNs; });
        form->ShortDate = [&]() -> std::string {
            return wallMs() >= midnight ? "01.01.2010" : "21.12.2009";
        };
        showWindow();
        tick();  // the watch steps aside from the first tick on
        form->hide();
        QApplication::processEvents();
        ASSERT_TRUE(form->Timer1->asleep()) << "hidden";
        showWindow();
        ASSERT_FALSE(form->Timer1->asleep()) << "shown again, flying";
        tick();
        click(form->Button2);
        tick(442);
        ASSERT_TRUE(form->Timer1->asleep()) << "still after the reveal";
        if (wallMs() >= midnight) continue;
        fellAsleepFirst = true;
        EXPECT_EQ(form->Button4->Tag, banner::kCreditNotArmed) << "before the midnight";
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->Button4->Tag == banner::kCreditArmed; },
                                    int(marginMs) + 3000))
            << "the date turned while asleep and the window never learnt it";
        EXPECT_GE(wallMs(), midnight) << "armed before the midnight";
        EXPECT_TRUE(form->Timer1->asleep()) << "woken by the date";
        EXPECT_EQ(armings, 2) << "the watch waits for the next midnight";
        break;
    }
    EXPECT_TRUE(fellAsleepFirst) << "never asleep before the midnight came";
}
