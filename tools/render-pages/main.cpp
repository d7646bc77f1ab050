// render-pages <folder> [--scale S] [--text]: draws each topic page once, as on its first drawing,
// at the screen scale S (1 unless given), and writes page1.png to page4.png into the folder, so the
// pages can be looked at outside the program; with --text also page1.txt to page4.txt, what each
// page says to a screen reader.
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "pages/pages.h"
#include "raster/bitmap.h"
#include "raster/canvas.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool text = args.removeAll(QStringLiteral("--text")) > 0;
    const bool scaled = args.size() == 4 && args[2] == QStringLiteral("--scale");
    bool scaleRead = true;
    const double scale = scaled ? args[3].toDouble(&scaleRead) : 1;
    if ((args.size() != 2 && !scaled) || !scaleRead || !(scale >= 1 && scale <= 8)) {
        std::fprintf(stderr, "usage: render-pages <folder> [--scale S] [--text], S from 1 to 8\n");
        return 2;
    }
    const QDir folder(args[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render-pages: cannot make %s\n", qPrintable(args[1]));
        return 1;
    }
    for (int page = 1; page <= pages::kPageCount; ++page) {
        TBitmap bitmap(pages::kPageWidth, pages::kPageHeight, clWhite, scale);
        TCanvas canvas(bitmap, /*antialiasText=*/false);
        pages::drawPage(page, canvas);
        const QString path = folder.filePath(QStringLiteral("page%1.png").arg(page));
        if (!bitmap.image().save(path)) {
            std::fprintf(stderr, "render-pages: cannot write %s\n", qPrintable(path));
            return 1;
        }
        if (!text) continue;
        QFile spoken(folder.filePath(QStringLiteral("page%1.txt").arg(page)));
        const std::string said = pages::spokenText(page) + '\n';
        if (!spoken.open(QIODevice::WriteOnly) ||
            spoken.write(said.data(), qint64(said.size())) != qint64(said.size())) {
            std::fprintf(stderr, "render-pages: cannot write %s\n", qPrintable(spoken.fileName()));
            return 1;
        }
    }
    return 0;
}
