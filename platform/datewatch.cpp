#include "platform/datewatch.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/datetime.h"

DateWatch::Sources DateWatch::systemSources() {
    Sources sources;
    sources.nextMidnightMs = [] {
        SystemDates system;
        return system.dayAt(system.wallMs()).endMs;
    };
    sources.zoneFiles << QStringLiteral("/etc/localtime");
    // TZ may name a zone file, as glibc reads it: ":Europe/Moscow", "Europe/Moscow" or a path. A
    // rule such as "UTC-3" names none, and then no file is found and none watched.
    QString zone = qEnvironmentVariable("TZ");
    if (zone.startsWith(QLatin1Char(':'))) zone.remove(0, 1);
    if (!zone.isEmpty()) {
        const QString dir = qEnvironmentVariable("TZDIR", QStringLiteral("/usr/share/zoneinfo"));
        sources.zoneFiles << (QDir::isAbsolutePath(zone) ? zone : dir + QLatin1Char('/') + zone);
    }
    return sources;
}

DateWatch::DateWatch(QObject* owner, std::function<void()> onChange, Sources sources)
    : QObject(owner), onChange_(std::move(onChange)), sources_(std::move(sources)) {
    timer_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(timer_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &DateWatch::midnightOrClockSet);
        armMidnight();
    }
    watchZoneFiles();
    zoneIdentity_ = zoneIdentity();
    connect(&zone_, &QFileSystemWatcher::fileChanged, this, &DateWatch::zoneFileChanged);
    connect(&zone_, &QFileSystemWatcher::directoryChanged, this, &DateWatch::zoneFileChanged);
}

void DateWatch::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (notifier_) notifier_->setEnabled(!paused);
    // The zone's watcher has a descriptor of its own in the poll. Closing it would wait on the
    // kernel, tens of milliseconds, so its notifier is switched off instead; what came meanwhile
    // waits in the descriptor and is read when it is switched on again.
    for (QSocketNotifier* notifier : zone_.findChildren<QSocketNotifier*>())
        notifier->setEnabled(!paused);
    // Looked at again only when the zone changed meanwhile: watching its files anew costs the
    // kernel a wait too.
    if (!paused && zoneIdentity() != zoneIdentity_) zoneFileChanged();
}

DateWatch::~DateWatch() {
    notifier_.reset();
    if (timer_ >= 0) close(timer_);
}

void DateWatch::armMidnight() {
    // An absolute time on the wall clock, cancelled when that clock is set: it fires at the next
    // midnight and whenever the clock jumps.
    const std::int64_t at = std::max<std::int64_t>(sources_.nextMidnightMs(), 1);
    itimerspec when{};
    when.it_value.tv_sec = time_t(at / 1000);
    when.it_value.tv_nsec = long(at % 1000) * 1'000'000;
    timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

void DateWatch::midnightOrClockSet() {
    // Expired, or cancelled by a clock set (ECANCELED): either way the date is read again.
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t read = ::read(timer_, &expirations, sizeof expirations);
    ForgetShortDate();
    armMidnight();
    if (onChange_) onChange_();
}

void DateWatch::watchZoneFiles() {
    // The folder too: a new zone usually replaces the link /etc/localtime, which a watch on the
    // file it pointed to does not see.
    // The file again each time: a watch holds the file a link pointed to when it was set.
    for (const QString& file : sources_.zoneFiles) {
        const QString dir = QFileInfo(file).absolutePath();
        if (zone_.files().contains(file)) zone_.removePath(file);
        if (QFileInfo::exists(file)) zone_.addPath(file);
        if (QFileInfo::exists(dir) && !zone_.directories().contains(dir)) zone_.addPath(dir);
    }
}

QString DateWatch::zoneIdentity() const {
    QString identity;
    for (const QString& file : sources_.zoneFiles) {
        struct stat st = {};
        if (stat(QFile::encodeName(file).constData(), &st) != 0) {
            identity += QStringLiteral("-;");
            continue;
        }
        identity += QStringLiteral("%1 %2 %3 %4 %5 %6;")
                        .arg(QFileInfo(file).canonicalFilePath())
                        .arg(st.st_dev)
                        .arg(st.st_ino)
                        .arg(st.st_size)
                        .arg(st.st_mtim.tv_sec)
                        .arg(st.st_mtim.tv_nsec);
    }
    return identity;
}

void DateWatch::zoneFileChanged() {
    watchZoneFiles();
    // Other files of the folder come and go too; only a change of the zone's own counts.
    const QString identity = zoneIdentity();
    if (identity == zoneIdentity_) return;
    zoneIdentity_ = identity;
    ForgetShortDate();
    if (timer_ >= 0) armMidnight();
    if (onChange_) onChange_();
}
