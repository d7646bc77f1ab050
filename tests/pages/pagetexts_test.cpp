#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/pages.h"

namespace {

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The page mixes Latin letters with their Cyrillic look-alikes ("a" and "а"); a reader hears the
// same word in both, so words are compared with the look-alikes taken as one.
QString folded(QString word) {
    // а с е о р х у А В С Е К М Н О Р Т Х
    static const QString cyrillic = QStringLiteral(
        u"\u0430\u0441\u0435\u043e\u0440\u0445\u0443\u0410\u0412\u0421\u0415\u041a\u041c\u041d"
        u"\u041e\u0420\u0422\u0425");
    static const QString latin = QStringLiteral(u"aceopxyABCEKMHOPTX");
    for (QChar& c : word)
        if (const qsizetype i = cyrillic.indexOf(c); i >= 0) c = latin[i];
    return word;
}

// A letter standing alone is said by its Russian name; the look-alikes are one letter here too
// ("c" and "с" both "це").
QString readAloud(const QString& word) {
    static const std::pair<const char*, const char*> names[] = {
        {"k", "ка"}, {"r", "эр"}, {"a", "а"}, {"A", "а"},  {"C", "це"},
        {"c", "це"}, {"f", "эф"}, {"i", "и"}, {"p", "пэ"}, {"s", "эс"}};
    const QString w = folded(word);
    for (const auto& [letter, name] : names)
        if (w == QLatin1String(letter)) return folded(QString::fromUtf8(name));
    return folded(w.toLower());
}

// Runs of letters and runs of digits: "s1" is two words, "s" and "1", as it is read.
QStringList words(const QString& text) {
    QStringList out;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty()) out << readAloud(word);
        word.clear();
    };
    for (const QChar c : text) {
        if (!word.isEmpty() && (c.isLetter() != word.back().isLetter() || !c.isLetterOrNumber()))
            flush();
        if (c.isLetterOrNumber()) word += c;
    }
    flush();
    return out;
}

struct DrawnRow {
    pages::Text text;
    std::string_view font;
};

// The text rows of a page with the face each is drawn in.
std::vector<DrawnRow> drawnRows(int page) {
    std::vector<DrawnRow> rows;
    std::string_view font;
    for (const pages::DrawOp& op : pages::drawingList(page)) {
        if (const auto* name = std::get_if<pages::FontName>(&op)) font = name->face.name;
        if (const auto* text = std::get_if<pages::Text>(&op)) rows.push_back({*text, font});
    }
    return rows;
}

bool isIndex(const DrawnRow& r) { return r.font == "Terminal" || r.font == "Kartika"; }
// The one text in "Symbol" is the element-of sign, which the text says in words.
bool isSign(const DrawnRow& r) { return r.font == "Symbol"; }

// The words of the page's lines in reading order (top to bottom, left to right), a word that a
// line ends in "-" joined to the first word of the next line that has words.
QStringList bodyWords(int page) {
    std::vector<DrawnRow> body;
    for (const DrawnRow& r : drawnRows(page))
        if (!isIndex(r) && !isSign(r) && !words(qstr(r.text.text)).isEmpty()) body.push_back(r);
    std::stable_sort(body.begin(), body.end(), [](const DrawnRow& a, const DrawnRow& b) {
        return a.text.y != b.text.y ? a.text.y < b.text.y : a.text.x < b.text.x;
    });
    QStringList out;
    bool hyphenated = false;
    for (const DrawnRow& r : body) {
        const QString line =
            qstr(r.text.text).trimmed().replace(QStringLiteral("т.е."), QStringLiteral("то есть"));
        QStringList w = words(line);
        if (hyphenated) {
            out.back() += w.takeFirst();
        }
        out << w;
        hyphenated = line.endsWith(QLatin1Char('-'));
    }
    return out;
}

QString pageText(int page) {
    QStringList lines;
    for (std::string_view line : pages::pageText(page))
        lines << qstr(line);
    return lines.join(QLatin1Char('\n'));
}

class PageTextTest : public ::testing::TestWithParam<int> {};

