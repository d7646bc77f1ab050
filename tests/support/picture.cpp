/*
 * Compares a picture or text with what is expected and turns any mismatch into a googletest
 * failure that says where it lies. A reference picture is loaded and passed to samePicture, which
 * relies on diffPictures for the verdict and then saves the actual, expected and diff images.
 * Texts are compared as whole strings and then line by line to find the first difference, with the
 * actual text saved to the same folder. Failing to save leaves the verdict unchanged and merely
 * drops the file names from the message.
 */
#include "picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace support {
namespace {

// Limits the positions listed in a message; the count of differing pixels goes on past it.
constexpr std::size_t kFirstFew = 5;

// Brings both sides to one 32-bit format, so that pixels compare by value whatever format each
// image was stored in.
QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The expected picture faded, with each differing pixel in pure red.
QImage diffImage(const QImage& actual, const QImage& expected) {
    const QImage a = argb(actual), e = argb(expected);
    // Covers the larger width and the larger height, so areas that only one picture has show up as
    // red.
    QImage out(std::max(a.width(), e.width()), std::max(a.height(), e.height()),
               QImage::Format_ARGB32);
    out.fill(Qt::white);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Tested before any pixel is read, because coordinates outside an image are invalid
            // for pixel().
            const bool inA = x < a.width() && y < a.height(), inE = x < e.width() && y < e.height();
            if (inA && inE && a.pixel(x, y) == e.pixel(x, y)) {
                // Squeezes grey into 192 to 255, black becoming 192 and white 255, so that the red
                // stands out.
                const int grey = 192 + qGray(e.pixel(x, y)) / 4;
                out.setPixel(x, y, qRgb(grey, grey, grey));
            } else {
                out.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    return out;
}

// Logical positions are truncated: device pixel (7, 3) at ratio 2 is logical 3, 1.
std::string describe(QPoint p, double ratio) {
    std::string s = "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
    if (ratio != 1)
        s += " [logical " + std::to_string(int(p.x() / ratio)) + ", " +
             std::to_string(int(p.y() / ratio)) + "]";
    return s;
}

// Drops alpha and pads to six digits, so pure blue reads 0000ff.
std::string rgb(QRgb pixel) {
    return QString::number(pixel & 0xFFFFFF, 16).rightJustified(6, u'0').toStdString();
}

std::string sizeOf(const QImage& image) {
    return std::to_string(image.width()) + " x " + std::to_string(image.height());
}

// Replaces path separators, spaces and quotes, so a test's name stays a single file name: 1x/page1
// becomes 1x_page1.
QString fileName(const std::string& name) {
    QString file = QString::fromStdString(name);
    for (QChar& c : file)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.') c = u'_';
    return file;
}

}  // namespace

PictureDiff diffPictures(const QImage& actual, const QImage& expected) {
    PictureDiff diff;
    if (actual.size() != expected.size()) {
        // No pixel is compared in this case, so callers must look at sameSize before relying on
        // count.
        diff.sameSize = false;
        return diff;
    }
    const QImage a = argb(actual), e = argb(expected);
    for (int y = 0; y < a.height(); ++y) {
        // Reading a row as QRgb is valid only because argb() has made each pixel 32 bits wide.
        const QRgb* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rowE = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (rowA[x] != rowE[x]) {
                // Rows are scanned from the top and from the left, so the positions kept are the
                // first in reading order.
                if (diff.first.size() < kFirstFew) diff.first.emplace_back(x, y);
                ++diff.count;
            }
    }
    return diff;
}

QString failureFolder() {
    const QString set = qEnvironmentVariable("XELT_PICTURE_FAILURES");
    // An unset and an empty variable both choose the default. A relative folder is resolved
    // against the current directory, so messages give a full path.
    return QDir(set.isEmpty() ? QStringLiteral("picture-failures") : set).absolutePath();
}

testing::AssertionResult samePicture(const QImage& actual, const QImage& expected,
                                     const std::string& name, const std::string& hint) {
    const PictureDiff diff = diffPictures(actual, expected);
    if (diff.sameSize && diff.count == 0) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << name << ": ";
    if (!diff.sameSize) {
        failure << "the picture is " << sizeOf(actual) << " device pixels, not "
                << sizeOf(expected);
    } else {
        failure << diff.count << " of " << long(actual.width()) * actual.height()
                << " device pixels differ, first at";
        const QImage a = argb(actual), e = argb(expected);
        // If just one picture carries a ratio above 1, the larger value still yields logical
        // positions.
        const double ratio = std::max(actual.devicePixelRatio(), expected.devicePixelRatio());
        for (const QPoint& p : diff.first)
            failure << " " << describe(p, ratio) << " #" << rgb(a.pixel(p)) << " not #"
                    << rgb(e.pixel(p));
    }
    const QDir folder(failureFolder());
    // Creates the folder itself with any missing parents, and succeeds if it already exists.
    if (folder.mkpath(QStringLiteral("."))) {
        const QString base = folder.filePath(fileName(name));
        // The chain stops at the first failed save, so the message names the pictures only when
        // all three were written.
        const bool written = actual.save(base + QStringLiteral("-actual.png")) &&
                             expected.save(base + QStringLiteral("-expected.png")) &&
                             diffImage(actual, expected).save(base + QStringLiteral("-diff.png"));
        if (written)
            failure << "\n  pictures: " << base.toStdString() << "-{actual,expected,diff}.png";
    }
    if (!hint.empty()) failure << "\n  " << hint;
    return failure;
}

testing::AssertionResult matchesReferencePicture(const QImage& actual, const QString& path,
                                                 const std::string& hint) {
    const QImage reference(path);
    // The parent folder is part of the name, so 1x/page1.png and 2x/page1.png become 1x-page1 and
    // 2x-page1 and do not overwrite each other.
    const std::string name = QFileInfo(path).dir().dirName().toStdString() + "-" +
                             QFileInfo(path).completeBaseName().toStdString();
    // A null image means missing or undecodable; caught here, it is not reported as a difference
    // in size.
    if (reference.isNull())
        return testing::AssertionFailure()
               << "no reference picture " << path.toStdString() << "\n  " << hint;
    return samePicture(actual, reference, name, "reference " + path.toStdString() + "\n  " + hint);
}

testing::AssertionResult matchesReferenceText(const QString& actual, const QString& path,
                                              const std::string& hint) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return testing::AssertionFailure()
               << "no reference text " << path.toStdString() << "\n  " << hint;
    QString reference = QString::fromUtf8(file.readAll());
    if (reference.endsWith(u'\n')) reference.chop(1);  // a text file's last line ends too
    if (actual == reference) return testing::AssertionSuccess();
    const QStringList want = reference.split(u'\n'), got = actual.split(u'\n');
    qsizetype line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line])
        ++line;
    testing::AssertionResult failure = testing::AssertionFailure();
    // value() gives an empty string past the end of a list, so a missing line is shown as empty
    // quotes.
    failure << "the text differs from " << path.toStdString() << " from line " << line + 1
            << ":\n  got:      \"" << got.value(line).toStdString() << "\""
            << "\n  expected: \"" << want.value(line).toStdString() << "\"";
    const QDir folder(failureFolder());
    if (folder.mkpath(QStringLiteral("."))) {
        QFile out(folder.filePath(fileName(QFileInfo(path).dir().dirName().toStdString() + "-" +
                                           QFileInfo(path).fileName().toStdString())));
        // write() returns -1 on failure; 0 is accepted because the actual text may be empty.
        if (out.open(QIODevice::WriteOnly) && out.write(actual.toUtf8()) >= 0)
            failure << "\n  actual text: " << out.fileName().toStdString();
    }
    return failure << "\n  " << hint;
}

}  // namespace support
