// Where the characters of a page's text are drawn (pages.h, textPlaces).
#include <QString>

#include <algorithm>

#include "pages/page.h"
#include "raster/fonts.h"

namespace pages {
namespace {

// A drawn character, its cell and the row that draws it; a line of the drawing has no character.
struct Drawn {
    QChar c;
    PixelRect cell;
    int row;
};

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Each row's drawing as TextOut lays it out in the font the list has set by then: a text's cells,
// a line's pixels; nothing for the other rows.
std::vector<std::vector<Drawn>> drawnRows(std::span<const DrawOp> list) {
    std::vector<std::vector<Drawn>> rows(list.size());
    TFont font;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (const auto* size = std::get_if<FontSize>(&list[i])) font.Size = size->points;
        if (const auto* name = std::get_if<FontName>(&list[i])) font.Name = name->face.name;
        if (const auto* line = std::get_if<Line>(&list[i]))
            rows[i].push_back({QChar(),
                               {std::min(line->x1, line->x2), std::min(line->y1, line->y2),
                                std::max(line->x1, line->x2), std::max(line->y1, line->y2)},
                               int(i) + 1});
        const auto* text = std::get_if<Text>(&list[i]);
        if (!text) continue;
        const QString drawn = substituteText(
            font.Name, QString::fromUtf8(text->text.data(), qsizetype(text->text.size())));
        const TextLayout layout = layoutText(font.Name, pointsToPixels(font.Size), drawn);
        for (qsizetype k = 0; k < drawn.size(); ++k)
            rows[i].push_back({drawn[k],
                               {text->x + layout.cells[k], text->y,
                                text->x + layout.cells[k + 1] - 1, text->y + layout.height - 1},
                               int(i) + 1});
    }
    return rows;
}

// Whether a character said is the one drawn: the page writes some Russian letters with their Latin
// look-alikes, and a letter read by its name ("ка", "эр") begins or ends with its sound.
bool same(QChar said, QChar drawn) {
    static const QString latin = QStringLiteral("acekoprxy"), russian = QStringLiteral("асекоррху");
    const auto fold = [](QChar c) {
        c = c.toLower();
        const qsizetype at = latin.indexOf(c);
        return at < 0 ? c : russian[at];
    };
    return !drawn.isNull() && fold(said) == fold(drawn);
}

// The k-th of count slices of a box side by side, each at least a pixel wide.
PixelRect slice(const PixelRect& box, int k, int count) {
    const int width = box.right - box.left + 1, left = box.left + k * width / count;
    return {left, box.top, std::max(left, box.left + (k + 1) * width / count - 1), box.bottom};
}

class Placer {
  public:
    Placer(std::vector<Place>& out, int base) : out_(out), base_(base) {}

    // A formula read aloud: its characters in reading order side by side over its whole box, so
    // that the pointer anywhere on it finds it.
    void spread(const QString& said, const std::vector<Drawn>& drawn) {
        PixelRect box = drawn.front().cell;
        int row = 0;  // the box is drawn whole with its last piece
        for (const Drawn& d : drawn) {
            box = unite(box, d.cell);
            row = std::max(row, d.row);
        }
        const int n = int(said.size());
        for (int i = 0; i < n; ++i)
            add(i, slice(box, i, n), row);
    }

    // A line of the page's own words: each character said on the glyph drawn for it, found as the
    // longest sequence of characters the two have in common in order; what lies between two such
    // characters is shared out in order, the letters read by name on the letters drawn, the
    // hyphen that breaks a word on its last letter said.
    void lay(const QString& said, const std::vector<Drawn>& drawn) {
        const int n = int(said.size()), m = int(drawn.size());
        std::vector<int> common(std::size_t((n + 1) * (m + 1)), 0);  // of the tails from (i, j)
        const auto at = [&](int i, int j) -> int& { return common[std::size_t(i * (m + 1) + j)]; };
        for (int i = n - 1; i >= 0; --i)
            for (int j = m - 1; j >= 0; --j)
                at(i, j) = same(said[i], drawn[j].c) ? at(i + 1, j + 1) + 1
                                                     : std::max(at(i + 1, j), at(i, j + 1));
        int i = 0, j = 0, saidFrom = 0, drawnFrom = 0;
        while (i < n && j < m) {
            if (same(said[i], drawn[j].c)) {
                share(saidFrom, i, drawn, drawnFrom, j);
                add(i++, drawn[j]);
                ++j;
                saidFrom = i;
                drawnFrom = j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
        share(saidFrom, n, drawn, drawnFrom, m);
    }

  private:
    void add(int at, const PixelRect& box, int row) { out_.push_back({base_ + at, row, box}); }
    void add(int at, const Drawn& d) { add(at, d.cell, d.row); }

    // The characters said [from, to) over the cells drawn [first, last).
    void share(int from, int to, const std::vector<Drawn>& drawn, int first, int last) {
        const int n = to - from, m = last - first;
        if (m == 0) return;
        if (n == 0) {
            // Drawn and not said: the character said before (or after) it reads it.
            const int reader = from > 0 ? from - 1 : to;
            for (int j = first; j < last; ++j)
                add(reader, drawn[std::size_t(j)]);
            return;
        }
        if (n < m) {
            for (int k = 0; k < n; ++k)
                for (int j = first + k * m / n; j < first + (k + 1) * m / n; ++j)
                    add(from + k, drawn[std::size_t(j)]);
            return;
        }
        // More said than drawn: each cell split among the characters said on it.
        for (int j = 0; j < m; ++j) {
            const Drawn& d = drawn[std::size_t(first + j)];
            const int begin = j * n / m, count = (j + 1) * n / m - begin;
            for (int k = 0; k < count; ++k)
                add(from + begin + k, slice(d.cell, k, count), d.row);
        }
    }

    std::vector<Place>& out_;
    int base_;
};

}  // namespace

std::vector<Place> textPlaces(int n) {
    const Page& p = page(n);
    const std::vector<std::vector<Drawn>> rows = drawnRows(p.drawing);
    // Each line's drawing in reading order.
    std::vector<std::vector<Drawn>> lines(p.text.size());
    for (const Reads& r : p.reads) {
        const std::vector<Drawn>& row = rows[std::size_t(r.row - 1)];
        const auto split = row.begin() + (r.next > 0 ? r.next : qsizetype(row.size()));
        auto& line = lines[std::size_t(r.line - 1)];
        line.insert(line.end(), row.begin(), split);
        if (r.next > 0) {
            auto& next = lines[std::size_t(r.line)];
            next.insert(next.end(), split, row.end());
        }
    }
    std::vector<Place> places;
    int offset = 0;
    for (std::size_t i = 0; i < p.text.size(); ++i) {
        const QString said = QString::fromUtf8(p.text[i].data(), qsizetype(p.text[i].size()));
        Placer placer(places, offset);
        if (std::find(p.formulas.begin(), p.formulas.end(), int(i + 1)) != p.formulas.end())
            placer.spread(said, lines[i]);
        else
            placer.lay(said, lines[i]);
        offset += int(said.size()) + 1;  // and the line break
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.row < b.row; });
    return places;
}

}  // namespace pages
