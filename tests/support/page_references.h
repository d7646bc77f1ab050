#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <string>

// The reviewed pictures and texts of the pages in tests/pages/reference, which the tests hold
// the program's pages against. The fonts are those of the Debian release, so a change of them
// shows as a change of the pictures, to be looked at like any other.
namespace support {

inline const std::string kRedrawReferences =
    "If the change is meant (a page, its fonts, the Debian release), draw the references again "
    "with scripts/reference-pages.sh, then look at every picture that changed, enlarged, before "
    "committing them.";

// The FreeType this machine has, as "freetype-<major>.<minor>" (from Debian's libfreetype6), or
// nothing where the package manager does not know it.
inline QString freetypeRelease() {
    QProcess query;
    query.start(
        QStringLiteral("dpkg-query"),
        {QStringLiteral("-W"), QStringLiteral("-f=${Version}"), QStringLiteral("libfreetype6")});
    if (!query.waitForFinished() || query.exitCode() != 0) return QString();
    const QStringList version = QString::fromUtf8(query.readAllStandardOutput()).split(u'.');
    if (version.size() < 2) return QString();
    return QStringLiteral("freetype-") + version[0] + u'.' + version[1];
}

// relative: "1x/page1.png", "2x/page3.png", "1x/page2.txt". Where a FreeType rasterises the
// pages' glyphs otherwise than that of Debian 12 and 13, its reviewed pictures lie beside the
// others, in a folder named after it, and stand in for those it holds.
inline QString pageReference(const QString& relative) {
    static const QString release = freetypeRelease();
    const QString own = QStringLiteral(XELT_PAGE_REFERENCES "/") + release + u'/' + relative;
    if (!release.isEmpty() && QFileInfo::exists(own)) return own;
    return QStringLiteral(XELT_PAGE_REFERENCES "/") + relative;
}

}  // namespace support
