/*
 * Keeps four topic pages as constant tables of drawing rows and hands one out by page number.
 * Changes of font, colour, brush and pen are rows too and hold for the rows after them until
 * another row changes them, so moving a row can change how its neighbours look. Text lines leave
 * gaps, and further rows place small index letters and digits there by pixel position. The build
 * itself checks each table's row count and each text's character count, so a slip in either stops
 * compilation instead of showing up on a page.
 */
#include <iterator>

#include "pages.h"

namespace pages {
namespace {

// Counts characters by counting the bytes that begin one, since in UTF-8 each further byte of a
// character has the form 10xxxxxx. The piece "r≤k." is six bytes, three of them for the sign, and
// gives 4. An empty text gives 0. The count is of code points, so a letter written with a separate
// combining mark would count as two.
constexpr int utf8Length(std::string_view s) {
    int n = 0;
    // The cast makes the byte 0 to 255 whether plain char is signed or not, and the mask keeps its
    // top two bits. The Cyrillic "а" is D0 B0: D0 masks to C0 and counts, B0 masks to 80 and does
    // not.
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Compares the chars written beside each text with the length that utf8Length finds, and stops at
// the first mismatch. runList draws from the text alone and does not read chars, so a wrong count
// would not show on the page. What the count guards is the runs of blanks: losing one blank in an
// editor shifts the rest of the line away from its indices, and here it fails the build. A letter
// swapped for a look-alike of another alphabet keeps the count and passes.
constexpr bool lengthsHold(std::span<const DrawOp> list) {
    for (const DrawOp& op : list) {
        // get_if gives null for a row that is not a Text, so such rows are passed over, and a list
        // without texts holds.
        const Text* text = std::get_if<Text>(&op);
        if (text && utf8Length(text->text) != text->chars) return false;
    }
    return true;
}

// The runs of blanks inside the texts are the room that the indices drawn afterwards fill, and
// the order of the rows matters where a later text's cells cover an earlier drawing.
// clang-format off
constexpr DrawOp page1[] = {
    // title
    /*  1 */ FontSize{10},
    /*  2 */ FontName{"System"},
    /*  3 */ Text{152,  22, "Размещения.", 11},
    // definition
    /*  4 */ FontName{"MS Sans Serif"},
    /*  5 */ Text{ 12,  42, "Любая упорядоченная последовательность r различных элемен-", 58},
    /*  6 */ Text{  2,  62, "тов множества М из k элементов называется размещением a    из ", 62},
    /*  7 */ Text{  2,  82, "k элементов по r.", 17},
    // note
    /*  8 */ FontName{"Verdana"},
    /*  9 */ FontColor{clBlue},
    /* 10 */ Text{ 12, 102, "Примечание.", 11},
    /* 11 */ FontName{"MS Sans Serif"},
    /* 12 */ FontColor{clBlack},
    /* 13 */ Text{102, 102, "Каждое размещение a    есть взаимно однозначное отображение", 59},
    /* 14 */ Text{  2, 122, "отображение множества  {1,2,...,r}  в множество М. Из определения", 65},
    /* 15 */ Text{  2, 142, "следует,  что r≤k. При r=k получаем перестановки множества М.", 61},
    // the number of arrangements and its formula
    /* 16 */ Text{ 12, 162, "Число А  =А(а   ) различных размещений есть", 43},
    /* 17 */ Text{ 12, 212, "А  =            =k(k-1)...(k-r+1).", 34},
    // two examples
    /* 18 */ FontName{"Verdana"},
    /* 19 */ FontColor{clBlue},
    /* 20 */ Text{ 12, 262, "Примеры.", 8},
    /* 21 */ FontName{"MS Sans Serif"},
    /* 22 */ FontColor{clBlack},
    /* 23 */ Text{ 77, 262, "1) Имеется А    различных взаимо однозначных отобра-", 52},
    /* 24 */ Text{  2, 282, "жений множества  {1,2}  в множество  {a   ,a   ,a   ,a   } ,  т.е. А   =12", 74},
    /* 25 */ Text{ 12, 302, "2) Имеется А   =336 различных способов распределения трёх пер-", 62},
    /* 26 */ Text{  2, 322, "вых мест при восьми командах. учавствующих в соревновании.", 58},
    // letter indices, and the fraction k! over (k-r)! with its bar
    /* 27 */ FontName{"Terminal"},
    /* 28 */ FontSize{2},
    /* 29 */ Text{405,  59, "k", 1},
    /* 30 */ Text{405,  69, "r", 1},
    /* 31 */ Text{248,  99, "k", 1},
    /* 32 */ Text{248, 109, "r", 1},
    /* 33 */ Text{ 99, 159, "k", 1},
    /* 34 */ Text{ 99, 169, "r", 1},
    /* 35 */ Text{ 63, 155, "r", 1},
    /* 36 */ Text{ 65, 170, "k", 1},
    /* 37 */ Text{ 20, 205, "r", 1},
    /* 38 */ Text{ 22, 220, "k", 1},
    /* 39 */ Text{ 47, 207, "k!", 2},
    /* 40 */ Text{ 37, 222, "(k-r)!", 6},
    /* 41 */ Line{37, 220, 67, 220},
    // numeric indices
    /* 42 */ FontName{"Kartika"},
    /* 43 */ FontSize{10},
    /* 44 */ Text{158, 255, "2", 1},
    /* 45 */ Text{160, 270, "4", 1},
    /* 46 */ Text{378, 275, "2", 1},
    /* 47 */ Text{380, 290, "4", 1},
    /* 48 */ Text{ 94, 295, "3", 1},
    /* 49 */ Text{ 96, 310, "8", 1},
    /* 50 */ Text{260, 290, "1", 1},
    /* 51 */ Text{280, 290, "2", 1},
    /* 52 */ Text{300, 290, "3", 1},
    /* 53 */ Text{320, 290, "4", 1},
    // a short blue stroke
    /* 54 */ PenColor{clBlue},
    /* 55 */ Line{97, 154, 102, 157},
    /* 56 */ PenColor{clBlack},
    /* 57 */ FontName{"MS Sans Serif"},
};
// The count ties the row numbers in the comments to the table: row n is element n - 1, so adding
// or dropping a row means renumbering the rows after it and changing this number. The last row
// puts the face back to MS Sans Serif, and row 56 puts the pen back to black after the blue
// stroke. The fraction bar in row 41 comes before any pen row and so takes the pen the canvas
// holds. The printed results follow k(k-1)...(k-r+1): 4·3 = 12 for k = 4, r = 2, and 8·7·6 = 336
// for k = 8, r = 3.
static_assert(std::size(page1) == 57);

// BrushClear in row 6 has to stay ahead of row 9: that text starts at (2, 82) and runs across the
// place of the "~" drawn at (75, 81) in row 5. No row sets the brush back, so a second drawing on
// the same canvas finds it clear from row 1 on. The small letters beside "a" stand with k above r,
// as at y = 79 and y = 89 in rows 33 and 34, while the r of row 41 is the exponent in k^r and
// stands alone.
constexpr DrawOp page2[] = {
    // title
    /*  1 */ FontSize{10},
    /*  2 */ FontName{"System"},
    /*  3 */ Text{122,  22, "Размещения с повторениями.", 26},
    // definition; its first "~" takes the brush the canvas holds
    /*  4 */ FontName{"MS Sans Serif"},
    /*  5 */ Text{ 75,  81, "~", 1},
    /*  6 */ BrushClear{},
    /*  7 */ Text{ 12,  42, "Любая упорядоченная последовательность r различных элемен-", 58},
    /*  8 */ Text{  2,  62, "тов множества М из k элементов называется размещением с пов-", 60},
    /*  9 */ Text{  2,  82, "торениями a    из k элементов по r.", 35},
    // note
    /* 10 */ FontName{"Verdana"},
    /* 11 */ FontColor{clBlue},
    /* 12 */ Text{ 12, 102, "Примечание.", 11},
    /* 13 */ FontName{"MS Sans Serif"},
    /* 14 */ FontColor{clBlack},
    /* 15 */ Text{346, 101, "~", 1},
    /* 16 */ Text{102, 102, "Каждое размещение с повторениями a    есть одно-", 48},
    /* 17 */ Text{  2, 122, "значное отображение отображение множества  {1,2,...,r}  в множе-", 64},
    /* 18 */ Text{  2, 142, "ство М. При этом воозможно, что r>k.", 36},
    // the number of arrangements with repetition and its formula
    /* 19 */ Text{ 67, 161, "~", 1},
    /* 20 */ Text{ 12, 162, "Число А(а  ) различных размещений с повторениями есть", 53},
    /* 21 */ Text{ 64, 191, "~", 1},
    /* 22 */ Text{ 52, 192, "А(a  )=k  .", 11},
    // example
    /* 23 */ FontName{"Verdana"},
    /* 24 */ FontColor{clBlue},
    /* 25 */ Text{ 12, 222, "Пример.", 7},
    /* 26 */ FontName{"MS Sans Serif"},
    /* 27 */ FontColor{clBlack},
    /* 28 */ Text{ 67, 222, "Число различных трёхбуквенных слов из 32 букв алфа-", 51},
    /* 29 */ Text{127, 241, "~", 1},
    /* 30 */ Text{  2, 242, "вита составляет A(а   )=32  =32768.", 35},
    // letter indices
    /* 31 */ FontName{"Terminal"},
    /* 32 */ FontSize{2},
    /* 33 */ Text{ 85,  79, "k", 1},
    /* 34 */ Text{ 85,  89, "r", 1},
    /* 35 */ Text{356,  99, "k", 1},
    /* 36 */ Text{356, 109, "r", 1},
    /* 37 */ Text{ 76, 159, "k", 1},
    /* 38 */ Text{ 76, 169, "r", 1},
    /* 39 */ Text{ 74, 190, "k", 1},
    /* 40 */ Text{ 74, 200, "r", 1},
    /* 41 */ Text{ 97, 188, "r", 1},
    // numeric indices
    /* 42 */ FontName{"Kartika"},
    /* 43 */ FontSize{10},
    /* 44 */ Text{134, 236, "32", 2},
    /* 45 */ Text{137, 252, "3", 1},
    /* 46 */ Text{169, 236, "3", 1},
    /* 47 */ FontName{"MS Sans Serif"},
};
// Rows 44 to 46 complete the example of row 30: 32 above 3 as the indices of "а", then 3 as the
// exponent, for 32·32·32 = 32768. They need the size 10 of row 43, because the letter indices
// before them are drawn at size 2.
static_assert(std::size(page2) == 47);

// No row here touches the brush or the pen, so the texts and the fraction bar take what the canvas
// holds. That is why the bar is row 64, after both halves of the fraction (rows 46 and 47, at y =
// 269 and y = 282): drawn at y = 280 ahead of them, it could be covered by their cells. The order
// of indices depends on the letter: small "a" and "c" have k above r, the capital "C" has r above
// k, so 5 stands above 90 in rows 50 and 51.
constexpr DrawOp page3[] = {
    // title
    /*  1 */ FontSize{10},
    /*  2 */ FontName{"System"},
    /*  3 */ Text{176,  22, "Сочетания.", 10},
    // definition
    /*  4 */ FontName{"MS Sans Serif"},
    /*  5 */ Text{ 12,  42, "Любое подмножество из r элементов, содержащего k элементов,", 59},
    /*  6 */ Text{  2,  62, "называется сочетанием c    из k элементов по r.", 47},
    // note
    /*  7 */ FontName{"Verdana"},
    /*  8 */ FontColor{clBlue},
    /*  9 */ Text{ 12,  82, "Примечание.", 11},
    /* 10 */ FontName{"MS Sans Serif"},
    /* 11 */ FontColor{clBlack},
    /* 12 */ Text{102,  82, "Если объединить все размещения a    из k элемен-", 48},
    /* 13 */ Text{  2, 102, "тов по r, состоящие из одинаковых элементов (не учитывая распо-", 63},
    /* 14 */ Text{  2, 122, "ложения), в класс эквивалентности, то каждому классу соответ-", 61},
    /* 15 */ Text{  2, 142, "ствует ровно одно сочетание c    , и наоборот.", 46},
    // two examples
    /* 16 */ FontName{"Verdana"},
    /* 17 */ FontColor{clBlue},
    /* 18 */ Text{ 12, 162, "Примеры.", 8},
    /* 19 */ FontName{"MS Sans Serif"},
    /* 20 */ FontColor{clBlack},
    /* 21 */ Text{ 82, 162, "1) Пары  {s  ,s  },  {s  ,s  },  {s  ,s  },  {s  ,s  },  {s  ,s  },  {s  ,s  }", 78},
    /* 22 */ Text{  2, 182, "исчерпываю все сочетания из 4 элементов по 2", 44},
    /* 23 */ Text{ 12, 202, "2) Имеется одно сочетание из k элементов по 0 (т.е. не содержа-", 63},
    /* 24 */ Text{ 12, 222, "щее ни одного элемента) - это пустое множество.", 47},
    // the number of combinations and its formula
    /* 25 */ Text{ 12, 247, "Число А(с  )всех различных сочетаний равно", 42},
    /* 26 */ Text{102, 272, "C   =                .", 22},
    // example
    /* 27 */ FontName{"Verdana"},
    /* 28 */ FontColor{clBlue},
    /* 29 */ Text{ 12, 297, "Пример.", 7},
    /* 30 */ FontName{"MS Sans Serif"},
    /* 31 */ FontColor{clBlack},
    /* 32 */ Text{ 72, 297, "В числовом лото надо выбрать 5 чисел из 90. Для этого", 53},
    /* 33 */ Text{  2, 317, "существует C    = 43949268 способов.", 36},
    // letter indices, and the fraction k! over r!(k-r)!
    /* 34 */ FontName{"Terminal"},
    /* 35 */ FontSize{2},
    /* 36 */ Text{173,  59, "k", 1},
    /* 37 */ Text{173,  69, "r", 1},
    /* 38 */ Text{340,  79, "k", 1},
    /* 39 */ Text{340,  89, "r", 1},
    /* 40 */ Text{209, 139, "k", 1},
    /* 41 */ Text{209, 149, "r", 1},
    /* 42 */ Text{ 75, 244, "k", 1},
    /* 43 */ Text{ 75, 254, "r", 1},
    /* 44 */ Text{112, 268, "r", 1},
    /* 45 */ Text{112, 279, "k", 1},
    /* 46 */ Text{145, 269, "k!", 2},
    /* 47 */ Text{130, 282, "r!(k-r)!", 8},
    // numeric indices, among them the element numbers of the six pairs
    /* 48 */ FontName{"Kartika"},
    /* 49 */ FontSize{10},
    /* 50 */ Text{ 92, 313, "5", 1},
    /* 51 */ Text{ 92, 324, "90", 2},
    /* 52 */ Text{149, 170, "1", 1},
    /* 53 */ Text{166, 170, "2", 1},
    /* 54 */ Text{197, 170, "1", 1},
    /* 55 */ Text{213, 170, "3", 1},
    /* 56 */ Text{245, 170, "1", 1},
    /* 57 */ Text{261, 170, "4", 1},
    /* 58 */ Text{293, 170, "2", 1},
    /* 59 */ Text{309, 170, "3", 1},
    /* 60 */ Text{341, 170, "2", 1},
    /* 61 */ Text{357, 170, "4", 1},
    /* 62 */ Text{389, 170, "3", 1},
    /* 63 */ Text{405, 170, "4", 1},
    // the fraction bar
    /* 64 */ Line{130, 280, 170, 280},
    /* 65 */ FontName{"MS Sans Serif"},
};
// Rows 52 to 63 go in twos, one pair of element numbers for each brace group of row 21, in the
// order 12, 13, 14, 23, 24, 34. That is 4!/(2!·2!) = 6 pairs, and a change of the blanks in row 21
// moves the places of those after it.
static_assert(std::size(page3) == 65);

// BrushClear comes before the first text, and the row order relies on it: each "~" precedes the
// line it stands over, and the bar of row 75 at y = 285 precedes the denominator of row 77, whose
// cells start at the same y. Row 79 raises the size to 12 and the last row resets only the face,
// so the canvas is left at 12. The next drawing is not affected, because each list sets size 10 in
// its first row.
constexpr DrawOp page4[] = {
    // title
    /*  1 */ FontSize{10},
    /*  2 */ FontName{"System"},
    /*  3 */ BrushClear{},
    /*  4 */ Text{132,  22, "Сочетания с повторениями.", 25},
    // definition
    /*  5 */ FontName{"MS Sans Serif"},
    /*  6 */ Text{240,  41, "~", 1},
    /*  7 */ Text{ 12,  42, "Если объединить все размещения а    с повторениями из k эле-", 60},
    /*  8 */ Text{  2,  62, "ментов порядка r, состоящие из одинакого колличества одних и", 60},
    /*  9 */ Text{  2,  82, "тех же элементов (без учёта расположения), в класс эквивален-", 61},
    /* 10 */ Text{  2, 102, "тности, то каждый такой класс называется сочетанием с повторе-", 62},
    /* 11 */ Text{ 38, 121, "~", 1},
    /* 12 */ Text{  2, 122, "нием с    из k элементов по r.", 30},
    // note; the element-of sign is the Symbol face's glyph for "О"
    /* 13 */ FontName{"Verdana"},
    /* 14 */ FontColor{clBlue},
    /* 15 */ Text{ 12, 142, "Примечание.", 11},
    /* 16 */ FontName{"MS Sans Serif"},
    /* 17 */ FontColor{clBlack},
    /* 18 */ Text{292, 141, "~", 1},
    /* 19 */ Text{322, 141, "~", 1},
    /* 20 */ Text{102, 142, "Два размещения а    и а    или а    и а    принадлежат", 54},
    /* 21 */ Text{175, 161, "~", 1},
    /* 22 */ Text{  2, 162, "одному сочетанию с    или с    только тогда, когда существует пе-", 65},
    /* 23 */ Text{  2, 182, "рестановка р    множества {1,2,...r}  такая, что для всех i   {1,2,...,r}", 73},
    /* 24 */ FontName{"Symbol"},
    /* 25 */ Text{356, 182, "О", 1},
    /* 26 */ FontName{"MS Sans Serif"},
    /* 27 */ Text{  2, 202, "имеет место", 11},
    /* 28 */ Text{220, 216, "~", 1},
    /* 29 */ Text{253, 216, "~", 1},
    /* 30 */ Text{112, 217, "а  (i)=a   (p (i)) или a  (i)=a   (p (i)).", 42},
    // the number of combinations with repetition and its formula
    /* 31 */ Text{ 12, 242, "Число f   =A(c  ) различных сочетаний с повторением из k элемен-", 64},
    /* 32 */ Text{  2, 262, "тов по r равно", 14},
    /* 33 */ Text{112, 277, "f   =C        =C        =                     .", 47},
    // example, its two lines left in Verdana
    /* 34 */ FontName{"Verdana"},
    /* 35 */ FontColor{clBlue},
    /* 36 */ Text{ 12, 302, "Пример.", 7},
    /* 37 */ FontColor{clBlack},
    /* 38 */ Text{ 72, 302, "При наличии двух неразличимых кубиков можно по-", 47},
    /* 39 */ Text{  2, 322, "лучить f  =C  =21 различных результатов бросаний.", 49},
    // letter indices, primes, and the fraction (k+r-1)! over r!(k-1)! with its bar
    /* 40 */ FontName{"Terminal"},
    /* 41 */ FontSize{2},
    /* 42 */ Text{249,  35, "k", 1},
    /* 43 */ Text{249,  47, "r", 1},
    /* 44 */ Text{ 47, 114, "k", 1},
    /* 45 */ Text{ 47, 128, "r", 1},
    /* 46 */ Text{223, 135, "k", 1},
    /* 47 */ Text{223, 147, "r", 1},
    /* 48 */ Text{254, 135, "k", 1},
    /* 49 */ Text{251, 140, "'", 1},
    /* 50 */ Text{254, 147, "r", 1},
    /* 51 */ Text{301, 135, "k", 1},
    /* 52 */ Text{301, 147, "r", 1},
    /* 53 */ Text{331, 135, "'k", 2},
    /* 54 */ Text{332, 147, "r", 1},
    /* 55 */ Text{136, 155, "k", 1},
    /* 56 */ Text{136, 167, "r", 1},
    /* 57 */ Text{183, 155, "k", 1},
    /* 58 */ Text{183, 167, "r", 1},
    /* 59 */ Text{119, 210, "k", 1},
    /* 60 */ Text{120, 222, "r", 1},
    /* 61 */ Text{154, 210, "k", 1},
    /* 62 */ Text{151, 215, "'", 1},
    /* 63 */ Text{153, 222, "r", 1},
    /* 64 */ Text{172, 210, "r", 1},
    /* 65 */ Text{229, 210, "k", 1},
    /* 66 */ Text{230, 222, "r", 1},
    /* 67 */ Text{264, 210, "k", 1},
    /* 68 */ Text{261, 210, "'", 1},
    /* 69 */ Text{263, 222, "r", 1},
    /* 70 */ Text{282, 210, "r", 1},
    /* 71 */ Text{ 59, 232, "r", 1},
    /* 72 */ Text{ 59, 248, "k", 1},
    /* 73 */ Text{ 93, 235, "k", 1},
    /* 74 */ Text{ 94, 248, "r", 1},
    /* 75 */ Line{215, 285, 270, 285},
    /* 76 */ Text{215, 269, "(k+r-1)!", 8},
    /* 77 */ Text{218, 285, "r!(k-1)!", 8},
    // the indices of the formula f = C = ..., and the numeric indices
    /* 78 */ FontName{"Kartika"},
    /* 79 */ FontSize{12},
    /* 80 */ Text{117, 268, "r", 1},
    /* 81 */ Text{116, 283, "k", 1},
    /* 82 */ Text{142, 268, "r", 1},
    /* 83 */ Text{140, 283, "k+r-1", 5},
    /* 84 */ Text{182, 268, "k-1", 3},
    /* 85 */ Text{180, 283, "k+r-1", 5},
    /* 86 */ Text{ 60, 314, "2", 1},
    /* 87 */ Text{ 59, 327, "6", 1},
    /* 88 */ Text{ 85, 314, "2", 1},
    /* 89 */ Text{ 85, 327, "7", 1},
    /* 90 */ FontName{"MS Sans Serif"},
};
// The example in row 39 checks against the formula: two dice give k = 6 and r = 2, so k+r-1 = 7,
// and 7!/(2!·5!) = 21. Rows 86 to 89 place these indices as 2 above 6 and 2 above 7.
static_assert(std::size(page4) == 90);
// clang-format on

static_assert(lengthsHold(page1) && lengthsHold(page2) && lengthsHold(page3) && lengthsHold(page4));

// The order is the page order, page p at element p - 1. A fifth entry would not compile, but a
// missing one would leave an empty span, a page that draws nothing. Spans let lists of different
// lengths share one table.
constexpr std::span<const DrawOp> lists[kPageCount] = {page1, page2, page3, page4};

}  // namespace

// The caller keeps page within 1 to kPageCount: 1 gives lists[0] and 4 gives lists[3]. The span
// only points at the constant table, which lives as long as the program, so it may be kept.
std::span<const DrawOp> drawingList(int page) { return lists[page - 1]; }

}  // namespace pages
