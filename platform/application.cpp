#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

#include <malloc.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {
TApplication::ErrorReporter& reporter() {
    static TApplication::ErrorReporter instance;
    return instance;
}

int handlersRunning = 0;
struct Deferred {
    QPointer<QObject> owner;
    std::function<void()> work;
};
// Kept with its room between handlers: a tick defers its repaint without asking the heap.
std::vector<Deferred>& deferred() {
    static std::vector<Deferred> work;
    return work;
}
}  // namespace

bool deferToHandlerEnd(QObject* owner, std::function<void()> work) {
    if (handlersRunning == 0) return false;
    deferred().push_back({owner, std::move(work)});
    return true;
}

HandlerScope::HandlerScope() { ++handlersRunning; }

// A handler that another one runs ends first and does the work deferred so far; what the outer
// one asks for after that waits for its own end. By index, each taken out before it runs: work
// may run a handler, whose end goes on with the rest.
HandlerScope::~HandlerScope() {
    --handlersRunning;
    std::vector<Deferred>& work = deferred();
    for (std::size_t i = 0; i < work.size(); ++i) {
        const Deferred each = std::exchange(work[i], {});
        if (each.owner) each.work();
    }
    work.clear();
}

QString TApplication::Title() { return QApplication::applicationName(); }

void TApplication::ShowException(const std::exception& error) {
    const QString text = QString::fromUtf8(error.what()) + QLatin1Char('.');
    if (reporter()) {
        reporter()(Title(), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // A label that takes no focus: Orca 51 reads an alert's text from its labels but skips the
    // focusable ones, as the mouse selection makes it.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    box.exec();
}

void TApplication::setErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

QString TApplication::settleScaleFactor(QString* note) {
    const QByteArray text = qgetenv("QT_SCALE_FACTOR").trimmed();
    if (text.isEmpty()) return {};
    bool number = false;
    const double factor = text.toDouble(&number);
    if (!number || !std::isfinite(factor) || factor <= 0 || factor > kLargestScale)
        return QStringLiteral(
                   "QT_SCALE_FACTOR=%1 is no scale the window can show at "
                   "(a number above 0 and up to %2)")
            .arg(QString::fromLocal8Bit(text))
            .arg(kLargestScale);
    if (factor < 1) {
        qputenv("QT_SCALE_FACTOR", "1");
        if (note)
            *note = QStringLiteral(
                        "QT_SCALE_FACTOR=%1: shown at 1, below which Qt's widgets "
                        "do not draw whole")
                        .arg(QString::fromLocal8Bit(text));
    }
    return {};
}

QTranslator* TApplication::installQtTranslations(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator.release();
}

void giveBackFreedMemory() { malloc_trim(0); }

namespace {
void (*madeHook)(QWidget&) = nullptr;
}  // namespace

void setControlMadeHook(void (*hook)(QWidget&)) { madeHook = hook; }

void controlMade(QWidget& control) {
    if (madeHook) madeHook(control);
}
