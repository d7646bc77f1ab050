// render-pages <folder> [--scale S]: draws each topic page once, as on its first drawing, and
// writes page1.png to page4.png into the folder, so the pages can be looked at outside the
// program. At a scale S the pages are drawn as on a screen of that device pixel ratio, in S times
// the pixels.
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "bitmap.h"
#include "canvas.h"
#include "pages.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: render-pages <folder> [--scale S]  (S from 1 to 8, e.g. 1.5)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    double scale = 1;
    if (argc == 4 && std::strcmp(argv[2], "--scale") == 0) {
        try {
            std::size_t used = 0;
            scale = std::stod(argv[3], &used);
            if (argv[3][used] != '\0') return usage();
        } catch (const std::exception&) {
            return usage();
        }
        if (!(scale >= 1 && scale <= 8)) return usage();
    } else if (argc != 2) {
        return usage();
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render-pages: cannot make %s\n", argv[1]);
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
    }
    return 0;
}
