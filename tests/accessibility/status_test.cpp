#include "accessibility/status.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTest>
#include <QVersionNumber>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>
#include <memory>
#include <vector>

// These tests run on a private session bus with the desktop's accessibility bus launcher
// (status.sh): the switch they turn is that bus's.

// Qt 6.4's connection to the accessibility bus as the follower meets it: the class name, the
// signal that turns the bridge on and off, and the slot that connects where Qt has not, as
// Qt's own does, turning the bridge on.
class DBusConnection : public QObject {
    Q_OBJECT
  signals:
    void enabledChanged(bool on);

  public slots:
    void serviceRegistered() {
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("a11y"));
        emit enabledChanged(true);
    }
};

// Another class of the same signal and slot.
class Lookalike : public DBusConnection {
    Q_OBJECT
};

// Qt 6.8's, which follows the switch itself.
class QAtSpiDBusConnection : public QObject {
    Q_OBJECT
  signals:
    void enabledChanged(bool on);
};

// The switch's halves as their changes reach the program, in order.
class SwitchWatch : public QObject {
    Q_OBJECT
  public:
    SwitchWatch() {
        QDBusConnection::sessionBus().connect(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            this, SLOT(changed(QString, QVariantMap, QStringList)));
    }
    QStringList changes;

  public slots:
    void changed(const QString&, const QVariantMap& properties, const QStringList&) {
        changes += properties.keys();
    }
};

namespace {

QDBusMessage statusCall(const char* method, const char* property) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QString::fromLatin1(method));
    call << QStringLiteral("org.a11y.Status") << QString::fromLatin1(property);
    return call;
}

// Turns a half of the switch: IsEnabled, which a screen reader (Orca 43 to 51) turns as it starts
// and stops, or ScreenReaderEnabled, where the launcher has it, which turns IsEnabled on with it.
// Returns once the program has been told.
void turn(const char* property, bool on) {
    static SwitchWatch watch;
    const qsizetype before = watch.changes.size();
    QDBusMessage set = statusCall("Set", property);
    set << QVariant::fromValue(QDBusVariant(on));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(set, QDBus::Block, 5000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The launcher tells of a change only, and of the other half first where it turns that too;
    // once this half's is here, all that the follower was sent is.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return watch.changes.indexOf(QLatin1StringView(property), before) >= 0; }, 5000))
        << property << " turned " << on << " was not told";
    QCoreApplication::processEvents();
}

// Whether the launcher has that half: at-spi2-core 2.62 (testing) has IsEnabled alone.
bool has(const char* property) {
    return QDBusConnection::sessionBus()
               .call(statusCall("Get", property), QDBus::Block, 5000)
               .type() == QDBusMessage::ReplyMessage;
}

void switchOff() {
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(statusCall("Get", property), QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage &&
            qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool())
            turn(property, false);
    }
}

// Turns Qt's accessibility as its bridge does when told so.
void setActive(bool on) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

// What Qt's bridge is told over its connection, in place of the bridge: "on" and "off", and it
// turns accessibility so.
class StatusFollowerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
        setActive(false);
        switchOff();
    }
    void TearDown() override {
        switchOff();
        QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
        setActive(false);
    }

    template <typename Connection>
    void listen(Connection* connection) {
        QObject::connect(connection, &Connection::enabledChanged, [this](bool on) {
            told.push_back(on ? "on" : "off");
            setActive(on);
        });
    }

    template <typename Connection>
    QObject* make() {
        auto* connection = new Connection;
        listen(connection);
        return connection;
    }

    std::vector<std::string> told;
};

