#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Tells when today's local date can have changed although nothing else happened: at local
// midnight, when the wall clock is set, and when the time zone's file changes. Between those it
// wakes nothing: the midnight is a kernel timer on the wall clock that also fires when the clock
// is set (Linux's timerfd), the zone a watch on its file and its folder (inotify).
class DateWatch : public QObject {
  public:
    struct Sources {
        // The next instant at which the date can turn, milliseconds since the epoch.
        std::function<std::int64_t()> nextMidnightMs;
        // The files whose change is a change of the zone.
        QStringList zoneFiles;
    };
    // The system's: local midnight in the zone in effect, /etc/localtime and the file TZ names.
    static Sources systemSources();

    DateWatch(QObject* owner, std::function<void()> onChange, Sources sources = systemSources());
    ~DateWatch() override;

    // While the tick runs it reads the date itself, each tick, and the watch steps aside: its
    // descriptors leave the poll that the tick wakes from a hundred times a second. Resumed, it
    // reports a change of the zone made meanwhile at once; a midnight or a clock set meanwhile is
    // still pending in its timer, which reports it as the event loop next turns.
    void setPaused(bool paused);

  private:
    void armMidnight();
    void midnightOrClockSet();
    void zoneFileChanged();
    void zoneEvents();
    void watchZoneFiles();
    QString zoneIdentity() const;

    std::function<void()> onChange_;
    Sources sources_;
    int timer_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    int zone_ = -1;
    std::unique_ptr<QSocketNotifier> zoneNotifier_;
    std::vector<int> fileWatches_;
    QString zoneIdentity_;
    bool paused_ = false;
};
