#include "window/form1.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "accessibility/accessible.h"
#include "banner/credit.h"
#include "banner/flight.h"
#include "calc/calculator.h"
#include "pages/pages.h"
#include "pages/reveal.h"
#include "platform/application.h"
#include "platform/datetime.h"
#include "platform/icon.h"
#include "window/article.h"

namespace {

// A control of the window, named by its member.
using Control = std::variant<FieldOf<TLabel>, FieldOf<TImage>, FieldOf<TButton>, FieldOf<TEdit>,
                             FieldOf<TMemo>, FieldOf<TPaintBox>>;
using Handler = void (TForm1::*)(TObject*);

struct Face {
    FaceName name;
    int pixels;
    TColor color;
};

constexpr Face kFormFace{"MS Sans Serif", 11, clWindowText};
constexpr Face k12pt{"MS Sans Serif", 16, clWindowText};
constexpr Face k16pt{"MS Sans Serif", 21, clWindowText};
constexpr Face k10pt{"MS Sans Serif", 13, clWindowText};
constexpr Face kResult{"MS Sans Serif", 16, clHighlight};
constexpr Face kVerdana{"Verdana", 11, clWindowText};

constexpr bool shown = true, hidden = false;

// One row a control, in creation order. Text is the caption, the text, or the resource of the
// picture; Back is a label's background; Event is bound to OnClick or OnChange.
struct ControlRow {
    Control field;
    int left, top, width, height;
    bool visible;
    const char* text;
    Face face;
    TColor back;
    bool stretch;
    Handler event;
};

// clang-format off
constexpr ControlRow kControls[] = {
    // control            left  top  width height  visible  text                      face       back       stretch event
    {&TForm1::Label1,      32,  16,  624,  24,  shown,  "                                   Размещения. Сочетания.                                             ", k16pt, clAqua, false, nullptr},
    {&TForm1::Image1,     216,  64,  441, 345,  hidden, nullptr,                   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Image2,     216,  64,  441, 345,  hidden, nullptr,                   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Image3,     216,  64,  441, 345,  shown,  nullptr,                   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Image4,     216,  64,  441, 345,  hidden, nullptr,                   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Image5,     216,  64,  441, 345,  hidden, nullptr,                   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label2,      32, 392,   17,  20,  hidden, "k=",                      k12pt,     clBtnFace, false, nullptr},
    {&TForm1::Label3,     144, 392,   14,  20,  hidden, "r=",                      k12pt,     clBtnFace, false, nullptr},
    {&TForm1::Label4,      32, 342,   42,  13,  hidden, "_______",                 kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label5,      40, 358,   27,  13,  hidden, "r!(k-r)!",                kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label6,      36, 340,   33,  13,  hidden, "(k+r-1)!",                kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label7,     104, 360,   79,  20,  hidden, "результат",               kResult,   clBtnFace, false, nullptr},
    {&TForm1::Label8,      78, 344,    9,  20,  hidden, "=",                       k12pt,     clBtnFace, false, nullptr},
    {&TForm1::Label9,      64, 344,    9,  24,  hidden, "k",                       k16pt,     clBtnFace, false, nullptr},
    {&TForm1::Label10,     72, 336,    4,  16,  hidden, "r",                       k10pt,     clBtnFace, false, nullptr},
    {&TForm1::Image7,     356, 368,   97,  41,  hidden, ":/resources/plane.bmp",   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Image6,     216,  64,  441,  69,  shown,  ":/resources/sky.bmp",     kFormFace, clBtnFace, true,  nullptr},
    {&TForm1::Image8,     216,  64,  441,  69,  hidden, ":/resources/sky.bmp",     kFormFace, clBtnFace, true,  nullptr},
    {&TForm1::Label11,     32, 216,    3,  13,  shown,  "",                        kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Image9,      96, 216,  113, 121,  shown,  ":/resources/advert.jpg",  kFormFace, clBtnFace, false, nullptr},
    {&TForm1::PaintBox1,   32, 216,   49,  73,  shown,  nullptr,                   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label12,     32, 296,   71,  13,  hidden, "программист.",            kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label13,     96, 216,   44,  13,  hidden, "Волнов",                  kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label14,     96, 240,   55,  13,  hidden, "Станислав",               kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Label15,     96, 264,   31,  13,  hidden, "Ильич",                   kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Button1,     32,  64,  169,  25,  shown,  "Размещения",              kVerdana,  clBtnFace, false, &TForm1::Button1Click},
    {&TForm1::Button2,     32, 104,  169,  25,  shown,  "Размещения с повторениями", kFormFace, clBtnFace, false, &TForm1::Button2Click},
    {&TForm1::Button3,     32, 144,  169,  25,  shown,  "Сочетания",               kFormFace, clBtnFace, false, &TForm1::Button3Click},
    {&TForm1::Button4,     32, 184,  169,  25,  shown,  "Сочетания с повторениями", kFormFace, clBtnFace, false, &TForm1::Button4Click},
    {&TForm1::Edit1,       56, 392,   33,  21,  hidden, "1",                       kFormFace, clBtnFace, false, &TForm1::Edit1Change},
    {&TForm1::Edit2,      168, 392,   33,  21,  hidden, "1",                       kFormFace, clBtnFace, false, &TForm1::Edit2Change},
    {&TForm1::Edit3,       88, 344,  113,  21,  hidden, "1",                       kFormFace, clBtnFace, false, nullptr},
    {&TForm1::Memo1,      216, 128,  441, 281,  shown,  nullptr,                   kFormFace, clBtnFace, false, nullptr},
};
// clang-format on
static_assert(std::size(kControls) == 33, "the layout's 34 components less the timer");

// The layout's one component that is not a control.
struct TimerRow {
    FieldOf<TTimer> field;
    int interval;
    Handler event;
};

constexpr TimerRow kTimer{&TForm1::Timer1, 1, &TForm1::Timer1Timer};

constexpr int kKeep = INT_MIN;

// Start-up sets these once more, replacing whatever creation gave, in this order.
struct Placement {
    Control field;
    int left, top, width, height;
};

// clang-format off
constexpr Placement kPlacements[] = {
    // control          left   top    width height
    {&TForm1::Label1,    31,    16,    624,  24},
    {&TForm1::Image1,   216,    64,    441, 345},
    {&TForm1::Image2,   216,    64,    441, 345},
    {&TForm1::Image3,   216,    64,    441, 345},
    {&TForm1::Image4,   216,    64,    441, 345},
    {&TForm1::Image5,   216,    64,    441, 345},
    {&TForm1::Image6,   216,    64,    441,  69},
    {&TForm1::Image7,   kKeep,  kKeep,  97,  41},
    {&TForm1::Image8,   216,    64,    441,  69},
    {&TForm1::Button1,   32,    64,    169,  25},
    {&TForm1::Button2,   32,   104,    169,  25},
    {&TForm1::Button3,   32,   144,    169,  25},
    {&TForm1::Button4,   32,   184,    169,  25},
    {&TForm1::Edit1,     56,   392,     33,  21},
    {&TForm1::Edit2,    168,   392,     33,  21},
    {&TForm1::Edit3,     88,   344,    113,  21},
    {&TForm1::Label2,    32,   392,     17,  20},
    {&TForm1::Label3,   144,   392,     14,  20},
    {&TForm1::Label8,    78,   344,      9,  20},
    {&TForm1::Label4,    32,   342,     42,  13},
    {&TForm1::Label6,    36,   340,     33,  13},
    {&TForm1::Label5,    40,   358,     27,  13},
    {&TForm1::Label9,    64,   344,      9,  24},
    {&TForm1::Label10,   72,   336,      4,  16},
    {&TForm1::Label7,   104,   360,     79,  20},
    {&TForm1::Memo1,    216,   128,    441, 281},
    {&TForm1::Label11,  kKeep,  kKeep,  51,  75},
};
// clang-format on
static_assert(std::size(kPlacements) == 27);

// One row a topic, in topic order: what its button's click draws, starts and shows. The topic's
// page is drawn into the row's picture.
struct Topic {
    FieldOf<TImage> page;
    const char* numerator;    // Label6; null leaves it as it is
    const char* denominator;  // Label5
    bool power;               // k to the power r in place of the fraction
    const char* spoken;       // what a screen reader says of the display
    const char* formula;      // and of the formula panel, as a teacher reads it aloud
};

// clang-format off
constexpr Topic kTopics[] = {
    // page picture    numerator    denominator  power  spoken, formula
    {&TForm1::Image1,  "    k!",    " (k-r)!",   false, "Страница Размещения",
        "ка факториал, делённое на ка минус эр факториал"},
    {&TForm1::Image2,  nullptr,     nullptr,     true,  "Страница Размещения с повторениями",
        "ка в степени эр"},
    {&TForm1::Image4,  "    k!",    "r!(k-r)!",  false, "Страница Сочетания",
        "ка факториал, делённое на эр факториал, умноженное на ка минус эр факториал"},
    {&TForm1::Image5,  "(k+r-1)!",  "r!(k-1)!",  false, "Страница Сочетания с повторениями",
        "ка плюс эр минус 1 факториал, делённое на эр факториал, умноженное на ка минус 1 факториал"},
};
// clang-format on
static_assert(std::size(kTopics) == pages::kPageCount);

const Topic& topicRow(int topic) { return kTopics[topic - 1]; }

// The order in which a tick advances the reveals: where two copy the same pixel, the later stays.
constexpr FieldOf<TImage> kRevealOrder[] = {&TForm1::Image2, &TForm1::Image1, &TForm1::Image4,
                                            &TForm1::Image5};
static_assert(std::size(kRevealOrder) == std::size(kTopics));

enum class Shown { always, withFraction, withPower };

struct PanelPart {
    Control field;
    Shown when;
};

// The formula panel, in the order a click sets its parts.
// clang-format off
constexpr PanelPart kPanel[] = {
    {&TForm1::Label2,  Shown::always},
    {&TForm1::Label3,  Shown::always},
    {&TForm1::Label4,  Shown::withFraction},
    {&TForm1::Label5,  Shown::withFraction},
    {&TForm1::Label6,  Shown::withFraction},
    {&TForm1::Label7,  Shown::always},
    {&TForm1::Label8,  Shown::always},
    {&TForm1::Label9,  Shown::withPower},
    {&TForm1::Label10, Shown::withPower},
    {&TForm1::Edit1,   Shown::always},
    {&TForm1::Edit2,   Shown::always},
    {&TForm1::Edit3,   Shown::always},
};
// clang-format on
static_assert(std::size(kPanel) == 12);

// What a screen reader says of the controls whose text does not say it: words as they are said,
// letters as a Russian reader names them, no sign that a screen reader would spell out.
struct Spoken {
    Control field;
    const char* name;
};

// clang-format off
constexpr Spoken kSpoken[] = {
    {&TForm1::Label1,  "Размещения. Сочетания."},
    {&TForm1::Image3,  "Область показа страницы справочника"},
    {&TForm1::Image6,  "Небо с летящим самолётом"},
    {&TForm1::Image9,  "Реклама сайта www.xelt.example.org"},
    {&TForm1::Memo1,   "Статья Волнолёт"},
    {&TForm1::Edit1,   "ка, число элементов множества"},
    {&TForm1::Edit2,   "эр, число выбираемых элементов"},
    {&TForm1::Edit3,   "Результат"},
    {&TForm1::Label2,  "ка равно"},
    {&TForm1::Label3,  "эр равно"},
};
// clang-format on
static_assert(std::size(kSpoken) == 10);

// Until the credit shows, the portrait's label is an empty surface and says nothing.
constexpr const char* kPortraitName = "Портрет программиста";

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// The window icon's drawings, as Qt resources.
const QString kIconFolder = QStringLiteral(":/resources");

// What each kind of control takes from its row beyond place, face and visibility.
void configure(TForm1&, TLabel& label, const ControlRow& row) {
    label.setColor(row.back);
    label.setCaption(qs(row.text));
}

// A picture that an earlier control of the table holds already: the sky shows in two.
const TImage* sameEarlier(TForm1& form, const ControlRow& row) {
    for (const ControlRow* earlier = kControls; earlier != &row; ++earlier) {
        const auto* field = std::get_if<FieldOf<TImage>>(&earlier->field);
        if (field && earlier->text && std::strcmp(earlier->text, row.text) == 0)
            return form.**field;
    }
    return nullptr;
}

void configure(TForm1& form, TImage& image, const ControlRow& row) {
    if (row.text) {
        if (const TImage* same = sameEarlier(form, row))
            image.setPicture(same->Picture());
        else
            image.loadPicture(qs(row.text));
    }
    image.setStretch(row.stretch);
}

void configure(TForm1&, TPaintBox&, const ControlRow&) {}

void configure(TForm1& form, TButton& button, const ControlRow& row) {
    button.setCaption(qs(row.text));
    button.OnClick = [&form, &button, event = row.event] { (form.*event)(&button); };
}

void configure(TForm1& form, TEdit& edit, const ControlRow& row) {
    edit.setCaption(qs(row.text));
    if (row.event) edit.OnChange = [&form, &edit, event = row.event] { (form.*event)(&edit); };
}

void configure(TForm1&, TMemo& memo, const ControlRow&) {
    QStringList lines;
    for (const char* line : kArticle)
        lines << qs(line);
    memo.setLines(lines);
}

}  // namespace

