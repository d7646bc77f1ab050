#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <memory>

namespace {
TApplication::ErrorReporter& reporter() {
    static TApplication::ErrorReporter instance;
    return instance;
}
}  // namespace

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
