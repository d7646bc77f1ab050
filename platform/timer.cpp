/*
 * Delivers periodic ticks through a QTimer and counts those that fall due during sleep. Each
 * timeout stamps lastTickNs_; falling asleep without a hand clock copies that stamp to
 * owedFromNs_, from which takeOwed counts whole periods. The owner has to call takeOwed before
 * waking the timer, since once awake it returns 0.
 */
#include "platform/timer.h"

#include <algorithm>
#include <chrono>

#include "platform/application.h"

TTimer::TTimer(QObject* owner) : QObject(owner) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(interval_, kShortestPeriod));
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Stamped before the handler runs, so that a handler putting the timer to sleep owes ticks
        // from this one.
        lastTickNs_ = now();
        // The first tick after waking came after what was left of a period; the rest keep it.
        if (timer_.interval() != std::max(interval_, kShortestPeriod))
            timer_.setInterval(std::max(interval_, kShortestPeriod));
        if (OnTimer) runHandler(OnTimer);
    });
}

std::int64_t TTimer::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t TTimer::periodNs() const {
    return std::int64_t(std::max(interval_, kShortestPeriod)) * 1'000'000;
}

void TTimer::setInterval(int ms) {
    interval_ = ms;
    timer_.setInterval(std::max(ms, kShortestPeriod));
}

void TTimer::setEnabled(bool on) {
    enabled_ = on;
    lastTickNs_ = now();
    restart();
}

void TTimer::setAsleep(bool asleep) {
    if (asleep == asleep_) return;
    asleep_ = asleep;
    if (asleep) {
        owedFromNs_ = clock_ ? now() : lastTickNs_;
    } else {
        // The next tick comes when it would have come had the timer never slept.
        const std::int64_t left = owedFromNs_ + periodNs() - now();
        lastTickNs_ = owedFromNs_;
        // At a 1000 ms period, 2300 ms after the last tick, takeOwed has moved the start to 2000,
        // which leaves 700 ms; a negative rest clamps to 0.
        timer_.setInterval(
            int(std::clamp<std::int64_t>(left / 1'000'000, 0, periodNs() / 1'000'000)));
    }
    restart();
}

void TTimer::restart() {
    if (enabled_ && !asleep_ && !clock_)
        timer_.start();
    else
        timer_.stop();
}

std::int64_t TTimer::takeOwed() {
    if (!asleep_ || !enabled_) return 0;
    const std::int64_t owed = std::max<std::int64_t>(now() - owedFromNs_, 0) / periodNs();
    // Moves on by whole periods only: 2300 ms at 1000 gives 2 and keeps 300 ms.
    owedFromNs_ += owed * periodNs();
    return owed;
}

void TTimer::driveByHand(std::function<std::int64_t()> clock) {
    clock_ = std::move(clock);
    restart();
}