TForm1::TForm1(DateWatch::Sources dates) : ShortDate(ShortDateToday) {
    // Before the controls are made, so that each is answered for from the start.
    accessible::install();
    setCaption(qs("xelt2009 (справочник по математике для иженеров)"));
    setColor(clBtnFace);
    setFace(kFormFace.name.name, kFormFace.pixels);
    placeWindow(QRect(197, 115, 696, 480), QSize(688, 446));
    OnMouseMove = [this](TShiftState shift, int x, int y) { FormMouseMove(this, shift, x, y); };
    OnExposedChange = [this] { pace(); };
    createControls();
    placeControls();
    fitScrollRange();
    // A count in scientific notation is wider than its field; it must still be read whole.
    Edit3->setFitText(true);
    // The result field keeps every digit it shows, and is read as the number they make.
    accessible::readFieldAs(*Edit3, [](const QString& shown) {
        return QString::fromStdString(calc::readableCount(shown.toStdString()));
    });
    // The formula is drawn in pieces; the equals sign before the result reads the whole. The
    // caption under the result is a text of its own.
    accessible::readByTheWhole(*Label8, {Label4, Label5, Label6, Label9, Label10});
    reportCount();
    // Between the topics and the calculator, where the page stands on the screen.
    accessible::placeInTabChain(*Image3, *Button4);
    Button1->setFocus();
    dateWatch_ = new DateWatch(
        this, [this] { dateChanged(); }, std::move(dates));
    pace();
}

