#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

// A periodic tick delivered by the event loop. Intervals below 10 ms run at 10 ms, as on the
// desktop the program was made for; a tick that falls due while the loop is busy comes once.
//
// Its owner may put it to sleep while no tick can change anything it shows: asleep, it does not
// wake the program at all, and counts, from a monotonic clock, the ticks it would have delivered
// (one a period from its last one), so that the owner can make them up when it wakes it.
class TTimer : public QObject {
  public:
    explicit TTimer(QObject* owner);

    int Tag = 0;
    std::function<void()> OnTimer;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

    bool asleep() const { return asleep_; }
    void setAsleep(bool asleep);
    // The ticks that fell due while asleep since it fell asleep or since they were last taken;
    // none for a timer that is awake or disabled.
    std::int64_t takeOwed();

    // For tests, which deliver every tick themselves: the timer never fires by itself, and time,
    // for the ticks owed, is what clock says, in nanoseconds. Ticks by hand count as delivered at
    // the moment the timer falls asleep.
    void driveByHand(std::function<std::int64_t()> clock);

    static constexpr int kShortestPeriod = 10;

  private:
    std::int64_t now() const;
    std::int64_t periodNs() const;
    void restart();

    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool asleep_ = false;
    std::function<std::int64_t()> clock_;
    std::int64_t lastTickNs_ = 0;  // delivered, or the moment of starting or waking
    std::int64_t owedFromNs_ = 0;  // ticks are owed for each whole period since this
};
