#include "platform/datewatch.h"

#include <QDir>
#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    zone_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (zone_ >= 0) {
        zoneNotifier_ = std::make_unique<QSocketNotifier>(zone_, QSocketNotifier::Read);
        connect(zoneNotifier_.get(), &QSocketNotifier::activated, this, &DateWatch::zoneEvents);
        watchZoneFiles();
    }
    zoneIdentity_ = zoneIdentity();
}

void DateWatch::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Closing the zone's descriptor would wait on the kernel, tens of milliseconds, so both
    // notifiers are switched off instead; what came meanwhile waits in the descriptors and is read
    // when they are switched on again.
    if (notifier_) notifier_->setEnabled(!paused);
    if (zoneNotifier_) zoneNotifier_->setEnabled(!paused);
    // Looked at again only when the zone changed meanwhile: watching its files anew costs the
    // kernel a wait too.
    if (!paused && zoneIdentity() != zoneIdentity_) zoneFileChanged();
}

DateWatch::~DateWatch() {
    notifier_.reset();
    zoneNotifier_.reset();
    if (timer_ >= 0) close(timer_);
    if (zone_ >= 0) close(zone_);
}

void DateWatch::armMidnight() {
    // An absolute time on the wall clock, cancelled when that clock is set: it fires at the next
    // midnight and whenever the clock jumps.
    const std::int64_t at = std::max<std::int64_t>(sources_.nextMidnightMs(), 1);
    itimerspec when{};
    when.it_value.tv_sec = time_t(at / 1000);
    when.it_value.tv_nsec = long(at % 1000) * 1'000'000;
    if (timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
        qWarning("xelt2009: the date is not watched at midnight: %s", std::strerror(errno));
}

void DateWatch::midnightOrClockSet() {
    // Expired, or cancelled by a clock set (ECANCELED): either way the date is read again.
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t read = ::read(timer_, &expirations, sizeof expirations);
    ForgetShortDate();
    armMidnight();
    if (onChange_) onChange_();
}

void DateWatch::zoneEvents() {
    // What changed is read from the files themselves: the events are only emptied out.
    alignas(inotify_event) char events[4096];
    while (::read(zone_, events, sizeof events) > 0) {
    }
    zoneFileChanged();
}

void DateWatch::watchZoneFiles() {
    // The folder too: a new zone usually replaces the link /etc/localtime, which a watch on the
    // file it pointed to does not see. Setting a folder's watch again changes nothing.
    // The file again each time: a watch holds the file a link pointed to when it was set.
    constexpr std::uint32_t kFile =
        IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
    constexpr std::uint32_t kFolder = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                      IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
    for (const int watch : fileWatches_)
        inotify_rm_watch(zone_, watch);
    fileWatches_.clear();
    for (const QString& file : sources_.zoneFiles) {
        const QByteArray path = QFile::encodeName(file);
        if (const int watch = inotify_add_watch(zone_, path.constData(), kFile); watch >= 0)
            fileWatches_.push_back(watch);
        inotify_add_watch(zone_, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          kFolder);
    }
}

QString DateWatch::zoneIdentity() const {
    QString identity;
    for (const QString& file : sources_.zoneFiles) {
        struct stat st {};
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
    // Other files of the folder come and go too; only a change of the zone's own counts, and only
    // that sets the watches anew, which costs the kernel a wait (and tells of the watches it
    // drops).
    if (zoneIdentity() == zoneIdentity_) return;
    if (zone_ >= 0) watchZoneFiles();
    // Read after the watches are set: a change that comes before them is in it, one after, heard.
    zoneIdentity_ = zoneIdentity();
    ForgetShortDate();
    if (timer_ >= 0) armMidnight();
    if (onChange_) onChange_();
}
