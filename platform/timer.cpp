#include "platform/timer.h"

#include <algorithm>

#include "platform/application.h"

TTimer::TTimer(QObject* owner) : QObject(owner) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(interval_, kShortestPeriod));
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) runHandler(OnTimer);
    });
}

void TTimer::setInterval(int ms) {
    interval_ = ms;
    timer_.setInterval(std::max(ms, kShortestPeriod));
}

void TTimer::setEnabled(bool on) {
    if (on)
        timer_.start();
    else
        timer_.stop();
}
