#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {
TApplication::ErrorReporter& reporter() {
    static TApplication::ErrorReporter instance;
    return instance;
}

int handlersRunning = 0;
std::vector<std::function<void()>>& deferred() {
    static std::vector<std::function<void()>> work;
    return work;
}
}  // namespace

bool deferToHandlerEnd(std::function<void()> work) {
    if (handlersRunning == 0) return false;
    deferred().push_back(std::move(work));
    return true;
}

HandlerScope::HandlerScope() { ++handlersRunning; }

// A handler that another one runs ends first and does the work deferred so far; what the outer
// one asks for after that waits for its own end.
HandlerScope::~HandlerScope() {
    --handlersRunning;
    std::vector<std::function<void()>> work;
    work.swap(deferred());
    for (const auto& each : work)
        each();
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
    box.exec();
}

void TApplication::setErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

QTranslator* TApplication::installQtTranslations(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator.release();
}
