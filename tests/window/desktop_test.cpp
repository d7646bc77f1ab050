// The window on the desktops its users have: a light, a dark and a high-contrast palette, a
// left-to-right and a right-to-left language, at the screen scale QT_SCALE_FACTOR gives. Every
// text is measured on the drawn pixels against what lies behind it, and the window must look the
// same in every language.
#include <QLibraryInfo>
#include <QMenu>
#include <QStyle>
#include <QTranslator>

#include <cmath>
#include <functional>

#include "fixture.h"
#include "pages/pages.h"

namespace {

QPalette lightPalette() { return QApplication::style()->standardPalette(); }

// A palette from its roles; the rest follow from the window and text colours.
QPalette palette(QColor window, QColor text, QColor base, QColor highlight) {
    QPalette p(text, window, window.lighter(130), window.darker(130), window.darker(110), text,
               text, base, window);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, text);
    return p;
}

struct Desktop {
    const char* name;
    std::function<QPalette()> palette;
    const char* locale;
    // A letter Qt's own texts in that language are written in.
    char32_t script;
};

// The GTK theme's dark variant, a qt6ct dark scheme whose highlight nearly vanishes on its face,
// and a high-contrast scheme.
QPalette adwaitaDark() {
    return palette(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec), QColor(0x2d, 0x2d, 0x2d),
                   QColor(0x15, 0x53, 0x9e));
}
QPalette qt6ctDark() {
    return palette(QColor(0x42, 0x42, 0x42), Qt::white, QColor(0x2b, 0x2b, 0x2b),
                   QColor(0x12, 0x60, 0x8a));
}
QPalette highContrast() {
    return palette(Qt::black, Qt::white, Qt::black, QColor(0x1a, 0xeb, 0xff));
}

// clang-format off
const Desktop kDesktops[] = {
    {"light_ru",         lightPalette, "ru_RU", U'О'},
    {"light_en",         lightPalette, "en_US", U'O'},
    {"light_he",         lightPalette, "he_IL", U'ע'},
    {"light_ar",         lightPalette, "ar_EG", U'ع'},
    {"adwaita_dark_ru",  adwaitaDark,  "ru_RU", U'О'},
    {"adwaita_dark_he",  adwaitaDark,  "he_IL", U'ע'},
    {"qt6ct_dark_en",    qt6ctDark,    "en_US", U'O'},
    {"qt6ct_dark_ar",    qt6ctDark,    "ar_EG", U'ع'},
    {"high_contrast_ru", highContrast, "ru_RU", U'О'},
    {"high_contrast_he", highContrast, "he_IL", U'ע'},
};
// clang-format on

void PrintTo(const Desktop& d, std::ostream* out) { *out << d.name; }

