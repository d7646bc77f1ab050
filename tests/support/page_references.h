#pragma once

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

// relative: "1x/page1.png", "2x/page3.png", "1x/page2.txt".
inline QString pageReference(const QString& relative) {
    return QStringLiteral(XELT_PAGE_REFERENCES "/") + relative;
}

}  // namespace support
