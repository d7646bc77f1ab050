#pragma once

#include <QLocale>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

class QObject;
class QTranslator;

// The application object's share of the program: its title, the standard error box that reports
// an error escaping an event handler, after which the program simply goes on, and the language
// of Qt's own texts.
class TApplication {
  public:
    static QString Title();

    // Shows the error's text with a full stop appended, an error icon and an OK button.
    static void ShowException(const std::exception& error);

    // Tests put a recorder in place of the modal box; an empty function restores the box.
    using ErrorReporter = std::function<void(const QString& title, const QString& text)>;
    static void setErrorReporter(ErrorReporter reporter);

    // Qt's own texts (a field's context menu, the error box's button) in the locale's language,
    // from Qt's translations. Returns the installed translator, which the application owns and
    // whose deletion removes it again; null when Qt has no translation for that language.
    static QTranslator* installQtTranslations(const QLocale& locale);

    // Settles QT_SCALE_FACTOR before the application object reads it. Qt's widgets do not draw
    // whole below 1 (a plain button goes missing at 0.5), so a smaller factor becomes 1 and the
    // window shows at 100 %, whole. A factor that gives no usable window (0, negative, not a
    // finite number, above kLargestScale) is refused: gives back the line that says so, and an
    // empty text otherwise. `note` gets the line that tells of a factor raised to 1.
    static constexpr double kLargestScale = 10;
    static QString settleScaleFactor(QString* note = nullptr);
};

// Gives the heap's free pages back to the system, which the heap keeps otherwise: the program runs
// long after start-up's passing allocations.
void giveBackFreedMemory();

// Raised by floating-point arithmetic whose result leaves the range of a double.
class EOverflow : public std::runtime_error {
  public:
    EOverflow() : std::runtime_error("Floating point overflow") {}
};

// Work left for the end of the running event handler, such as the repaint its drawing asks for:
// done there, it reaches Qt in the same turn of the event loop rather than one of its own, which
// would wake the program once more. The work is the owner's, and dropped if the owner is gone by
// then. Gives back false when no handler runs.
bool deferToHandlerEnd(QObject* owner, std::function<void()> work);

// While it lives a handler runs; its end does the work deferred meanwhile.
class HandlerScope {
  public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

// Runs one event handler; an error that leaves it goes to the standard error box, after the
// deferred work: the box waits in an event loop of its own.
template <class Handler>
void runHandler(Handler&& handler) {
    try {
        const HandlerScope scope;
        handler();
    } catch (const std::exception& error) {
        TApplication::ShowException(error);
    }
}
