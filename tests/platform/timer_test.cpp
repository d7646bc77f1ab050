#include "platform/timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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

}  // namespace