TEST_P(PageTextTest, BeginsWithTheTitle) {
    const std::vector<DrawnRow> rows = drawnRows(GetParam());
    EXPECT_EQ(qstr(pages::pageText(GetParam()).front()), qstr(rows.front().text.text));
}

// Each word that the page draws, an index or a number as well as a word of a line, is said.
TEST_P(PageTextTest, SaysEveryDrawnWord) {
    const QStringList said = words(pageText(GetParam()));
    QStringList drawn = bodyWords(GetParam());
    for (const DrawnRow& r : drawnRows(GetParam()))
        if (isIndex(r)) drawn << words(qstr(r.text.text));
    for (const QString& w : drawn)
        EXPECT_TRUE(said.contains(w)) << "not said: " << w.toStdString();
}

// The words of the page's lines come in the text in the order a sighted reader meets them.
TEST_P(PageTextTest, SaysTheLinesInReadingOrder) {
    const QStringList said = words(pageText(GetParam()));
    const QStringList drawn = bodyWords(GetParam());
    qsizetype at = 0;
    for (const QString& w : drawn) {
        const qsizetype found = said.indexOf(w, at);
        ASSERT_GE(found, 0) << "\"" << w.toStdString() << "\" missing after word " << at << " ("
                            << said.mid(std::max<qsizetype>(0, at - 3), 4).join(' ').toStdString()
                            << ")";
        at = found + 1;
    }
}

// A Russian voice reads a Latin letter the English way ("кей" for k) and speaks the signs that a
// reader passes over ("левая круглая", "двоеточие", "дефис"); the text holds neither.
TEST_P(PageTextTest, HoldsNoLatinLetterAndNoSpokenSign) {
    const QString text = pageText(GetParam());
    for (const QChar c : text) {
        EXPECT_FALSE((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            << "Latin letter " << QString(c).toStdString();
        EXPECT_FALSE(QStringLiteral("()[]{}:;\"«»-_=+*/<>|~").contains(c))
            << "sign " << QString(c).toStdString();
    }
}

// Each line reads the rows it is tied to: every word drawn in them is said in that line (the two
// halves of a word broken at a row's end aside).
TEST_P(PageTextTest, EachLineSaysTheWordsOfItsRows) {
    const auto list = pages::drawingList(GetParam());
    const auto lines = pages::pageText(GetParam());
    std::string_view font;
    std::vector<std::string_view> fonts;  // of each row
    for (const pages::DrawOp& op : list) {
        if (const auto* name = std::get_if<pages::FontName>(&op)) font = name->face.name;
        fonts.push_back(font);
    }
    bool broken = false;  // the last row of words ended in the first half of a word
    for (const pages::Reads& r : pages::pageReads(GetParam())) {
        const auto* text = std::get_if<pages::Text>(&list[std::size_t(r.row - 1)]);
        if (!text) continue;
        const DrawnRow drawnRow{*text, fonts[std::size_t(r.row - 1)]};
        if (isSign(drawnRow)) continue;
        const QString row =
            qstr(text->text).replace(QStringLiteral("т.е."), QStringLiteral("то есть"));
        const int split = r.next > 0 ? r.next : int(row.size());
        for (const auto& [piece, line] :
             {std::pair{row.left(split), r.line}, std::pair{row.mid(split), r.line + 1}}) {
            QStringList drawn = words(piece);
            if (drawn.isEmpty()) continue;
            if (!isIndex(drawnRow)) {
                if (broken) drawn.removeFirst();
                broken = piece.trimmed().endsWith(u'-');
                if (broken && !drawn.isEmpty()) drawn.removeLast();
            }
            const QStringList said = words(qstr(lines[std::size_t(line - 1)]));
            for (const QString& w : drawn)
                EXPECT_TRUE(said.contains(w)) << "row " << r.row << " line " << line << ": "
                                              << w.toStdString() << " not said there";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTextTest, ::testing::Range(1, pages::kPageCount + 1),
                         [](const auto& info) { return "page" + std::to_string(info.param); });

}  // namespace