double luminance(QRgb c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Which script a text is written in, by the first letter of the given script it holds.
bool writtenIn(const QString& text, char32_t letter) {
    const QChar::Script script = QChar::script(letter);
    for (const QChar c : text)
        if (c.isLetter() && c.script() == script) return true;
    return false;
}

// What the screen shows of a control: its rectangle of the window's client surface, so that what
// lies over or under it shows too.
QImage shown(TForm1& form, QWidget& control) {
    return form.client()->grab(control.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The text's pixels are those that change when the text goes; each is measured against the
// pixel behind it. The strongest of them is the colour the text is drawn in.
struct Ink {
    double contrast = 0;
    std::vector<QPoint> pixels;
};

Ink inkOf(const QImage& with, const QImage& without) {
    Ink ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ink.pixels.emplace_back(x, y);
                ink.contrast =
                    std::max(ink.contrast, contrast(with.pixel(x, y), without.pixel(x, y)));
            }
    return ink;
}

// Takes a control's text away and puts it back, without running its handlers.
struct Blanking {
    std::function<void()> blank, restore;
};

// A label sizes itself to a new caption: it keeps the size start-up gave it.
Blanking blanking(TLabel& l) {
    const QString caption = l.Caption();
    const QSize size = l.size();
    return {[&l] { l.setCaption(QString()); },
            [&l, caption, size] {
                l.setCaption(caption);
                l.resize(size);
            }};
}
Blanking blanking(QPushButton& b) {
    const QString text = b.text();
    return {[&b] { b.setText(QString()); }, [&b, text] { b.setText(text); }};
}
Blanking blanking(QLineEdit& e) {
    const QString text = e.text();
    return {[&e] {
                const QSignalBlocker quiet(e);
                e.setText(QString());
            },
            [&e, text] {
                const QSignalBlocker quiet(e);
                e.setText(text);
                e.setCursorPosition(0);
            }};
}
Blanking blanking(QPlainTextEdit& m) {
    const QString text = m.toPlainText();
    return {[&m] {
                const QSignalBlocker quiet(m);
                m.setPlainText(QString());
            },
            [&m, text] {
                const QSignalBlocker quiet(m);
                m.setPlainText(text);
            }};
}

template <class Control>
Ink measure(TForm1& form, Control& control) {
    QApplication::processEvents();
    const QImage with = shown(form, control);
    const Blanking b = blanking(control);
    b.blank();
    const QImage without = shown(form, control);
    b.restore();
    return inkOf(with, without);
}

class DesktopTest : public WindowTest, public ::testing::WithParamInterface<Desktop> {
  protected:
    void SetUp() override {
        savedPalette_ = QApplication::palette();
        savedLocale_ = QLocale();
        useLocale(GetParam().locale);
        QApplication::setPalette(GetParam().palette());
        WindowTest::SetUp();
        showWindow();
    }
    void TearDown() override {
        WindowTest::TearDown();
        form.reset();
        delete translator_;
        QApplication::setPalette(savedPalette_);
        QLocale::setDefault(savedLocale_);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // As a desktop in that language starts a Qt program: Qt's translations for it, and the
    // direction of its script for everything Qt lays out.
    void useLocale(const char* name) {
        delete translator_;
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        translator_ = TApplication::installQtTranslations(locale);
        QApplication::setLayoutDirection(locale.textDirection());
    }

    // The window with a page revealed, the formula of the given topic shown, the credit too.
    void drive(TForm1& window, FieldOf<TButton> topic) {
        QTest::mouseClick(window.Button3, Qt::LeftButton);
        for (int i = 0; i < 441; ++i)
            window.Timer1Timer(window.Timer1);
        if (topic != &TForm1::Button3) QTest::mouseClick(window.*topic, Qt::LeftButton);
        date = "22.12.2026";
        window.Timer1Timer(window.Timer1);
        window.FormMouseMove(&window, {}, 10, 300);
        QApplication::processEvents();
    }

    QPalette savedPalette_;
    QLocale savedLocale_;
    QTranslator* translator_ = nullptr;
};

std::string rowName(const testing::TestParamInfo<Desktop>& info) { return info.param.name; }

}  // namespace

TEST_P(DesktopTest, EveryTextStandsOutFromWhatIsBehindIt) {
    struct Checked {
        QString name;
        Ink ink;
    };
    std::vector<Checked> checked;
    const auto check = [&](auto* control) {
        checked.push_back({control->objectName(), measure(*form, *control)});
    };
    TForm1& w = *form;
    // The start screen.
    for (auto* c : std::initializer_list<QWidget*>{w.Label1, w.Button1, w.Button2, w.Button3,
                                                   w.Button4, w.Memo1})
        c->setObjectName(c->accessibleName());
    check(w.Label1);
    for (TButton* b : {w.Button1, w.Button2, w.Button3, w.Button4})
        check(b);
    check(w.Memo1);
    // A fraction's formula, the calculator and the credit.
    drive(w, &TForm1::Button3);
    for (TLabel* l : {w.Label2, w.Label3, w.Label4, w.Label5, w.Label6, w.Label7, w.Label8,
                      w.Label12, w.Label13, w.Label14, w.Label15}) {
        l->setObjectName(l->Caption());
        check(l);
    }
    for (TEdit* e : {w.Edit1, w.Edit2, w.Edit3}) {
        e->setObjectName(e->accessibleName());
        check(e);
    }
    // The power's formula.
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    for (TLabel* l : {w.Label9, w.Label10}) {
        l->setObjectName(l->Caption());
        check(l);
    }
    for (const Checked& c : checked) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_FALSE(c.ink.pixels.empty()) << "draws no text";
        EXPECT_GE(c.ink.contrast, 4.5);
    }
}

// A page is paper: the same pixels under every palette, in every locale, and each time it is
// drawn; its text stands out from the white. The aqua heading keeps its black text too.
TEST_P(DesktopTest, PaperIsTheSameOnEveryDesktop) {
    const QImage heading = shown(*form, *form->Label1);
    drive(*form, &TForm1::Button3);
    const QImage once = form->Image3->Picture().image().copy();
    drive(*form, &TForm1::Button3);
    EXPECT_TRUE(form->Image3->Picture().image() == once) << "the page drawn again differs";

    double strongest = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x)
            strongest = std::max(strongest, contrast(once.pixel(x, y), qRgb(255, 255, 255)));
    EXPECT_GE(strongest, 4.5);

    QApplication::setPalette(lightPalette());
    EXPECT_TRUE(shown(*form, *form->Label1) == heading)
        << "the heading differs from the heading on a light desktop";
    TBitmap paper(pages::kPageWidth, pages::kPageHeight, clWhite, form->devicePixelRatioF());
    TCanvas canvas(paper, false);
    pages::drawPage(3, canvas);
    // The reveal leaves the display's first row and column as they were.
    const QRect revealed(QPoint(paper.deviceStart(1), paper.deviceStart(1)),
                         QPoint(paper.deviceWidth() - 1, paper.deviceHeight() - 1));
    EXPECT_TRUE(once.copy(revealed) == paper.image().copy(revealed))
        << "the page differs from the page on a light desktop";
}

