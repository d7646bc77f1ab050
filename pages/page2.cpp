// The page of «Размещения с повторениями»: arrangements with repetition, k^r.
#include "pages/page.h"

namespace pages {
namespace {

// clang-format off
constexpr DrawOp drawing[] = {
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
// The numbers beside the rows are what reads refers to, so the length is pinned: a row put in or
// taken out stops the build here until they are gone over. A row added before row 16, say, makes
// that text row 17, and its tie {16, 4} has to become {17, 4}, as do all the later ones.
static_assert(std::size(drawing) == 47);
// clang-format on
static_assert(lengthsHold(drawing));

constexpr std::string_view text[] = {
    "Размещения с повторениями.",
    "Любая упорядоченная последовательность эр различных элементов множества М из ка элементов "
    "называется размещением с повторениями а с тильдой из ка по эр из ка элементов по эр.",
    "Примечание.",
    "Каждое размещение с повторениями а с тильдой из ка по эр есть однозначное отображение "
    "отображение множества 1, 2, и так далее, эр в множество М.",
    "При этом воозможно, что эр больше ка.",
    "Число А от а с тильдой из ка по эр различных размещений с повторениями есть",
    "А от а с тильдой из ка по эр равно ка в степени эр.",
    "Пример.",
    "Число различных трёхбуквенных слов из 32 букв алфавита составляет А от а с тильдой из 32 "
    "по 3 равно 32 в степени 3 равно 32768.",
};

// clang-format off
// Which rows each line reads: a tilde after the letter it stands over, and "При" of row 18
// begins the note's second sentence.
constexpr Reads reads[] = {
    { 3,  1},
    { 7,  2}, { 8,  2}, { 9,  2}, { 5,  2}, {33,  2}, {34,  2},
    {12,  3},
    {16,  4}, {15,  4}, {35,  4}, {36,  4}, {17,  4}, {18,  4, 8},
    {20,  6}, {19,  6}, {37,  6}, {38,  6},
    {22,  7}, {21,  7}, {39,  7}, {40,  7}, {41,  7},
    {25,  8},
    {28,  9}, {30,  9}, {29,  9}, {44,  9}, {45,  9}, {46,  9},
};
constexpr int formulas[] = {7};
// clang-format on
static_assert(readsHold(drawing, reads, int(std::size(text))));
// Checks only the range, here 1 to 9. A wrong line within it still builds and merely changes how
// that line's characters are placed.
static_assert(formulasHold(formulas, int(std::size(text))));

}  // namespace

// The members are filled by position, in the order Page declares them. They are spans over the
// arrays above, which last as long as the program, so nothing is copied. External linkage lets the
// table in pages.cpp point here.
extern const Page kPage2{drawing, text, reads, formulas};

}  // namespace pages
