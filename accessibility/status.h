#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

#include <functional>

namespace atspi {

// Qt 6.4's bridge (QSpiAccessibleBridge, with its DBusConnection) reads the desktop's
// accessibility switch at start-up only, and on X it misses even that: where the desktop
// publishes the accessibility bus on the root window (at-spi-bus-launcher always does),
// DBusConnection's constructor connects to that bus, takes accessibility as on, and emits
// enabledChanged(true) before the bridge has connected to the signal. The bridge stays off and
// never registers the application, while DBusConnection believes it on and ignores the switch
// from then on: a screen reader started later finds nothing (a plain Qt form too). So the switch
// is followed here. Where Qt is connected to the bus, the connection's enabledChanged is emitted
// with the switch, which turns the bridge on (registering the application) or off; where it is
// not, Qt's own DBusConnection::serviceRegistered() reads the switch, connects, and turns the
// bridge on itself.
// The connection object has no parent to find it by: it is caught as it gains its first child,
// while the bridge is made. A later Qt that follows the switch itself names the class otherwise,
// and is left to it.
class StatusFollower : public QObject {
    Q_OBJECT
  public:
    // Catches the connection while `makeBridge` runs, which by default makes Qt's bridge if it
    // was not made yet.
    explicit StatusFollower(
        QObject* parent, const std::function<void()>& makeBridge = [] { QAccessible::isActive(); });

    // Qt's connection that the switch is followed for; null where Qt is left to follow it.
    QObject* connection() const { return connection_; }

  public slots:
    void statusChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QObject> connection_;
};

}  // namespace atspi