// Left to right in every locale: the window's pixels equal those of the same desktop in Russian,
// while Qt's own texts come in the user's language and direction.
TEST_P(DesktopTest, WindowReadsLeftToRightInEveryLanguage) {
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    EXPECT_EQ(QApplication::layoutDirection(), locale.textDirection());

    // "k=": its leftmost ink is the stem of the k, as tall as the letter, not a bar of "=".
    drive(*form, &TForm1::Button3);
    const Ink k = measure(*form, *form->Label2);
    ASSERT_FALSE(k.pixels.empty());
    int left = INT_MAX, top = INT_MAX, bottom = INT_MIN;
    for (const QPoint& p : k.pixels) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    int stemTop = INT_MAX, stemBottom = INT_MIN;
    for (const QPoint& p : k.pixels)
        if (p.x() <= left + int(form->devicePixelRatioF())) {
            stemTop = std::min(stemTop, p.y());
            stemBottom = std::max(stemBottom, p.y());
        }
    EXPECT_GT(stemBottom - stemTop, (bottom - top) * 3 / 5) << "«k=» drawn as «=k»";

    // A right click in the field k: Qt's own menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            form->Edit1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form->Edit1, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->layoutDirection(), locale.textDirection());
    QString texts;
    for (const QAction* a : menu->actions())
        texts += a->text();
    EXPECT_TRUE(writtenIn(texts, GetParam().script)) << texts.toStdString();
    menu->close();

    const QImage here = form->client()->grab().toImage();
    drive(*form, &TForm1::Button2);
    const QImage herePower = form->client()->grab().toImage();
    form.reset();
    useLocale("ru_RU");
    WindowTest::SetUp();
    showWindow();
    drive(*form, &TForm1::Button3);
    EXPECT_TRUE(form->client()->grab().toImage() == here) << "differs from the Russian window";
    drive(*form, &TForm1::Button2);
    EXPECT_TRUE(form->client()->grab().toImage() == herePower) << "differs from the Russian window";
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest, ::testing::ValuesIn(kDesktops), rowName);
