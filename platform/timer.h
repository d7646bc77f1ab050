#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A periodic tick delivered by the event loop. Intervals below 10 ms run at 10 ms, as on the
// desktop the program was made for; a tick that falls due while the loop is busy comes once.
class TTimer : public QObject {
  public:
    explicit TTimer(QObject* owner);

    int Tag = 0;
    std::function<void()> OnTimer;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return timer_.isActive(); }
    void setEnabled(bool on);

    static constexpr int kShortestPeriod = 10;

  private:
    QTimer timer_;
    int interval_ = 1000;
};