void TForm1::createControls() {
    std::vector<QWidget*> windowed;
    for (const ControlRow& row : kControls) {
        std::visit(
            [&](auto field) {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*field)>>;
                auto* control = new Control(client());
                this->*field = control;
                control->setFace(row.face.name.name, row.face.pixels, row.face.color);
                control->setGeometry(row.left, row.top, row.width, row.height);
                control->setVisible(row.visible);
                if constexpr (!std::is_base_of_v<TControlOf<QWidget>, Control>)
                    windowed.push_back(control);
                configure(*this, *control, row);
            },
            row.field);
    }
    TTimer* timer = this->*kTimer.field = new TTimer(this);
    timer->OnTimer = [this, timer] {
        (this->*kTimer.event)(timer);
        // While the tick runs it reads the date itself; the watch steps aside from the first tick
        // on (not at the first exposure, which comes before the first frame) until the tick sleeps.
        if (dateWatch_) dateWatch_->setPaused(true);
        pace();
    };
    timer->setInterval(kTimer.interval);
    timer->setEnabled(true);
    // Buttons, edit fields and the memo lie over every label and picture.
    for (QWidget* w : windowed)
        w->raise();
    for (const Spoken& s : kSpoken)
        std::visit([&](auto field) { (this->*field)->setAccessibleName(qs(s.name)); }, s.field);
}

