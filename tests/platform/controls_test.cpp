/*
 * Uses the platform controls, the timer and the handler runner as a program would: properties are
 * set, keys, drawing calls or exceptions are sent in, and the outcome is read back as pixels,
 * texts, counts or an order of calls. Most pixel checks grab a parent widget that is never shown,
 * while tests that depend on real paint events show a window and wait until it is exposed. The
 * error reporter belongs to the whole process, so a test that sets one puts an empty one back
 * before its locals go.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

#include "../support/keys.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/timer.h"

namespace {
// grab() paints the widget and its children at once, shown or not. Image coordinates equal widget
// coordinates only at a device pixel ratio of 1.
QImage render(QWidget& parent) { return parent.grab().toImage(); }
}  // namespace

TEST(Label, SizesItselfToItsCaptionAndIsOpaque) {
    QWidget parent;
    parent.resize(200, 100);
    parent.setStyleSheet({});
    parent.setAutoFillBackground(true);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, Qt::red);
    parent.setPalette(p);
    TLabel label(&parent);
    label.setFace("MS Sans Serif", 16, clBlack);
    label.setColor(clAqua);
    // The 5 x 5 size is too small for the caption, so the sizes checked below can only come from
    // setCaption; the position has to stay.
    label.setGeometry(10, 10, 5, 5);
    label.setCaption(QStringLiteral("результат"));
    const QFontMetrics metrics(label.font());
    EXPECT_EQ(label.Width(), metrics.horizontalAdvance(QStringLiteral("результат")));
    EXPECT_EQ(label.Height(), metrics.height());
    EXPECT_EQ(label.Left(), 10);
    const QImage shot = render(parent);
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 255, 255)) << "background filled";
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));
}

TEST(Label, CanvasDrawingSurvivesRepaints) {
    QWidget parent;
    parent.resize(100, 100);
    TLabel label(&parent);
    label.setGeometry(0, 0, 20, 20);
    label.Canvas().setPixels(3, 4, 0x00FF00);
    // Colours hold blue in the high byte: 0x00FF00 + 0xFF0000 gives 0xFFFF00, which is red 0,
    // green 255, blue 255. Read as RGB it would be yellow.
    label.Canvas().setPixels(3, 4, label.Canvas().Pixels(3, 4) + 0xFF0000);
    QApplication::processEvents();
    EXPECT_EQ(render(parent).pixelColor(3, 4), QColor(0, 255, 255));
    label.update();
    EXPECT_EQ(render(parent).pixelColor(3, 4), QColor(0, 255, 255));
}

TEST(Button, SpaceEnterAndKeypadEnterPressIt) {
    for (const support::ButtonKey& k : support::kButtonKeys) {
        // A fresh button and counter for each key, so that a press cannot carry over. Exactly one
        // click also rules out a key that fires on both press and release.
        TButton button(nullptr);
        int clicks = 0;
        button.OnClick = [&] { ++clicks; };
        QTest::keyClick(&button, k.press.key, k.press.modifiers);
        EXPECT_EQ(clicks, k.presses ? 1 : 0) << k.press.name;
    }
}

TEST(Edit, TypingKeepsTheCaretWhereTheUserPutIt) {
    TEdit edit(nullptr);
    edit.setFace("MS Sans Serif", 16, clHighlight);
    edit.resize(113, 21);
    edit.setFitText(true);
    edit.setCaption(QStringLiteral("1"));
    QTest::keyClick(&edit, Qt::Key_End);
    // Were the caret sent back to the start after each typed character, the text would end as
    // "cb1a".
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.Text(), QStringLiteral("1abc"));
    // A text the program sets shows from its start, even one wider than the field.
    edit.setCaption(QStringLiteral(" 4.39492680000000E+0007 and more than fits"));
    EXPECT_EQ(edit.cursorPosition(), 0);
}

// Stretched or not, on the screen: a stretched picture paints the whole control, so that Qt may
// leave out what lies beneath, but only once there is a picture.
TEST(Image, WithoutAPictureShowsWhatLiesBeneath) {
    for (const bool stretch : {false, true}) {
        QWidget parent;
        parent.resize(60, 60);
        parent.setAutoFillBackground(true);
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, Qt::green);
        parent.setPalette(p);
        TImage image(&parent);
        image.setGeometry(10, 10, 30, 30);
        image.setStretch(stretch);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        const auto shown = [&] {
            QApplication::processEvents();
            // Reads the pixels from the screen, since a grab would paint the parent anew and hide
            // an area left unpainted in the window.
            return parent.screen()->grabWindow(parent.winId()).toImage().pixelColor(20, 20);
        };
        EXPECT_EQ(shown(), QColor(Qt::green)) << stretch;
        // The call alone creates the picture, as large as the control, so its result is not
        // needed.
        image.Canvas();
        ASSERT_TRUE(image.hasPicture());
        EXPECT_EQ(image.Picture().Width(), 30);
        EXPECT_EQ(shown(), QColor(Qt::white)) << "first use makes it white; " << stretch;
    }
}

TEST(Image, StretchScalesThePictureToTheControl) {
    QWidget parent;
    parent.resize(100, 100);
    TImage image(&parent);
    image.setGeometry(0, 0, 40, 20);
    TBitmap picture(4, 2, clBlue);
    // Marks the last column and row of the 4 x 2 picture. Stretched to 40 x 20 each pixel becomes
    // 10 x 10, so the red one covers x 30..39, y 10..19, and (2, 2) still falls in the blue first
    // one.
    TCanvas(picture, false).setPixels(3, 1, clRed);
    image.setPicture(picture);
    EXPECT_EQ(render(parent).pixelColor(2, 1), QColor(Qt::blue));
    EXPECT_NE(render(parent).pixelColor(39, 19), QColor(Qt::red)) << "clipped, not stretched";
    image.setStretch(true);
    EXPECT_EQ(render(parent).pixelColor(38, 18), QColor(Qt::red));
    EXPECT_EQ(render(parent).pixelColor(2, 2), QColor(Qt::blue));
}

TEST(Timer, ShortIntervalsRunAtTenMilliseconds) {
    QObject owner;
    TTimer timer(&owner);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.setInterval(1);
    EXPECT_EQ(timer.Interval(), 1);
    timer.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(200);
    // The wait may overrun, so the limit comes from the time really spent: 200 ms allow at most 21
    // ticks, far fewer than a 1 ms timer would give.
    const qint64 elapsed = clock.elapsed();
    EXPECT_LE(ticks, elapsed / 10 + 1);
    EXPECT_GE(ticks, 1);
}

TEST(Application, ErrorsLeavingAHandlerGoToTheErrorBox) {
    QString shown;
    TApplication::setErrorReporter([&](const QString&, const QString& text) { shown = text; });
    runHandler([] { throw EOverflow(); });
    EXPECT_EQ(shown, QStringLiteral("Floating point overflow."));
    TApplication::setErrorReporter({});
}

// Work deferred by a handler runs at its end, before an error box; an inner handler's end runs
// what was deferred so far; the work of an owner gone by then is dropped; with no handler running
// nothing is deferred.
TEST(Application, DeferredWorkRunsWhenTheHandlerEnds) {
    std::vector<std::string> order;
    // The returned closure keeps its own copy of the name, because it runs long after note() has
    // returned.
    const auto note = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
    QObject owner;
    EXPECT_FALSE(deferToHandlerEnd(&owner, note("outside")));
    TApplication::setErrorReporter([&](const QString&, const QString&) { order.push_back("box"); });
    runHandler([&] {
        EXPECT_TRUE(deferToHandlerEnd(&owner, note("first")));
        // The inner handler's end also runs "first", deferred by the outer one, and does so ahead
        // of "inner".
        runHandler([&] { deferToHandlerEnd(&owner, note("inner")); });
        order.push_back("outer goes on");
        auto* gone = new QObject;
        deferToHandlerEnd(gone, note("gone"));
        delete gone;
        deferToHandlerEnd(&owner, note("last"));
        order.push_back("outer ends");
        // Thrown last, so that the list shows deferred work still running when a handler fails,
        // with the box after it.
        throw EOverflow();
    });
    TApplication::setErrorReporter({});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "inner", "outer goes on", "outer ends",
                                               "last", "box"}));
}

// A picture drawn in a handler is painted when the handler ends, with no event of its own: a
// posted repaint would wake the event loop once more for every tick.
TEST(Image, DrawingInAHandlerIsPaintedWhenTheHandlerEnds) {
    QWidget window;
    window.resize(60, 60);
    TImage image(&window);
    image.setGeometry(10, 10, 30, 30);
    // The picture is made before the window shows, so that only the later drawing can cause the
    // counted paint.
    image.Canvas();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            // False lets the event go on to the image, which still paints itself.
            return false;
        }
    } count;
    image.installEventFilter(&count);
    runHandler([&] {
        image.Canvas().setPixels(3, 4, clRed);
        EXPECT_EQ(count.paints, 0) << "painted before the handler ends";
    });
    // No events are processed since the handler ended, so a merely posted repaint would leave the
    // count at 0.
    EXPECT_EQ(count.paints, 1);
}

// The fields' context menu, Qt's own, speaks the user's language once Qt's translations are in.
TEST(Application, QtTextsFollowTheLocale) {
    TEdit edit(nullptr);
    const auto firstAction = [&] {
        // The menu is built anew on each call, so it takes its texts from the translators
        // installed at that moment; the caller owns it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // The shortcut follows the text after a tab, and only the part before it is compared.
        return menu->actions().value(0)->text().section(u'\t', 0, 0).toStdString();
    };
    ASSERT_EQ(firstAction(), "&Undo");
    // Destroying the translator also removes it from the application, so later tests get the
    // English texts again.
    const std::unique_ptr<QTranslator> russian(
        TApplication::installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
    ASSERT_NE(russian, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(firstAction(), "&Отменить действие");
}
