#include "accessibility/atspi.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QPointer>

#include <utility>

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

// Qt 6.4's bridge (QSpiAccessibleBridge, with its DBusConnection) reads the switch at start-up
// only, and on X it misses even that: where the desktop publishes the accessibility bus on the
// root window (at-spi-bus-launcher always does), DBusConnection's constructor connects to that bus,
// takes accessibility as on, and emits enabledChanged(true) before the bridge has connected to
// the signal. The bridge stays off and never registers the application, while DBusConnection
// believes it on and ignores the switch from then on: a screen reader started later finds nothing
// (a plain Qt form too). So the switch is followed here. Where Qt is connected to the bus, the
// connection's enabledChanged is emitted with the switch, which turns the bridge on (registering
// the application) or off; where it is not, Qt's own DBusConnection::serviceRegistered() reads the
// switch, connects, and turns the bridge on itself.
// The connection object has no parent to find it by: it is caught as it gains its first child,
// while the bridge is made. A later Qt that follows the switch itself names the class otherwise,
// and is left to it.
class StatusFollower : public QObject {
    Q_OBJECT
  public:
    StatusFollower() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        QAccessible::isActive();  // makes the bridge, if it was not made yet
        QCoreApplication::instance()->removeEventFilter(this);
        if (!connection_) return;
        QDBusConnection::sessionBus().connect(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            this, SLOT(statusChanged()));
    }

  public slots:
    void statusChanged() {
        const bool on = statusOn();
        if (!connection_ || on == QAccessible::isActive()) return;
        if (bridgeConnection().isConnected())
            QMetaObject::invokeMethod(connection_, "enabledChanged", Q_ARG(bool, on));
        else if (on)
            QMetaObject::invokeMethod(connection_, "serviceRegistered");
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && !connection_ &&
            qstrcmp(watched->metaObject()->className(), "DBusConnection") == 0 &&
            watched->metaObject()->indexOfSignal("enabledChanged(bool)") >= 0 &&
            watched->metaObject()->indexOfMethod("serviceRegistered()") >= 0)
            connection_ = watched;
        return false;
    }

  private:
    QPointer<QObject> connection_;
};

}  // namespace

QDBusMessage descriptionSignal(const QString& path, const QString& text, const QString& service) {
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    // The event's kind, two numbers it does not use, its data, and the application it comes from.
    QDBusArgument application;
    application.beginStructure();
    application << service << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    application.endStructure();
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(text)) << QVariant::fromValue(application);
    return signal;
}

void sendDescription(QObject* object, const QString& text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) return;
    if (listener()) {
        listener()(descriptionSignal(pathOf(iface), text, QStringLiteral(":test")));
        return;
    }
    QDBusConnection bus = bridgeConnection();
    if (!QAccessible::isActive() || !bus.isConnected()) return;
    bus.send(descriptionSignal(pathOf(iface), text, bus.baseService()));
}

void sendThrough(std::function<void(const QDBusMessage&)> to) { listener() = std::move(to); }

void followStatus() {
    static bool following = false;
    if (std::exchange(following, true) || !QCoreApplication::instance()) return;
    new StatusFollower;
}

}  // namespace atspi

#include "atspi.moc"