void TForm1::placeControls() {
    for (const Placement& p : kPlacements) {
        std::visit(
            [&](auto field) {
                auto* control = this->*field;
                if (p.left != kKeep) control->setLeft(p.left);
                if (p.top != kKeep) control->setTop(p.top);
                control->setWidth(p.width);
                control->setHeight(p.height);
            },
            p.field);
    }
}

void TForm1::selectTopic(int topic) {
    // The ticks missed while asleep come first: they ran before the click.
    catchUp();
    const Topic& t = topicRow(topic);
    Image6->setVisible(false);
    Memo1->setVisible(false);
    drawTopicPage(topic);
    (this->*t.page)->Tag = 1;
    if (t.numerator) {
        Label6->setCaption(qs(t.numerator));
        Label5->setCaption(qs(t.denominator));
    }
    for (const PanelPart& part : kPanel) {
        const bool visible =
            part.when == Shown::always || (part.when == Shown::withPower) == t.power;
        std::visit([&](auto field) { (this->*field)->setVisible(visible); }, part.field);
    }
    const QString countBefore = spokenResult();
    Edit1->Tag = topic;
    Image3->setAccessibleName(qs(t.spoken));
    const QString page = QString::fromStdString(pages::spokenText(topic));
    std::vector<accessible::Place> places;
    for (const pages::Place& p : pages::textPlaces(topic))
        places.push_back(
            {p.offset, QRect(QPoint(p.box.left, p.box.top), QPoint(p.box.right, p.box.bottom))});
    accessible::setPictureText(*Image3, page, std::move(places));
    // The choice is heard where it is made; the page itself is further on in the tab chain. A
    // count that the new formula changes is heard with it, once (the error box tells an overflow).
    QString heard = Image3->accessibleName() + QStringLiteral(". ") + page.section(u'\n', 0, 0);
    const calc::Result result =
        calc::recalculate(Edit1->Text().toStdString(), Edit2->Text().toStdString(), topic);
    if (const QString count = spokenResult();
        count != countBefore && result.outcome == calc::Outcome::Show && !result.text.empty())
        heard += QStringLiteral(" ") + count;
    accessible::announce(heard);
    pace();
    // The result always belongs to the formula shown.
    recalculate();
}

