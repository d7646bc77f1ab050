#include "platform/datetime.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <cstdlib>
#include <string>

namespace {

constexpr std::int64_t kHour = 3600 * 1000, kDay = 24 * kHour;
constexpr std::int64_t kEpochJulianDay = 2440588;  // 1970-01-01

// A wall clock, a steady clock, a zone of whole hours east of UTC and a format name, all set by
// the test. Its texts are "<format> <Julian day>"; it counts how often it writes one and how often
// it is asked for a day.
class FakeDates : public ShortDateCache::System {
  public:
    std::int64_t wall = 20000 * kDay + 10 * kHour;  // 10:00 UTC
    std::int64_t steady = 5000;
    int zoneHours = 3;
    std::string formatNameNow = "ru";
    int formats = 0;
    int days = 0;

    std::int64_t wallMs() override { return wall; }
    std::int64_t steadyMs() override { return steady; }
    LocalDay dayAt(std::int64_t at) override {
        ++days;
        const std::int64_t zone = zoneHours * kHour;
        const std::int64_t days = (at + zone) / kDay;
        return {days * kDay - zone, (days + 1) * kDay - zone, kEpochJulianDay + days};
    }
    int offsetAt(std::int64_t) override { return zoneHours * 3600; }
    std::string formatName() override { return formatNameNow; }
    std::string format(const LocalDay& day) override {
        ++formats;
        return formatNameNow + " " + std::to_string(day.number);
    }

    // Both clocks move on together.
    void pass(std::int64_t ms) {
        wall += ms;
        steady += ms;
    }
    std::string today() const {
        return formatNameNow + " " +
               std::to_string(kEpochJulianDay + (wall + zoneHours * kHour) / kDay);
    }
};

class ShortDateCacheTest : public ::testing::Test {
  protected:
    // The text the cache gives now, checked against the true one.
    void expectToday(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(cache_.text(), dates_.today());
    }

    FakeDates dates_;
    ShortDateCache cache_{dates_};
};

TEST_F(ShortDateCacheTest, WritesTheTextOnceADayAndAtMidnightAtOnce) {
    expectToday("first call");
    // 10 ms ticks up to a millisecond before local midnight (21:00 UTC in a zone of +3).
    for (int tick = 0; tick < 1000; ++tick) {
        dates_.pass(10);
        ASSERT_EQ(cache_.text(), dates_.today());
    }
    dates_.wall = 20000 * kDay + 21 * kHour - 1;
    dates_.steady += 11 * kHour;
    expectToday("just before midnight");
    EXPECT_EQ(dates_.formats, 1);
    dates_.pass(1);
    expectToday("midnight");
    EXPECT_EQ(dates_.formats, 2);
}

TEST_F(ShortDateCacheTest, ClockSetToAnotherDayIsSeenAtOnce) {
    expectToday("start");
    dates_.wall -= 2 * kDay;  // the steady clock does not move
    expectToday("set back two days");
    dates_.wall += 5 * kDay;
    expectToday("set forward");
    dates_.wall -= kHour;  // within the same day: nothing to write
    expectToday("an hour back");
    EXPECT_EQ(dates_.formats, 3);
}

// A zone or format change shows within a second, and only then is the text written again.
struct LookCase {
    const char* label;
    int zoneHours;
    const char* formatName;
    int formats;  // writes after the look
    int days;     // days asked at the look: none where the offset and the format stay
};

class ShortDateLook : public ShortDateCacheTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ShortDateLook, ChangeShowsWithinASecond) {
    const LookCase& c = GetParam();
    dates_.wall = 20000 * kDay + 20 * kHour;  // 23:00 at +3, 08:00 the next day at +12
    expectToday("before");
    dates_.zoneHours = c.zoneHours;
    dates_.formatNameNow = c.formatName;
    dates_.pass(999);
    EXPECT_EQ(dates_.formats, 1) << "nothing written before the look";
    const int daysBefore = dates_.days;
    dates_.pass(1);
    expectToday("after the look");
    EXPECT_EQ(dates_.formats, c.formats);
    EXPECT_EQ(dates_.days - daysBefore, c.days);
}

INSTANTIATE_TEST_SUITE_P(Changes, ShortDateLook,
                         ::testing::Values(LookCase{"zoneToTheNextDay", 12, "ru", 2, 1},
                                           LookCase{"zoneOnTheSameDay", 1, "ru", 1, 1},
                                           LookCase{"locale", 3, "en", 2, 1},
                                           LookCase{"nothing", 3, "ru", 1, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// A zone that keeps the date moves the midnight: at +5 it comes two hours earlier than at +3.
TEST_F(ShortDateCacheTest, NewZoneMovesTheMidnight) {
    dates_.wall = 20000 * kDay + 18 * kHour;  // 21:00 at +3, 23:00 at +5
    expectToday("before");
    dates_.zoneHours = 5;
    dates_.pass(1000);
    expectToday("after the look");
    dates_.wall = 20000 * kDay + 19 * kHour - 1;
    expectToday("a moment before midnight at +5");
    dates_.wall += 1;
    expectToday("midnight at +5");
    EXPECT_EQ(dates_.formats, 2);
}

// The system's own days follow a change of TZ from one look to the next, and its text is Qt's
// short date of that day.
TEST(SystemDates, FollowsTheZoneAndWritesTheDaysShortDate) {
    SystemDates system;
    const std::int64_t noonUtc = 20000 * kDay + 12 * kHour;
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    const LocalDay utc = system.dayAt(noonUtc);
    const int utcOffset = system.offsetAt(noonUtc);
    setenv("TZ", "Asia/Tokyo", 1);
    const LocalDay tokyo = system.dayAt(noonUtc);
    const int tokyoOffset = system.offsetAt(noonUtc);
    setenv("TZ", "Pacific/Kiritimati", 1);  // +14: noon UTC is already the next day
    const LocalDay kiritimati = system.dayAt(noonUtc);
    const int kiritimatiOffset = system.offsetAt(noonUtc);
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");

    EXPECT_EQ(utc.number, kEpochJulianDay + 20000);
    EXPECT_EQ(utc.beginMs, 20000 * kDay);
    EXPECT_EQ(utc.endMs, 20001 * kDay);
    EXPECT_EQ(tokyo.number, utc.number);
    EXPECT_EQ(tokyo.beginMs, 20000 * kDay - 9 * kHour);
    EXPECT_EQ(kiritimati.number, utc.number + 1);
    EXPECT_EQ(utcOffset, 0);
    EXPECT_EQ(tokyoOffset, 9 * 3600);
    EXPECT_EQ(kiritimatiOffset, 14 * 3600);

    EXPECT_EQ(system.format(utc),
              QLocale::system()
                  .toString(QDate(1970, 1, 1).addDays(20000), QLocale::ShortFormat)
                  .toStdString());
}

}  // namespace
