// artgen ROOT [PREVIEW]: draws the program's pictures, icon and portrait data and writes them into
// the source tree at ROOT (resources/ and banner/). With PREVIEW, it also writes 4x zoomed PNGs
// there for looking at the results.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cstdio>

#include "drawings.h"

namespace {

bool save(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        std::fprintf(stderr, "artgen: %s\n", qPrintable(writer.errorString()));
    return bytes;
}

// The portrait as C++ source: the blue and then the green of each pixel, a row a line.
QByteArray portraitSource(const QImage& portrait) {
    QByteArray out;
    out +=
        "// The author's portrait, drawn by tools/artgen: regenerate it with "
        "scripts/make-artwork.sh\n"
        "// rather than editing the digits.\n"
        "#include \"banner/portrait_data.h\"\n\nnamespace banner {\n\n// clang-format off\n";
    auto set = [&](const char* name, int shift) {
        out += "const std::array<std::string_view, kPortraitHeight> ";
        out += name;
        out += "{\n";
        for (int y = 0; y < portrait.height(); ++y) {
            out += "    \"";
            for (int x = 0; x < portrait.width(); ++x)
                out += QByteArray::number((portrait.pixel(x, y) >> shift) & 0xFF, 16)
                           .rightJustified(2, '0')
                           .toUpper();
            out += "\",\n";
        }
        out += "};\n";
    };
    set("portraitBlue", 0);
    out += "\n";
    set("portraitGreen", 8);
    out += "// clang-format on\n\n}  // namespace banner\n";
    return out;
}

QImage zoom(const QImage& image, int factor) {
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The banner as the window shows it, with the plane in flight, so the two are judged together.
QImage onScreen(const QImage& sky, const QImage& plane, int column, int row) {
    QImage banner = sky.convertToFormat(QImage::Format_RGB32);
    const QRgb key = plane.pixel(2, 2);
    for (int j = 1; j < plane.height(); ++j)
        for (int i = 1; i < plane.width(); ++i)
            if (plane.pixel(i, j) != key) banner.setPixel(column + i, row + j, plane.pixel(i, j));
    return banner.scaled(441, 69, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: artgen ROOT [PREVIEW]\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));

    const QImage sky = drawSky();
    const QImage plane = drawPlane();
    const QImage advert = drawAdvert();
    const QImage portrait = drawPortrait();
    const QByteArray advertJpeg = encode(advert, "jpg", 95);

    // Qt writes an image without alpha as an uncompressed 24-bit bitmap, bottom row first.
    bool ok = save(root.filePath("resources/sky.bmp"), encode(sky, "bmp")) &&
              save(root.filePath("resources/plane.bmp"), encode(plane, "bmp")) &&
              save(root.filePath("resources/advert.jpg"), advertJpeg) &&
              // Drawn again in twice the pixels for screens at 200 %, named as Qt looks for them.
              save(root.filePath("resources/advert@2x.jpg"), encode(drawAdvert(2), "jpg", 95)) &&
              save(root.filePath("banner/portrait_data.cpp"), portraitSource(portrait));
    // The icon theme's sizes, each also in twice the pixels (its "@2" folders); the window's
    // icon is made of the same files.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        for (int scale : {1, 2}) {
            const QString path = QStringLiteral("resources/icons/hicolor/%1x%1%2/apps/xelt2009.png")
                                     .arg(size)
                                     .arg(scale == 1 ? QString() : QStringLiteral("@2"));
            ok = ok && save(root.filePath(path), encode(drawIcon(size, scale), "png"));
        }

    if (ok && argc == 3) {
        const QDir preview(QString::fromLocal8Bit(argv[2]));
        QDir().mkpath(preview.path());
        ok = zoom(plane, 4).save(preview.filePath("plane.png")) &&
             zoom(QImage::fromData(advertJpeg), 4).save(preview.filePath("advert.png")) &&
             zoom(portrait, 4).save(preview.filePath("portrait.png")) &&
             zoom(sky.scaled(441, 69, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 4)
                 .save(preview.filePath("sky.png")) &&
             zoom(onScreen(sky, plane, 420, 36), 4).save(preview.filePath("banner.png"));
        QImage icons(16 + 24 + 32 + 48 + 64 + 128 + 256 + 70, 256, QImage::Format_ARGB32);
        icons.fill(QColor(212, 208, 200));
        QPainter p(&icons);
        int x = 0;
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            p.drawImage(x, 0, drawIcon(size));
            x += size + 10;
        }
        p.end();
        ok = ok && icons.save(preview.filePath("icons.png"));
    }
    return ok ? 0 : 1;
}