void TForm1::Button1Click(TObject*) { selectTopic(1); }
void TForm1::Button2Click(TObject*) { selectTopic(2); }
void TForm1::Button3Click(TObject*) { selectTopic(3); }
void TForm1::Button4Click(TObject*) { selectTopic(4); }

void TForm1::drawTopicPage(int topic) {
    pages::drawPage(topic, (this->*topicRow(topic).page)->Canvas());
}

void TForm1::recalculate() {
    const calc::Result result =
        calc::recalculate(Edit1->Text().toStdString(), Edit2->Text().toStdString(), Edit1->Tag);
    // On an overflow the text is empty: an empty field rather than a count for other inputs.
    if (result.outcome != calc::Outcome::Keep)
        Edit3->setCaption(QString::fromStdString(result.text));
    reportCount();
    if (result.outcome == calc::Outcome::Overflow) throw EOverflow();
}

QString TForm1::spokenResult() const {
    return QString::fromStdString(
        calc::spokenResult(Edit1->Text().toStdString(), Edit2->Text().toStdString(), Edit1->Tag));
}

// The count told from the count itself, never from the result field, which the user may type in.
void TForm1::reportCount() {
    const QString said = spokenResult();
    accessible::reportResult(said, {Edit1, Edit2});
    // The result field that shows the count says it itself, once; an empty one says why.
    Edit3->setAccessibleDescription(Edit3->Text().isEmpty() ? said : QString());
    // The formula says the count only where the field beside it shows none: flat review reads
    // the two on one line, and said the count twice.
    // Set only when it changes: Qt before 6.11 tells a name set again as a change.
    if (Edit1->Tag < 1 || Edit1->Tag > pages::kPageCount) return;
    const QString name = qs("Формула ") + qs(topicRow(Edit1->Tag).formula) +
                         (Edit3->Text().isEmpty() ? QStringLiteral(". ") + said : QString());
    if (Label8->accessibleName() != name) Label8->setAccessibleName(name);
}

