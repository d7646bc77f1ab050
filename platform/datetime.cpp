#include "platform/datetime.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <ctime>

namespace {
constexpr std::int64_t kLookPeriodMs = 1000;

template <class Clock>
std::int64_t millisecondsOf() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}
}  // namespace

const std::string& ShortDateCache::text() {
    const std::int64_t wall = system_.wallMs(), steady = system_.steadyMs();
    // After a look at steady time 5000, calls up to 5999 reuse the text while the wall clock stays
    // within the day; at 6000 it looks again.
    if (!known_ || wall < day_.beginMs || wall >= day_.endMs || steady >= nextLookMs_)
        look(wall, steady);
    return text_;
}

void ShortDateCache::look(std::int64_t wall, std::int64_t steady) {
    nextLookMs_ = steady + kLookPeriodMs;
    const int offset = system_.offsetAt(wall);
    std::string formatName = system_.formatName();
    // Within the day at the same offset, the local date is the one known. (The day's bounds cost
    // several conversions of local time, on some releases hundreds of zone lookups each.)
    if (known_ && wall >= day_.beginMs && wall < day_.endMs && offset == offset_ &&
        formatName == formatName_)
        return;
    const LocalDay day = system_.dayAt(wall);
    if (!known_ || day.number != day_.number || formatName != formatName_) {
        text_ = system_.format(day);
        formatName_ = std::move(formatName);
    }
    // Kept even when the date stays: a new zone moves the next midnight.
    day_ = day;
    offset_ = offset;
    known_ = true;
}

std::int64_t SystemDates::wallMs() { return millisecondsOf<std::chrono::system_clock>(); }

std::int64_t SystemDates::steadyMs() { return millisecondsOf<std::chrono::steady_clock>(); }

LocalDay SystemDates::dayAt(std::int64_t wallMs) {
    // Local time, Qt's default on every version (the Qt::TimeSpec overloads are deprecated from
    // 6.8 on, QTimeZone::LocalTime is not in 6.4). Qt reads the zone afresh for each conversion.
    // startOfDay copes with days of 23 or 25 hours and with days whose midnight a clock change
    // skips.
    const QDate date = QDateTime::fromMSecsSinceEpoch(wallMs).date();
    return {date.startOfDay().toMSecsSinceEpoch(), date.addDays(1).startOfDay().toMSecsSinceEpoch(),
            date.toJulianDay()};
}

int SystemDates::offsetAt(std::int64_t wallMs) {
    // Qt has no cheap way to this: a local QDateTime's offset converts local time back to UTC.
    // tzset reads TZ again, as Qt does before each conversion.
    const std::time_t seconds = std::time_t(wallMs >= 0 ? wallMs / 1000 : (wallMs - 999) / 1000);
    std::tm local{};
    tzset();
    return localtime_r(&seconds, &local) ? int(local.tm_gmtoff) : 0;
}

std::string SystemDates::formatName() {
    const QLocale locale = QLocale::system();
    // Locales sharing a pattern may still name months differently, so the locale's name counts
    // too.
    return (locale.name() + QLatin1Char(' ') + locale.dateFormat(QLocale::ShortFormat))
        .toStdString();
}

std::string SystemDates::format(const LocalDay& day) {
    return QLocale::system()
        .toString(QDate::fromJulianDay(day.number), QLocale::ShortFormat)
        .toStdString();
}

namespace {
ShortDateCache& todaysCache() {
    // Built before the cache, which holds a reference to it, and so destroyed after it.
    static SystemDates system;
    static ShortDateCache today(system);
    return today;
}
}  // namespace

std::string ShortDateToday() { return todaysCache().text(); }

void ForgetShortDate() { todaysCache().forget(); }
