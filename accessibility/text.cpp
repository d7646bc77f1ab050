#include "accessibility/text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace accessible::text {
namespace {

// Where the pieces of `text` of a kind start, in order: 0 first, and the text's length last, as
// the end of the last piece.
std::vector<int> pieceStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = int(text.size());
    std::vector<int> starts{0};
    const auto add = [&](int at) {
        if (at > starts.back() && at < length) starts.push_back(at);
    };
    switch (boundary) {
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
                add(int(at) + 1);
            // A text that ends with a line break ends with an empty line, from its end to its end.
            if (length > 0 && text.back() == u'\n') starts.insert(starts.end(), 2, length);
            break;
        case QAccessible::NoBoundary:
            break;
        case QAccessible::CharBoundary:
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            const auto kind = boundary == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                              : boundary == QAccessible::WordBoundary
                                  ? QTextBoundaryFinder::Word
                                  : QTextBoundaryFinder::Sentence;
            QTextBoundaryFinder finder(kind, text);
            // toNextBoundary() answers -1 once it has passed the end: the loop stops there.
            for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length;
                 at = finder.toNextBoundary()) {
                if (kind != QTextBoundaryFinder::Word ||
                    finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                    add(int(at));
            }
            break;
        }
    }
    if (starts.back() != length) starts.push_back(length);
    return starts;
}

// The piece `shift` pieces away from the one that holds `offset`.
QString piece(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int shift,
              int* start, int* end) {
    const int length = int(text.size());
    *start = *end = -1;
    if (offset < 0 || offset > length) return QString();
    const std::vector<int> starts = pieceStarts(text, boundary);
    const auto pieces = std::ptrdiff_t(starts.size()) - 1;
    // The piece that holds the offset. At the end of the text that is the last piece, but for a
    // character the empty one after it, so that the character before the end is the last.
    std::ptrdiff_t holder =
        std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
    if (offset == length) holder = boundary == QAccessible::CharBoundary ? pieces : pieces - 1;
    const std::ptrdiff_t wanted = std::max<std::ptrdiff_t>(holder, 0) + shift;
    if (wanted < 0 || wanted >= pieces) {
        // Nothing before the first piece or after the last: an empty piece at that edge.
        *start = *end = wanted < 0 ? 0 : length;
        return QString();
    }
    *start = starts[wanted];
    *end = starts[wanted + 1];
    return text.mid(*start, *end - *start);
}

}  // namespace

QString at(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start,
           int* end) {
    return piece(text, offset, boundary, 0, start, end);
}

QString before(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start,
               int* end) {
    return piece(text, offset, boundary, -1, start, end);
}

QString after(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start,
              int* end) {
    return piece(text, offset, boundary, +1, start, end);
}

QString attributes(const QString& text, int offset, int* start, int* end) {
    if (offset < 0 || offset > text.size()) {
        *start = *end = -1;
        return QString();
    }
    *start = 0;
    *end = int(text.size());
    return QStringLiteral("language:ru;");
}

}  // namespace accessible::text
