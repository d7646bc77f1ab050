/*
 * Puts AT-SPI object signals on the accessibility bus and keeps Qt's bridge in step with the
 * desktop's accessibility switch. Descriptions and announcements share one path: the object's
 * interface gives the bus path, a message is built around it, and it goes to the installed
 * listener or else to the bridge's own connection. The follower catches Qt's connection object
 * while the bridge is being made, then rereads the switch at each change notice. It can catch
 * nothing if the bridge already exists, so following has to start first.
 */
#include "accessibility/atspi.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <utility>

#include "accessibility/status.h"

namespace atspi {
namespace {

std::function<void(const QDBusMessage&)>& listener() {
    static std::function<void(const QDBusMessage&)> to;
    return to;
}

// Qt's bridge talks to the accessibility bus on the connection of this name; a signal must come
// from that connection, whose name is the application's on the bus.
QDBusConnection bridgeConnection() { return QDBusConnection(QStringLiteral("a11y")); }

// The path under which Qt's bridge shows an object on the bus.
QString pathOf(QAccessibleInterface* iface) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(iface));
}

// The desktop's accessibility switch: on while a screen reader (or another assistive technology)
// wants applications to answer.
bool statusOn() {
    // A failed or empty reply counts as off. Each call blocks for up to 1000 ms, and the second
    // property is read only when the first is false.
    const auto property = [](const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.a11y.Status") << name;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 1000);
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
    };
    return property(QStringLiteral("IsEnabled")) || property(QStringLiteral("ScreenReaderEnabled"));
}

}  // namespace

StatusFollower::StatusFollower(QObject* parent, const std::function<void()>& makeBridge)
    : QObject(parent) {
    // A filter on the application sees the events of the main thread's objects, so it is kept only
    // while the bridge is made.
    QCoreApplication::instance()->installEventFilter(this);
    makeBridge();
    QCoreApplication::instance()->removeEventFilter(this);
    if (!connection_) return;
    QDBusConnection::sessionBus().connect(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
        this, SLOT(statusChanged()));
}

void StatusFollower::statusChanged() {
    const bool on = statusOn();
    // The notice's own arguments are not used; one that leaves the switch as Qt already has it
    // ends here.
    if (!connection_ || on == QAccessible::isActive()) return;
    if (bridgeConnection().isConnected())
        QMetaObject::invokeMethod(connection_, "enabledChanged", Q_ARG(bool, on));
    else if (on)
        QMetaObject::invokeMethod(connection_, "serviceRegistered");
}

bool StatusFollower::eventFilter(QObject* watched, QEvent* event) {
    // The class name alone is not enough: both members invoked later must exist too. The first
    // match is kept.
    if (event->type() == QEvent::ChildAdded && !connection_ &&
        qstrcmp(watched->metaObject()->className(), "DBusConnection") == 0 &&
        watched->metaObject()->indexOfSignal("enabledChanged(bool)") >= 0 &&
        watched->metaObject()->indexOfMethod("serviceRegistered()") >= 0)
        connection_ = watched;
    // The event is only watched, so it still reaches its object.
    return false;
}

QDBusMessage objectSignal(const QString& member, const QString& kind, int detail,
                          const QString& path, const QString& text, const QString& service) {
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    // The event's kind, two numbers, its data, and the application it comes from.
    QDBusArgument application;
    // The structure makes the name and path one argument, so the body's signature is siiv(so).
    application.beginStructure();
    application << service << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    application.endStructure();
    signal << kind << detail << 0 << QVariant::fromValue(QDBusVariant(text))
           << QVariant::fromValue(application);
    return signal;
}

namespace {
void send(QObject* object, const QString& member, const QString& kind, int detail,
          const QString& text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) return;
    // The listener comes before the activity check, so it receives signals even with the bridge
    // off.
    if (listener()) {
        listener()(
            objectSignal(member, kind, detail, pathOf(iface), text, QStringLiteral(":test")));
        return;
    }
    QDBusConnection bus = bridgeConnection();
    if (!QAccessible::isActive() || !bus.isConnected()) return;
    bus.send(objectSignal(member, kind, detail, pathOf(iface), text, bus.baseService()));
}
}  // namespace

void sendDescription(QObject* object, const QString& text) {
    send(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-description"), 0,
         text);
}

void sendAnnouncement(QObject* object, const QString& text) {
    // Said politely (AT-SPI's ATSPI_LIVE_POLITE), after what is being said, as Qt says its own.
    send(object, QStringLiteral("Announcement"), QString(), 1, text);
}

// An empty function sends the signals to the bus again.
void sendThrough(std::function<void(const QDBusMessage&)> to) { listener() = std::move(to); }

void followStatus() {
    static bool following = false;
    // The flag is set before the application is checked, so the first call must come once the
    // application exists.
    if (std::exchange(following, true) || !QCoreApplication::instance()) return;
    // The application owns the follower as its parent.
    new StatusFollower(QCoreApplication::instance());
}

}  // namespace atspi
