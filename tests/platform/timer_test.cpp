#include "platform/timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {
constexpr std::int64_t kMs = 1'000'000;

// The ticks a sleeping timer owes: one a whole period since it fell asleep, the remainder kept for
// the next take; none while it is awake or disabled. Intervals below 10 ms count as 10 ms.
struct OwedCase {
    const char* label;
    int interval;
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;  // (ns slept on, ticks then owed)
};

class TimerOwed : public ::testing::TestWithParam<OwedCase> {};

TEST_P(TimerOwed, CountsWholePeriodsAndKeepsTheRest) {
    const OwedCase& c = GetParam();
    std::int64_t now = 123 * kMs;
    TTimer timer(nullptr);
    timer.driveByHand([&] { return now; });
    timer.setInterval(c.interval);
    timer.setEnabled(true);
    EXPECT_EQ(timer.takeOwed(), 0) << "awake";
    timer.setAsleep(true);
    for (auto [slept, owed] : c.steps) {
        now += slept;
        EXPECT_EQ(timer.takeOwed(), owed) << "after " << slept << " ns more";
    }
    now += 1000 * kMs;
    timer.setEnabled(false);
    EXPECT_EQ(timer.takeOwed(), 0) << "disabled";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerOwed,
    ::testing::Values(
        OwedCase{"oneMs", 1, {{10 * kMs - 1, 0}, {1, 1}, {25 * kMs, 2}, {5 * kMs, 1}, {0, 0}}},
        OwedCase{"tenMs", 10, {{3 * kMs, 0}, {3600'000 * kMs, 360'000}, {7 * kMs, 1}}},
        OwedCase{"fiftyMs", 50, {{49 * kMs, 0}, {kMs, 1}, {100 * kMs, 2}}}),
    [](const auto& info) { return std::string(info.param.label); });

// The real timer against the monotonic clock, awake, asleep and woken. Ticks may come late on a
// loaded machine, but never sooner than their period: the rate may fall to a fifth and still
// pass, while twice the rate fails.
class TimerRealTime : public ::testing::TestWithParam<int> {
  protected:
    static std::int64_t nowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // Runs the event loop for the span, or until the first tick with stopAtTick, and says how
    // many ticks came. Not QTest::qWait, which sleeps between its turns of the loop.
    std::int64_t ticksWithin(std::int64_t spanMs, bool stopAtTick = false) {
        const std::size_t before = ticks.size();
        QEventLoop loop;
        QTimer::singleShot(int(spanMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        if (stopAtTick) quitAtTick = &loop;
        loop.exec();
        quitAtTick = nullptr;
        return std::int64_t(ticks.size() - before);
    }
    void expectRate(std::int64_t count, std::int64_t spanMs, const char* when) {
        const double due = double(spanMs) / period();
        EXPECT_LE(count, due * 1.5 + 1) << when << ": faster than one tick a " << period() << " ms";
        EXPECT_GE(count, due / 5) << when << ": slower than a fifth of the rate";
    }
    // Intervals below 10 ms run at 10 ms.
    int period() const { return std::max(GetParam(), 10); }

    std::vector<std::int64_t> ticks;  // when each tick came, ns
    QEventLoop* quitAtTick = nullptr;
};

TEST_P(TimerRealTime, TicksAtItsPeriodAwakeNoneAsleepAndOnAgainWoken) {
    TTimer timer(nullptr);
    timer.OnTimer = [&] {
        ticks.push_back(nowNs());
        if (quitAtTick) quitAtTick->quit();
    };
    timer.setInterval(GetParam());
    timer.setEnabled(true);
    const std::int64_t spanMs = 400;
    expectRate(ticksWithin(spanMs), spanMs, "awake");

    // Asleep from just after a tick.
    ASSERT_EQ(ticksWithin(20 * period(), true), 1) << "no tick";
    timer.setAsleep(true);
    const std::int64_t lastNs = ticks.back();
    // Not a whole number of periods, so that waking leaves a part of one to wait.
    EXPECT_EQ(ticksWithin(20 * period() + 3 * period() / 5), 0) << "asleep";
    // Owed: one a period since the last tick, as the same clock counts them (the timer took the
    // tick's time a moment before the handler did).
    const std::int64_t before = nowNs();
    const std::int64_t owed = timer.takeOwed();
    const std::int64_t after = nowNs();
    EXPECT_GE(owed, (before - lastNs) / (period() * kMs)) << "owed";
    EXPECT_LE(owed, (after - lastNs) / (period() * kMs) + 1) << "owed";

    // Woken, the next tick comes when it would have come had the timer never slept, and the rest
    // a period apart.
    const std::int64_t dueNs = lastNs + (owed + 1) * period() * kMs;
    const std::size_t slept = ticks.size();
    timer.setAsleep(false);
    ASSERT_EQ(ticksWithin(20 * period(), true), 1) << "no tick after waking";
    EXPECT_GE(ticks[slept], dueNs - 2 * kMs) << "the first tick after waking came early";
    expectRate(ticksWithin(spanMs), spanMs, "woken");
}

INSTANTIATE_TEST_SUITE_P(Intervals, TimerRealTime, ::testing::Values(1, 10, 25),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
