#include "platform/datewatch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>

namespace {

// The midnight is a timer on the wall clock: here it falls 30 ms from now, then a day later.
TEST(DateWatch, CallsAtTheMidnightItWasGiven) {
    int calls = 0;
    const auto wallMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    std::int64_t next = wallMs() + 30;
    DateWatch watch(nullptr, [&] { ++calls; }, {[&] { return next; }, {}});
    next += 24 * 3600 * 1000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(calls, 1) << "re-armed a day later, not at once";
}

// A new zone is most often the link /etc/localtime replaced by one to another zone's file; a zone
// file written in place counts too, other files of the folder do not.
TEST(DateWatch, CallsWhenTheZoneChanges) {
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto write = [](const QString& file, const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(path("one"), "zone one");
    write(path("two"), "zone two");
    ASSERT_TRUE(QFile::link(path("one"), path("localtime")));
    int calls = 0;
    DateWatch watch(nullptr, [&] { ++calls; },
                    {[] { return std::int64_t(1) << 50; }, {path("localtime")}});
    write(path("other"), "not a zone");
    QTest::qWait(200);
    EXPECT_EQ(calls, 0) << "another file of the folder";
    ASSERT_TRUE(QFile::link(path("two"), path("new")));
    ASSERT_EQ(std::rename(qPrintable(path("new")), qPrintable(path("localtime"))), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000)) << "link replaced";
    write(path("two"), "zone two, written again in place");
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 2000)) << "written in place";
}

// Paused, the watch reports nothing; resumed, it reports what happened meanwhile: a change of the
// zone, and a midnight that passed.
TEST(DateWatch, ResumedReportsWhatHappenedWhilePaused) {
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    for (const char* name : {"one", "two"}) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    ASSERT_TRUE(QFile::link(path("one"), path("localtime")));
    int zoneCalls = 0;
    DateWatch zone(nullptr, [&] { ++zoneCalls; },
                   {[] { return std::int64_t(1) << 50; }, {path("localtime")}});
    zone.setPaused(true);
    ASSERT_TRUE(QFile::link(path("two"), path("new")));
    ASSERT_EQ(std::rename(qPrintable(path("new")), qPrintable(path("localtime"))), 0);
    QTest::qWait(200);
    EXPECT_EQ(zoneCalls, 0) << "reported while paused";
    zone.setPaused(false);
    EXPECT_EQ(zoneCalls, 1) << "the zone changed while paused";

    // A midnight 100 ms from now, the next a day later.
    const auto wallMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    std::int64_t next = wallMs() + 100;
    int midnightCalls = 0;
    DateWatch midnight(nullptr, [&] { ++midnightCalls; }, {[&] { return next; }, {}});
    midnight.setPaused(true);
    next += 24 * 3600 * 1000;
    QTest::qWait(300);
    EXPECT_EQ(midnightCalls, 0) << "reported while paused";
    midnight.setPaused(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return midnightCalls == 1; }, 2000))
        << "the midnight passed while paused";
}

}  // namespace