void TForm1::Edit1Change(TObject*) { recalculate(); }
void TForm1::Edit2Change(TObject*) { recalculate(); }

void TForm1::Timer1Timer(TObject*) {
    dateCheck_(Button4->Tag, ShortDate());
    std::array<pages::RevealPage, std::size(kRevealOrder)> reveals;
    for (std::size_t i = 0; i < reveals.size(); ++i) {
        TImage* page = this->*kRevealOrder[i];
        reveals[i] = {&page->Tag, page->Tag > 0 ? &page->Canvas() : nullptr};
    }
    if (!revealing())
        flight_.step(Image7->Tag, Image6->Visible(), Image6->Canvas(), Image8->Canvas(),
                     Image7->Canvas());
    pages::revealStep(reveals, [this]() -> TCanvas& { return Image3->Canvas(); });
}

bool TForm1::revealing() const {
    return std::any_of(std::begin(kRevealOrder), std::end(kRevealOrder),
                       [this](FieldOf<TImage> page) { return (this->*page)->Tag != 0; });
}

void TForm1::catchUp() {
    std::int64_t owed = Timer1->takeOwed();
    // The guard of each tick, read before it, as the tick reads it: the tick in which the last
    // reveal ends still holds the flight.
    for (; owed > 0 && revealing(); --owed)
        Timer1Timer(Timer1);
    if (owed > 0)
        flight_.skip(Image7->Tag, owed, Image6->Visible(), Image6->Canvas(), Image8->Canvas(),
                     Image7->Canvas());
}

void TForm1::pace() {
    // The loop that delivers the ticks starts with the window: before it first shows none is owed.
    const bool exposed = Exposed();
    if (exposed && !everExposed_) {
        everExposed_ = true;
        Timer1->takeOwed();
        // The window system reads the icon when the window is made, and decoding each drawing of
        // each size would hold the first frame back (most at 200 %). So the icon follows the first
        // frame, which is on its way to the screen when the event loop next turns; a window
        // manager takes up a later icon as it does a changed one.
        QTimer::singleShot(0, this, [this] {
            setWindowIcon(iconOfEverySize(kIconFolder));
            // The drawings and the icon as sent (1.4 MB at 200 %) passed through the heap.
            giveBackFreedMemory();
        });
    }
    catchUp();
    const bool asleep = !exposed || !(revealing() || Image6->Visible());
    Timer1->setAsleep(asleep);
    if (asleep && dateWatch_) dateWatch_->setPaused(false);
}

void TForm1::dateChanged() { dateCheck_(Button4->Tag, ShortDate()); }

void TForm1::FormMouseMove(TObject*, TShiftState, int, int) {
    if (Button4->Tag != banner::kCreditArmed) return;
    reclama();
    Button4->Tag = banner::kCreditShown;
    for (TLabel* label : {Label11, Label12, Label13, Label14, Label15})
        label->setVisible(true);
    Image9->setVisible(false);
    Label11->setAccessibleName(qs(kPortraitName));
}

void TForm1::reclama() { banner::paintPortrait(Label11->Canvas()); }