TEST_F(StatusFollowerTest, FollowsTheSwitchForQt64sConnection) {
    DBusConnection* qts = nullptr;
    // Qt makes the connection, which gains its first child, while it makes the bridge.
    atspi::StatusFollower follower(nullptr, [&] {
        qts = new DBusConnection;
        new QObject(qts);
    });
    const std::unique_ptr<DBusConnection> owned(qts);
    ASSERT_EQ(follower.connection(), qts);
    listen(qts);
    struct Step {
        const char* property;
        bool on;
        std::vector<std::string> told;  // what the bridge is told at this step
        bool active;
    };
    std::vector<Step> steps = {
        // A screen reader starts: Qt, not yet on the accessibility bus, connects and turns on.
        {"IsEnabled", true, {"on"}, true},
        // It stops: off, over the connection Qt has now; and on again over it.
        {"IsEnabled", false, {"off"}, false},
        {"IsEnabled", true, {"on"}, true},
    };
    // Where the launcher has the other half, the switch is on while either is.
    if (has("ScreenReaderEnabled"))
        steps.insert(steps.end(), {{"ScreenReaderEnabled", true, {}, true},
                                   {"IsEnabled", false, {}, true},
                                   {"ScreenReaderEnabled", false, {"off"}, false}});
    for (const Step& step : steps) {
        told.clear();
        turn(step.property, step.on);
        EXPECT_EQ(told, step.told) << step.property << " turned " << step.on;
        EXPECT_EQ(QAccessible::isActive(), step.active) << step.property << " turned " << step.on;
    }
}

TEST_F(StatusFollowerTest, StandsAsideWhereNoConnectionOfQt64sIsMadeWithTheBridge) {
    struct Case {
        const char* what;
        std::function<QObject*()> make;  // what Qt makes with its bridge
        bool childWhileMaking;           // or its first child only afterwards
    };
    const Case cases[] = {
        {"Qt 6.8's connection, which follows the switch itself",
         [this] { return make<QAtSpiDBusConnection>(); }, true},
        {"another class with the same signal and slot", [this] { return make<Lookalike>(); }, true},
        {"Qt 6.4's, gaining its first child only after the bridge is made",
         [this] { return make<DBusConnection>(); }, false},
        {"another object gaining a child", [] { return new QObject; }, true},
    };
    for (const Case& c : cases) {
        QObject* made = nullptr;
        atspi::StatusFollower follower(nullptr, [&] {
            made = c.make();
            if (c.childWhileMaking) new QObject(made);
        });
        const std::unique_ptr<QObject> owned(made);
        if (!c.childWhileMaking) new QObject(made);
        EXPECT_EQ(follower.connection(), nullptr) << c.what;
        told.clear();
        turn("IsEnabled", true);
        EXPECT_TRUE(told.empty()) << c.what;
        EXPECT_FALSE(QAccessible::isActive()) << c.what;
        switchOff();
    }
}

// Whether the desktop's registry of accessible applications holds this program, where a screen
// reader looks for it.
bool registered() {
    const QDBusConnection program(QStringLiteral("a11y"));
    if (!program.isConnected()) return false;
    const QDBusMessage reply = program.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                       QStringLiteral("/org/a11y/atspi/accessible/root"),
                                       QStringLiteral("org.a11y.atspi.Accessible"),
                                       QStringLiteral("GetChildren")),
        QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    const auto children = qvariant_cast<QDBusArgument>(reply.arguments().first());
    children.beginArray();
    bool found = false;
    while (!children.atEnd()) {
        QString service;
        QDBusObjectPath path;
        children.beginStructure();
        children >> service >> path;
        children.endStructure();
        found = found || service == program.baseService();
    }
    children.endArray();
    return found;
}

// The real Qt's bridge on X, the accessibility bus published on the root window as the desktop
// does before any program starts: a screen reader started after the program finds it, and its
// stop turns accessibility off, whether the follower or Qt itself follows the switch.
TEST(QtsBridge, FollowsTheSwitchOfAScreenReaderStartedAfterTheProgram) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    atspi::StatusFollower follower(nullptr);
    // Qt 6.4's bridge misses the switch; 6.8's and later follow it themselves.
    const auto qt = QVersionNumber::fromString(QLatin1StringView(qVersion()));
    if (qt < QVersionNumber(6, 5)) {
        EXPECT_NE(follower.connection(), nullptr) << qVersion();
    } else if (qt >= QVersionNumber(6, 8)) {
        EXPECT_EQ(follower.connection(), nullptr) << qVersion();
    }
    EXPECT_FALSE(QAccessible::isActive());
    turn("IsEnabled", true);
    EXPECT_TRUE(QTest::qWaitFor(registered, 10000));
    EXPECT_TRUE(QAccessible::isActive());
    turn("IsEnabled", false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QAccessible::isActive(); }, 5000));
}

}  // namespace

#include "status_test.moc"
