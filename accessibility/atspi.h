#pragma once

#include <QString>

#include <functional>

class QDBusMessage;
class QObject;

// What this program says to screen readers over the accessibility bus itself, where Qt 6.4's
// bridge says it wrongly or not at all. Qt 6.4 sends a changed description with the object's
// path as its data where a screen reader (Orca 43) expects the new text, and so says nothing;
// and it reads the desktop's accessibility switch (org.a11y.Status) only at start-up, where on X
// it misses it, so a screen reader started later never finds the program.
namespace atspi {

// Tells a screen reader listening to `object` that its description is now `text`; a screen
// reader speaks it when the object has the focus. Nothing when no screen reader listens.
void sendDescription(QObject* object, const QString& text);

// The signal sendDescription() sends for the object at `path`, from the application `service`.
QDBusMessage descriptionSignal(const QString& path, const QString& text, const QString& service);

// Where the signals go: the accessibility bus, or while a test listens, the test.
void sendThrough(std::function<void(const QDBusMessage&)> listener);

// From now on, follows the desktop's accessibility switch while the program runs. Called before
// anything asks Qt whether accessibility is active.
void followStatus();

}  // namespace atspi
