#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <memory>

// Tells when today's local date can have changed although nothing else happened: at local
// midnight, when the wall clock is set, and when the time zone's file changes. Between those it
// wakes nothing: the midnight is a kernel timer on the wall clock that also fires when the clock
// is set (Linux's timerfd), the zone a watch on its file.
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

  private:
    void armMidnight();
    void midnightOrClockSet();
    void zoneFileChanged();
    void watchZoneFiles();
    QString zoneIdentity() const;

    std::function<void()> onChange_;
    Sources sources_;
    int timer_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QFileSystemWatcher zone_;
    QString zoneIdentity_;
};
