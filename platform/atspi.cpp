#include "platform/atspi.h"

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

// Qt 6.4's bridge reads the accessibility switch once, in a slot of its connection object
// (DBusConnection::serviceRegistered), and never again. The object has no parent to find it by:
// it is caught as it gains its first child, while the bridge is made, and its slot is run again
// whenever the switch changes. A later Qt that follows the switch itself names the class
// otherwise, and is left to it.
class StatusFollower : public QObject {
    Q_OBJECT
  public:
    StatusFollower() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        QAccessible::isActive();  // makes the bridge, if it was not made yet
        QCoreApplication::instance()->removeEventFilter(this);
        if (!bridge_) return;
        QDBusConnection::sessionBus().connect(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            this, SLOT(statusChanged()));
    }

  public slots:
    void statusChanged() {
        if (bridge_) QMetaObject::invokeMethod(bridge_, "serviceRegistered");
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && !bridge_ &&
            qstrcmp(watched->metaObject()->className(), "DBusConnection") == 0 &&
            watched->metaObject()->indexOfMethod("serviceRegistered()") >= 0)
            bridge_ = watched;
        return false;
    }

  private:
    QPointer<QObject> bridge_;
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
