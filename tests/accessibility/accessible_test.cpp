/*
 * Asks a form's controls the questions a screen reader would, through Qt's accessibility
 * interfaces, and compares the answers with fixed texts, offsets and rectangles. The fixture gives
 * each of its tests a fresh form. Controls are made on its client widget, queried through
 * accessible(), and driven with simulated keys or direct calls. What they send out is caught on
 * two paths: an AccessibilityRecorder for Qt's events and a BusListener for D-Bus messages. Both
 * catch only what happens while they live, so a test makes them before the step it checks. Offsets
 * passed to a text interface count characters of the text as read, which can differ from the text
 * the widget holds.
 */
#include "accessibility/accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

#include "../support/accessibility.h"
#include "../support/keys.h"
#include "accessibility/atspi.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace {

// The window installs the answers as it is made; these tests make controls without one.
class Answering : public ::testing::Environment {
    // GoogleTest calls this once before the first test runs, so controls made later in any test
    // find the answers in place.
    void SetUp() override { accessible::install(); }
};
// The constant exists so that its initialiser registers the environment before main runs the
// tests. GoogleTest takes ownership of the object and deletes it, so nothing here may.
const ::testing::Environment* const kAnswering = ::testing::AddGlobalTestEnvironment(new Answering);

// Qt keeps the interface in its own cache and goes on owning it; callers use the pointer without
// deleting it. Two queries for one object give the same pointer, which is why tests can compare
// interfaces with ==.
QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// What the screen reader finds on the form's surface, in order.
std::vector<QObject*> tree(TForm& form) {
    // Walks the direct children of the client surface and goes no deeper. The interfaces are
    // turned back into their objects so that a test can compare the result with a plain list of
    // the controls it made, order included.
    std::vector<QObject*> out;
    QAccessibleInterface* surface = accessible(form.client());
    for (int i = 0; i < surface->childCount(); ++i)
        out.push_back(surface->child(i)->object());
    return out;
}

// Three lines whose offsets the steps below rely on. The first has 10 characters, so its line
// break is at 10 and the second line starts at 11; that one has 33, so its break is at 44 and the
// third starts at 45. The whole is 52 characters long.
const QString kText = QStringLiteral("Сочетания.\nЛюбое подмножество из r элементов\nПример.");

// Controls take client as their parent, so they go with the form when a test ends and tests do not
// delete them.
class AccessibleTest : public ::testing::Test {
  protected:
    // A picture of the display's size that shows kText, on the form shown, with the focus.
    TImage* focusedPicture() {
        auto* display = new TImage(client);
        display->setGeometry(0, 0, 441, 345);
        accessible::setPictureText(*display, kText);
        form.show();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function has to return the picture. The wait comes before setFocus(), since a
        // widget in a window not yet shown cannot hold the keyboard focus.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        display->setFocus();
        return display;
    }

    // Must stay declared before client, whose initialiser calls into it; members are initialised
    // in the order of their declaration.
    TForm form;
    QWidget* client = form.client();
};

// Seven controls are made and three are expected at first. A label without caption or name, a
// hidden label, an image without a picture and a paint box stay out of the tree; giving a name or
// showing the control then brings two of them in.
TEST_F(AccessibleTest, LabelsAreTextPicturesAreImagesAndWhatShowsNothingIsLeftOut) {
    auto* caption = new TLabel(client);
    caption->setCaption(QStringLiteral("  результат "));
    auto* surface = new TLabel(client);  // no caption: a drawing surface
    auto* hiddenLabel = new TLabel(client);
    hiddenLabel->setCaption(QStringLiteral("программист."));
    hiddenLabel->hide();
    auto* picture = new TImage(client);
    // Four by four pixels are enough to give this image something to show. The image named empty
    // below differs in having neither picture nor name, and stays out.
    picture->setPicture(TBitmap(4, 4, clBlue));
    picture->setAccessibleName(QStringLiteral("Реклама"));
    auto* empty = new TImage(client);
    auto* box = new TPaintBox(client);
    auto* button = new TButton(client);
    button->setCaption(QStringLiteral("Сочетания"));

    EXPECT_EQ(tree(form), (std::vector<QObject*>{caption, picture, button}));
    EXPECT_EQ(accessible(&form)->role(), QAccessible::Window) << "a screen reader names windows";
    EXPECT_EQ(accessible(caption)->role(), QAccessible::StaticText);
    // The caption was set with blanks on both sides; the name is expected without them.
    EXPECT_EQ(accessible(caption)->text(QAccessible::Name), QStringLiteral("результат"));
    EXPECT_EQ(accessible(picture)->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible(picture)->text(QAccessible::Name), QStringLiteral("Реклама"));
    // ASSERT, since the next line dereferences the pointer and would crash the whole run on null.
    ASSERT_NE(accessible(picture)->imageInterface(), nullptr);
    EXPECT_EQ(accessible(picture)->imageInterface()->imageDescription(), QStringLiteral("Реклама"));
    EXPECT_EQ(accessible(button)->role(), QAccessible::Button);

    // A drawing surface joins once it is named; a hidden control once it is shown.
    surface->setAccessibleName(QStringLiteral("Портрет"));
    hiddenLabel->show();
    // A control that joins late takes the place of its creation, not the end: the surface was made
    // second and stands second, though it was named after the button was already in the tree.
    EXPECT_EQ(tree(form), (std::vector<QObject*>{caption, surface, hiddenLabel, picture, button}));
    EXPECT_EQ(accessible(surface)->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible(hiddenLabel)->role(), QAccessible::StaticText);
    picture->hide();
    EXPECT_EQ(accessible(form.client())->indexOfChild(accessible(picture)), -1);
    // Positions count what is in the tree now. With the picture hidden, caption, surface and
    // hiddenLabel hold 0 to 2 and the button moves up from 4 to 3.
    EXPECT_EQ(accessible(form.client())->indexOfChild(accessible(button)), 3);
    (void)empty, (void)box;
}

// Setting the text changes the same image from absent to a read-only, multi-line text field. The
// text interface must then give the text back unchanged, and cut it at line and word boundaries.
TEST_F(AccessibleTest, APictureWithATextReadsAsThatTextLineByLineAndWordByWord) {
    auto* display = new TImage(client);
    display->setGeometry(0, 0, 441, 345);
    EXPECT_TRUE(tree(form).empty()) << "nothing to show yet";
    accessible::setPictureText(*display, kText);
    EXPECT_EQ(tree(form), std::vector<QObject*>{display});

    QAccessibleInterface* f = accessible(display);
    EXPECT_EQ(f->role(), QAccessible::EditableText);
    EXPECT_TRUE(f->state().readOnly);
    EXPECT_TRUE(f->state().multiLine);
    QAccessibleTextInterface* text = f->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), kText.size());
    EXPECT_EQ(text->text(0, text->characterCount()), kText);
    EXPECT_EQ(accessible::pictureText(*display), kText);

    struct Case {
        const char* label;
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString expected;
    };
    // The word starts at 17, so this is 20, well inside both the word and its line. The boundary
    // search therefore has to go backwards as well as forwards to find where the piece begins.
    const int inSecondLine = int(kText.indexOf(QStringLiteral("подмножество"))) + 3;
    // A line comes with its line break and a word with the blank after it. The last line has no
    // break to bring along; its case asks at offset 51, the final full stop, which is the last
    // offset that holds a character.
    const Case cases[] = {
        {"first line", 2, QAccessible::LineBoundary, QStringLiteral("Сочетания.\n")},
        {"second line", inSecondLine, QAccessible::LineBoundary,
         QStringLiteral("Любое подмножество из r элементов\n")},
        {"last line", int(kText.size()) - 1, QAccessible::LineBoundary, QStringLiteral("Пример.")},
        {"word", inSecondLine, QAccessible::WordBoundary, QStringLiteral("подмножество ")},
    };
    for (const Case& c : cases) {
        // Values that no correct answer leaves in place. The bounds returned are checked
        // separately from the returned text: cutting kText at them must give the same piece.
        int start = -1, end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.boundary, &start, &end), c.expected) << c.label;
        EXPECT_EQ(kText.mid(start, end - start), c.expected) << c.label;
    }
}

// Each character is where the picture draws it: the "r" read as "эр" in its cell, halves of one
// cell for "э" and "р", a word broken over two rows found on both, a line break drawn nowhere.
TEST_F(AccessibleTest, APictureTextsCharactersAreWhereThePictureDrawsThem) {
    auto* display = new TImage(client);
    // Placed away from the client's corner, so that a rectangle given relative to the client
    // instead of the picture would be off by 20 and 30 pixels.
    display->setGeometry(20, 30, 441, 345);
    // Offsets: "Да," is 0 to 2, the blank 3, "эр" 4 and 5, the full stop 6, the line break 7 and
    // "Нет" 8 to 10. The list below gives no box for 3, 7 or 10, and two for 8.
    const QString said = QStringLiteral("Да, эр.\nНет");
    // In the picture's own coordinates. The cell r is 6 pixels wide, from 32 to 37, so its halves
    // cover 32 to 34 for "э" and 35 to 37 for "р". The box netBelow lies a row under net and
    // stands for the rest of a broken word.
    const QRect da(10, 40, 8, 16), a(18, 40, 7, 16), comma(25, 40, 3, 16), r(32, 40, 6, 16),
        stop(38, 40, 3, 16), net(300, 40, 30, 16), netBelow(2, 60, 10, 16);
    accessible::setPictureText(*display, said,
                               {{0, da},
                                {1, a},
                                {2, comma},
                                {4, r.adjusted(0, 0, -3, 0)},
                                {5, r.adjusted(3, 0, 0, 0)},
                                {6, stop},
                                {8, net},
                                {8, netBelow},
                                {9, net.adjusted(10, 0, 0, 0)}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAccessibleTextInterface* text = accessible(display)->textInterface();
    ASSERT_NE(text, nullptr);
    // Text interfaces speak in screen coordinates, so the picture's boxes are moved there. Only
    // the corner is mapped; the size stays as it is.
    const auto global = [&](const QRect& box) {
        return QRect(display->mapToGlobal(box.topLeft()), box.size());
    };
    struct Case {
        const char* label;
        int offset;
        QRect box;         // where the character is, in the picture
        QPoint somewhere;  // a point of the picture where the pointer finds it
    };
    // The two lookups are not inverses for offset 8: its rectangle is the first box listed, while
    // a point in its second box still leads back to 8. The cases without a point are characters
    // that share a neighbour's box, where the pointer would find the neighbour.
    const Case cases[] = {
        {"a letter in its cell", 1, a, a.center()},
        {"the blank between words, drawn nowhere, shares the comma's box", 3, comma, {}},
        {"a letter read by its name has half the cell", 4, r.adjusted(0, 0, -3, 0), r.topLeft()},
        {"and the other half", 5, r.adjusted(3, 0, 0, 0), r.bottomRight()},
        {"the line break shares the full stop's box", 7, stop, {}},
        {"a character on two rows is in its first row", 8, net, netBelow.center()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text->characterRect(c.offset), global(c.box)) << c.label;
        // A default QPoint is null, which marks a case without a pointer check. For the same
        // reason (0, 0) could not be used as a point to test.
        if (!c.somewhere.isNull()) {
            EXPECT_EQ(text->offsetAtPoint(display->mapToGlobal(c.somewhere)), c.offset) << c.label;
        }
    }
    EXPECT_EQ(text->offsetAtPoint(display->mapToGlobal(QPoint(200, 200))), -1) << "drawn nothing";
}

// A control made while a screen reader listens answers as itself. (Qt 6.11 answers for a widget
// already in QWidget's constructor, before it is the control, and would keep that plain answer.)
TEST_F(AccessibleTest, AControlMadeWhileAScreenReaderListensAnswersAsItself) {
    // Stands in for the screen reader, so it has to exist before the controls in the list below
    // are constructed; made after them, it would not exercise the construction at all.
    AccessibilityRecorder recorder;
    // The image and the label have neither text nor caption here, hence Graphic for both; a label
    // with a caption answers StaticText.
    const std::pair<QWidget*, QAccessible::Role> controls[] = {
        {new TButton(client), QAccessible::PushButton},
        {new TEdit(client), QAccessible::EditableText},
        {new TImage(client), QAccessible::Graphic},
        {new TLabel(client), QAccessible::Graphic},
    };
    for (const auto& [control, role] : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        ASSERT_NE(accessible(control), nullptr);
        EXPECT_EQ(accessible(control)->role(), role);
    }
}

// The steps form one walk: the caret begins at 0 and each key starts from where the one before
// left it, so inserting or reordering a step changes the expected offsets after it.
TEST_F(AccessibleTest, TheReadingKeysMoveThroughTheText) {
    AccessibilityRecorder recorder;
    TImage* display = focusedPicture();
    QAccessibleTextInterface* text = accessible(display)->textInterface();
    ASSERT_NE(text, nullptr);
    const int secondLine = int(kText.indexOf(u'\n')) + 1;
    // The search starts on the second line, so it finds that line's break at 44 and gives 45.
    const int thirdLine = int(kText.indexOf(u'\n', secondLine)) + 1;

    struct Step : support::KeyPress {
        int caret;
    };
    // Some in numbers: Down from 1 goes to 12, column 1 of the second line, and Ctrl+Right on to
    // the word at 17. From the line's end at 44, Ctrl+Left goes back 9 letters to 35, which is
    // column 24. Up from there meets a first line of 10 characters and stops at its end, 10. The
    // last step does not move the caret, yet a caret event is expected for it too.
    const Step steps[] = {
        {"right", Qt::Key_Right, Qt::NoModifier, 1},
        {"down, same column", Qt::Key_Down, Qt::NoModifier, secondLine + 1},
        {"next word", Qt::Key_Right, Qt::ControlModifier, secondLine + 6},
        {"down", Qt::Key_Down, Qt::NoModifier, thirdLine + 6},
        {"home", Qt::Key_Home, Qt::NoModifier, thirdLine},
        {"up", Qt::Key_Up, Qt::NoModifier, secondLine},
        {"end of line", Qt::Key_End, Qt::NoModifier, thirdLine - 1},
        {"previous word", Qt::Key_Left, Qt::ControlModifier,
         thirdLine - 1 - int(QStringLiteral("элементов").size())},
        {"up to a shorter line", Qt::Key_Up, Qt::NoModifier, secondLine - 1},
        {"end of text", Qt::Key_End, Qt::ControlModifier, int(kText.size())},
        {"start of text", Qt::Key_Home, Qt::ControlModifier, 0},
        {"left at the start", Qt::Key_Left, Qt::NoModifier, 0},
    };
    for (const Step& s : steps) {
        // Without this an event left from an earlier key would satisfy the check for this one.
        recorder.clear();
        QTest::keyClick(display, s.key, s.modifiers);
        EXPECT_EQ(text->cursorPosition(), s.caret) << s.name;
        EXPECT_TRUE(recorder.heardFrom(display, QAccessible::TextCaretMoved)) << s.name;
    }
}

// Page keys go to the first or last line, in the same column; Shift with any reading key selects
// from where the selection began, and a key without it ends the selection.
TEST_F(AccessibleTest, PageKeysMoveAndShiftSelectsInThePicture) {
    AccessibilityRecorder recorder;
    TImage* display = focusedPicture();
    QAccessibleTextInterface* text = accessible(display)->textInterface();
    // The text does not end in a line break, so the last break found is the one before the third
    // line; the result is 45.
    const int thirdLine = int(kText.lastIndexOf(u'\n')) + 1;
    struct Step {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int caret;
        const char* selected;
    };
    // Carries both caret and selection from step to step. "shift right" from 1 sets the anchor at
    // 1 and selects one letter; Ctrl with Shift extends it to 11, line break included. Shift+Home
    // then crosses the anchor: the caret is at 0 and the selection becomes 0 to 1, with start
    // still before end. Left at the start moves nothing but drops the selection, so the last step
    // anchors at 0.
    const Step steps[] = {
        {"right", Qt::Key_Right, Qt::NoModifier, 1, ""},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, thirdLine + 1, ""},
        {"page down on the last line", Qt::Key_PageDown, Qt::NoModifier, thirdLine + 1, ""},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, 1, ""},
        {"shift right", Qt::Key_Right, Qt::ShiftModifier, 2, "о"},
        {"shift ctrl right", Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, 11,
         "очетания.\n"},
        {"shift left", Qt::Key_Left, Qt::ShiftModifier, 10, "очетания."},
        {"shift home, past the anchor", Qt::Key_Home, Qt::ShiftModifier, 0, "С"},
        {"left ends the selection", Qt::Key_Left, Qt::NoModifier, 0, ""},
        {"shift page down", Qt::Key_PageDown, Qt::ShiftModifier, thirdLine,
         "Сочетания.\nЛюбое подмножество из r элементов\n"},
    };
    for (const Step& s : steps) {
        recorder.clear();
        QTest::keyClick(display, s.key, s.modifiers);
        EXPECT_EQ(text->cursorPosition(), s.caret) << s.label;
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(text->text(start, end), QString::fromUtf8(s.selected)) << s.label;
        // The text alone could not tell a missing selection from one of zero length, so the count
        // is checked as well: one when the step names selected text, otherwise none.
        EXPECT_EQ(text->selectionCount(), *s.selected ? 1 : 0) << s.label;
    }
    EXPECT_TRUE(recorder.heardFrom(display, QAccessible::TextSelectionChanged));
    // Set through the interface and not by keys, a selection leaves the caret at its end, 9.
    text->setSelection(0, 0, 9);
    EXPECT_EQ(text->cursorPosition(), 9);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
}

// The picture joins the tab chain only while a screen reader listens: a sighted user would see
// the focus vanish into it.
TEST_F(AccessibleTest, APictureWithATextTakesTheFocusOnlyWhileAScreenReaderListens) {
    auto* display = new TImage(client);
    accessible::setPictureText(*display, kText);
    EXPECT_EQ(display->focusPolicy(), Qt::NoFocus);
    {
        // The inner block bounds the recorder's life. Its start must change the policy of a
        // picture that already has a text, and its end must change it back, which the last check
        // can see only after the destructor has run.
        AccessibilityRecorder recorder;
        EXPECT_EQ(display->focusPolicy(), Qt::TabFocus);
        // The other order: here the text is set while the recorder is already listening.
        auto* later = new TImage(client);
        accessible::setPictureText(*later, kText);
        EXPECT_EQ(later->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_EQ(display->focusPolicy(), Qt::NoFocus);
}

// The first text brings the picture into the tree and is told as a created object. A second text
// on the same picture is told as an update carrying the new text, and puts the caret at the start.
TEST_F(AccessibleTest, ANewTextIsAnnounced) {
    AccessibilityRecorder recorder;
    auto* display = new TImage(client);
    accessible::setPictureText(*display, kText);
    EXPECT_TRUE(recorder.heardFrom(display, QAccessible::ObjectCreated));
    accessible::setPictureText(*display, QStringLiteral("Размещения."));
    // back() on an empty list is undefined behaviour, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(recorder.events().empty());
    EXPECT_EQ(recorder.events().back().type, QAccessible::TextUpdated);
    EXPECT_EQ(recorder.events().back().inserted, QStringLiteral("Размещения."));
    EXPECT_EQ(accessible(display)->textInterface()->cursorPosition(), 0);
}

// The description signals sent to the bus while a test listens, and apart the announcements.
class BusListener {
  public:
    // The parts of one signal that tests compare: the object path that tells which control sent
    // it, and of its arguments the first two, the text in the fourth and the D-Bus type signature
    // of the fifth.
    struct Said {
        QString path, kind, text, signature;
        int detail = 0;
    };
    // The function installed here keeps this, so a listener must stay at one address while it is
    // in use. There is one hook for the whole program: a second listener would take over from the
    // first, and whichever is destroyed first would remove it.
    BusListener() {
        atspi::sendThrough([this](const QDBusMessage& m) {
            // Read with value(), which gives an empty QVariant for an index past the end, so a
            // message with fewer arguments shows up as empty fields and fails a comparison without
            // crashing.
            const QList<QVariant> args = m.arguments();
            Said heard{m.path(), args.value(0).toString(),
                       args.value(3).value<QDBusVariant>().variant().toString(),
                       args.value(4).value<QDBusArgument>().currentSignature(),
                       args.value(1).toInt()};
            (m.member() == QStringLiteral("Announcement") ? announced : said)
                .push_back(std::move(heard));
        });
    }
    // Takes the hook out; otherwise a message sent by a later test would be written into this
    // destroyed object.
    ~BusListener() { atspi::sendThrough(nullptr); }
    std::vector<Said> said, announced;
};

// The path ends in the decimal form of Qt's unique id for the interface, which ties a signal to
// the control that sent it. The object must have an interface, as its id is read through the
// pointer.
QString pathOf(QObject* o) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(accessible(o)));
}

// Goes through four phases: a result reported before anyone types, a burst of three, the speech
// that follows it, and a report while the focus is in a field that is not an input. The
// description is expected to change at once, the speech only after a pause.
TEST_F(AccessibleTest, TheResultIsSaidOnceABurstOfKeysEndsInTheFieldTypedIn) {
    AccessibilityRecorder recorder;
    BusListener bus;
    auto* k = new TEdit(client);
    auto* r = new TEdit(client);
    auto* result = new TEdit(client);
    // Puts the result in its field first, because the sentence reported is built from what that
    // field then holds. The inputs passed along are k and r; the result field is not one of them.
    const auto show = [&](const char* count) {
        result->setText(QString::fromLatin1(count));
        accessible::reportResult(QStringLiteral("Результат: ") + result->text(), {k, r});
    };
    show("1");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    r->setFocus();
    EXPECT_EQ(accessible(k)->text(QAccessible::Description), QStringLiteral("Результат: 1"));
    // Waits this long so that speech put off by a timer would have come out by now; checking right
    // away would pass even if some were still pending.
    QTest::qWait(600);
    EXPECT_TRUE(bus.said.empty()) << "nothing is said before anything is typed";

    recorder.clear();
    // The three reports follow one another without going back to the event loop, so no timer can
    // fire between them and they count as one burst.
    for (const char* shown : {"1", "12", "123"})
        show(shown);
    for (QWidget* input : {k, r})
        EXPECT_EQ(accessible(input)->text(QAccessible::Description),
                  QStringLiteral("Результат: 123"));
    EXPECT_FALSE(recorder.heardFrom(r, QAccessible::DescriptionChanged))
        << "Qt's own event carries a path where the text belongs";
    // Each way it can be said: a description change, an announcement by hand, Qt's announcement.
    const auto heard = [&] {
        // Counts speech on both paths. The recorder was cleared before the burst, so the
        // Announcement events added below are those since then.
        std::size_t n = bus.said.size() + bus.announced.size();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        for (const auto& e : recorder.events())
            n += e.type == QAccessible::Announcement;
#endif
        return n;
    };
    // First waits for the speech to begin, up to two seconds, then 600 ms more, so that a second
    // utterance of the same burst would be counted and not missed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard() > 0; }, 2000));
    QTest::qWait(600);
    // The description change for Orca 43; a later Orca would say it beside the announcement.
    if (accessible::announcementsHeard()) {
        EXPECT_TRUE(bus.said.empty());
    } else {
        // ASSERT, because the lines below index the first message.
        ASSERT_EQ(bus.said.size(), 1u) << "a burst is said once";
        EXPECT_EQ(bus.said[0].path, pathOf(r)) << "by the field typed in";
        EXPECT_EQ(bus.said[0].kind, QStringLiteral("accessible-description"));
        EXPECT_EQ(bus.said[0].text, QStringLiteral("Результат: 123"));
        EXPECT_EQ(bus.said[0].signature, QStringLiteral("(so)")) << "the application it comes from";
    }
    // The announcement: Qt's own where the Qt built against has it, else by hand.
    EXPECT_EQ(heard() - bus.said.size(), 1u) << "a burst is said once";
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    EXPECT_TRUE(recorder.heardFrom(r, QAccessible::Announcement)) << "by the field typed in";
#else
    ASSERT_EQ(bus.announced.size(), 1u);
    EXPECT_EQ(bus.announced[0].path, pathOf(r)) << "by the field typed in";
    EXPECT_EQ(bus.announced[0].text, QStringLiteral("Результат: 123"));
#endif

    // Focus elsewhere: the description changes, nothing is said.
    const std::size_t before = heard();
    result->setFocus();
    show("7");
    QTest::qWait(600);
    EXPECT_EQ(heard(), before);
}

// The control with the focus speaks for the application. Two description signals are expected, the
// text and then an empty one; they are checked straight after the call, so they must have been
// sent before announce() returns.
TEST_F(AccessibleTest, AnAnnouncementIsSaidByTheFocusAndLeavesItsDescriptionAsItWas) {
    AccessibilityRecorder recorder;
    BusListener bus;
    auto* button = new TButton(client);
    button->setCaption(QStringLiteral("Сочетания"));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    button->setFocus();
    const QString text = QStringLiteral("Страница Сочетания. Сочетания.");
    accessible::announce(text);
    ASSERT_EQ(bus.said.size(), 2u);
    EXPECT_EQ(bus.said[0].path, pathOf(button));
    EXPECT_EQ(bus.said[0].text, text);
    EXPECT_EQ(bus.said[1].text, QString()) << "a screen reader keeps no stale description";
    // The announcement of a later screen reader: Qt's own where the Qt built against has it.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    EXPECT_TRUE(bus.announced.empty());
    // Other events, such as those for the focus, may be recorded around it, so the announcement is
    // searched for by type and not taken from the end of the list.
    const auto announcement =
        std::find_if(recorder.events().begin(), recorder.events().end(),
                     [](const auto& heard) { return heard.type == QAccessible::Announcement; });
    ASSERT_NE(announcement, recorder.events().end());
    EXPECT_EQ(announcement->object, button);
    EXPECT_EQ(announcement->inserted, text);
#else
    ASSERT_EQ(bus.announced.size(), 1u);
    EXPECT_EQ(bus.announced[0].text, text);
#endif
}

// The announcement as sent by hand, where Qt has none: AT-SPI's, polite, from the object.
TEST_F(AccessibleTest, AnAnnouncementByHandIsAtSpisOwn) {
    BusListener bus;
    // Needs neither focus nor a shown form, since the sender is handed over directly. Calling the
    // function itself tests this path whichever Qt version the program is built with.
    auto* button = new TButton(client);
    atspi::sendAnnouncement(button, QStringLiteral("Результат равен 5"));
    ASSERT_EQ(bus.announced.size(), 1u);
    EXPECT_EQ(bus.announced[0].path, pathOf(button));
    EXPECT_EQ(bus.announced[0].kind, QString());
    EXPECT_EQ(bus.announced[0].detail, 1) << "polite";
    EXPECT_EQ(bus.announced[0].text, QStringLiteral("Результат равен 5"));
    EXPECT_EQ(bus.announced[0].signature, QStringLiteral("(so)"));
    EXPECT_TRUE(bus.said.empty());
}

// A fraction is drawn by several labels but should be read as one thing. The parts leave the tree,
// and the whole answers for the area they cover together.
TEST_F(AccessibleTest, PiecesOfOneThingLeaveItToTheWhole) {
    auto* numerator = new TLabel(client);
    numerator->setCaption(QStringLiteral("k!"));
    auto* bar = new TLabel(client);
    bar->setCaption(QStringLiteral("_______"));
    auto* whole = new TLabel(client);
    whole->setCaption(QStringLiteral("="));
    whole->setAccessibleName(QStringLiteral("Формула ка факториал"));
    numerator->setGeometry(36, 340, 33, 13);
    bar->setGeometry(32, 342, 42, 13);
    whole->setGeometry(78, 344, 9, 20);
    accessible::readByTheWhole(*whole, {numerator, bar});
    EXPECT_EQ(tree(form), (std::vector<QObject*>{whole}));
    EXPECT_EQ(accessible(whole)->text(QAccessible::Name), QStringLiteral("Формула ка факториал"));
    // The pointer over the drawn formula finds the whole, as long as the parts show.
    form.show();
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    // The union of the three boxes: left edge 32 from the bar, top 340 from the numerator, right
    // 78 + 9 = 87 and bottom 344 + 20 = 364 from the whole. That makes 55 by 24 pixels.
    const QRect drawn = QRect(32, 340, 87 - 32, 364 - 340).translated(origin);
    EXPECT_EQ(accessible(whole)->rect(), drawn);
    // The point (50, 345) lies on the numerator and the bar but left of the whole's own box, which
    // starts at 78. It finds the whole only because the parts pass their area on.
    EXPECT_EQ(accessible(client)->childAt(origin.x() + 50, origin.y() + 345), accessible(whole));
    numerator->hide();
    bar->hide();
    // With both parts hidden the area shrinks back to the label's own geometry.
    EXPECT_EQ(accessible(whole)->rect(), QRect(78, 344, 9, 20).translated(origin));
}

// The label also becomes the last part of the test's name, so it must be unique and made of
// letters and digits, without blanks. The two texts are UTF-8.
struct ReadingCase {
    const char* label;
    const char* laidOut;
    const char* read;
};

// Lets GoogleTest name a failing case by its label; without it the raw bytes of the struct would
// be printed. It is found through the argument's type, so it has to stay in the namespace of
// ReadingCase.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.label; }

// The cases hold the joining rule from both sides. A hyphen right after a letter, at a line's end,
// with a small letter starting the next line, vanishes together with the break. A blank before it,
// a capital or an empty line after it, or no line after it, leaves it standing.
class ReadingOf : public ::testing::TestWithParam<ReadingCase> {};

// The reading, and each of its characters taken from the same character of the laid-out text.
TEST_P(ReadingOf, JoinsBrokenWordsAndDropsThePadding) {
    const QString laidOut = QString::fromUtf8(GetParam().laidOut);
    const accessible::Reading r = accessible::readingOf(laidOut);
    EXPECT_EQ(r.text, QString::fromUtf8(GetParam().read));
    // There is one source entry for each character and one more for the end. For "точ-\nке" the
    // reading is "точке", and its "к" at 3 comes from 5, past the hyphen and the break. ASSERT
    // keeps the loop below from indexing a list that is too short.
    ASSERT_EQ(r.source.size(), std::size_t(r.text.size()) + 1);
    for (qsizetype i = 0; i < r.text.size(); ++i)
        EXPECT_EQ(laidOut[r.source[i]], r.text[i]) << "character " << i;
    // The end maps to the end of the laid-out text even where trailing blanks were dropped: "  ...
    // \n  " reads as 4 characters with the sources 2, 3, 4, 6 and then 9.
    EXPECT_EQ(r.source.back(), laidOut.size());
    // Sources that do not run backwards keep a selection's start before its end when its offsets
    // are translated.
    EXPECT_TRUE(std::is_sorted(r.source.begin(), r.source.end()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Accessible, ReadingOf, ::testing::Values(
    ReadingCase{"Empty",            "",                                   ""},
    ReadingCase{"PaddedHeading",    "          Волнолёт.\n\n  Представим", "Волнолёт.\n\nПредставим"},
    ReadingCase{"BrokenWord",       "тяга переклю-\nчается между",        "тяга переключается между"},
    ReadingCase{"BrokenTwice",      "точ-\nке и точ-\nке",                "точке и точке"},
    ReadingCase{"TrailingBlanks",   "  ... \n  ",                         "...\n"},
    ReadingCase{"DashIsNoHyphen",   "падение -\nеё частный",              "падение -\nеё частный"},
    ReadingCase{"CapitalFollows",   "слово-\nМосква",                     "слово-\nМосква"},
    ReadingCase{"BlankLineFollows", "слово-\n\nчасть",                    "слово-\n\nчасть"},
    ReadingCase{"HyphenLastLine",   "слово-",                             "слово-"}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// The memo reads as its reading; its caret and selection are the document's, told in the
// reading's offsets.
TEST_F(AccessibleTest, TheMemoReadsAsItsReadingWithTheDocumentsCaret) {
    auto* memo = new TMemo(client);
    memo->setGeometry(0, 0, 441, 281);
    memo->setLines({QStringLiteral("                 Волнолёт."), QStringLiteral("  тяга переклю-"),
                    QStringLiteral("чается между")});
    form.show();
    QAccessibleTextInterface* text = accessible(memo)->textInterface();
    ASSERT_NE(text, nullptr);
    // Here "чается" starts at 22 and "между" at 29. In the document both stand further on, by the
    // padding of two lines and by the hyphen and break inside the word.
    const QString read = QStringLiteral("Волнолёт.\nтяга переключается между");
    EXPECT_EQ(text->text(0, text->characterCount()), read);
    EXPECT_EQ(accessible(memo)->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible(memo)->state().multiLine);

    const QString document = memo->toPlainText();
    QTextCursor c = memo->textCursor();
    c.setPosition(int(document.indexOf(QStringLiteral("чается"))));
    memo->setTextCursor(c);
    // Checked in both directions: the widget's caret read as a reading offset here, and a reading
    // offset set as the widget's caret just below.
    EXPECT_EQ(text->cursorPosition(), read.indexOf(QStringLiteral("чается")));
    text->setCursorPosition(int(read.indexOf(QStringLiteral("между"))));
    EXPECT_EQ(memo->textCursor().position(), document.indexOf(QStringLiteral("между")));
    text->setSelection(0, 0, 8);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 8));
    // Offset 0 of the reading lands on the first letter and not at the document's start, so the
    // blanks before the word are not selected with it.
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("Волнолёт"));
    const QRect letter = text->characterRect(int(read.indexOf(QStringLiteral("между"))));
    EXPECT_FALSE(letter.isEmpty());
    // A round trip from offset to rectangle and back. The rectangle is first checked not to be
    // empty, as the centre of an empty one would prove nothing.
    EXPECT_EQ(text->offsetAtPoint(letter.center()), read.indexOf(QStringLiteral("между")));
}

// The caret keys move through the memo's reading: each key a new reading position, a line down
// from a broken word the next line of the reading, a word across the break the whole word.
TEST_F(AccessibleTest, TheMemosCaretKeysMoveThroughItsReading) {
    AccessibilityRecorder recorder;
    auto* memo = new TMemo(client);
    memo->setGeometry(0, 0, 441, 281);
    memo->setLines({QStringLiteral("                 Волнолёт."), QStringLiteral("  тяга переклю-"),
                    QStringLiteral("чается между"), QStringLiteral("точ-"), QStringLiteral("ке")});
    form.show();
    QAccessibleTextInterface* text = accessible(memo)->textInterface();
    const QString read = QStringLiteral("Волнолёт.\nтяга переключается между\nточке");
    ASSERT_EQ(text->text(0, text->characterCount()), read);
    memo->setFocus();
    // Offset of the word's first occurrence in the reading, moved by plus. The reading's lines
    // start at 0, 10 and 35, and it ends at 40.
    const auto in = [&read](const char* word, int plus = 0) {
        return int(read.indexOf(QString::fromUtf8(word))) + plus;
    };
    struct Step {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int reading;
        // A step with more than one press is checked after the last of them: seven times Right
        // from 15, the start of "переключается", gives 22, where its second half begins.
        int times = 1;
    };
    // One walk, each step starting where the last ended. Down from 23, column 13 of the second
    // line, reaches a line of 5 letters and stops at its end, 40. Up returns to 23, which works
    // only if the column is remembered across the shorter line.
    const Step steps[] = {
        {"down", Qt::Key_Down, Qt::NoModifier, in("тяга")},
        {"next word", Qt::Key_Right, Qt::ControlModifier, in("переключается")},
        {"next word across the break", Qt::Key_Right, Qt::ControlModifier, in("между")},
        {"previous word", Qt::Key_Left, Qt::ControlModifier, in("переключается")},
        // Either end of a line is the reading line's, not the laid-out line's: "чается" is
        // neither where "переклю-" ends nor where the line begins.
        {"the line's end", Qt::Key_End, Qt::NoModifier, in("между", 5)},
        {"the line's start, from its second part", Qt::Key_Home, Qt::NoModifier, in("тяга")},
        {"the line's end again", Qt::Key_End, Qt::NoModifier, in("между", 5)},
        {"two words back", Qt::Key_Left, Qt::ControlModifier, in("переключается"), 2},
        {"right to the break", Qt::Key_Right, Qt::NoModifier, in("чается"), 7},
        {"left past the hyphen", Qt::Key_Left, Qt::NoModifier, in("чается", -1)},
        {"right across the break", Qt::Key_Right, Qt::NoModifier, in("чается")},
        {"right", Qt::Key_Right, Qt::NoModifier, in("чается", 1)},
        {"down to a shorter line", Qt::Key_Down, Qt::NoModifier, int(read.size())},
        {"up, to the column it set out from", Qt::Key_Up, Qt::NoModifier, in("чается", 1)},
        {"end of text", Qt::Key_End, Qt::ControlModifier, int(read.size())},
        {"left into «точ-/ке»", Qt::Key_Left, Qt::NoModifier, in("точке", 4)},
        {"left", Qt::Key_Left, Qt::NoModifier, in("точке", 3)},
        {"left across the break", Qt::Key_Left, Qt::NoModifier, in("точке", 2)},
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; ++i)
            QTest::keyClick(memo, s.key, s.modifiers);
        EXPECT_EQ(text->cursorPosition(), s.reading) << s.label;
    }
    // Shift keeps the anchor: a word selected across the break reads whole.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    // Down from the start of the text goes to 10, and Ctrl+Right on to 15, the start of the broken
    // word. Shift+Ctrl+Right then selects 15 to 29: the whole word with its blank, and neither
    // hyphen nor line break.
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), QStringLiteral("переключается "));
}

// What a deletion or an overwrite in the memo removed is told as that text, at its place in the
// reading (the padding dropped); Qt's text control tells blanks of its length.
TEST_F(AccessibleTest, AChangeInTheMemoIsToldWithTheTextItRemoved) {
    AccessibilityRecorder recorder;
    accessible::install();  // in front of the recorder, as in front of the platform's bridge
    auto* memo = new TMemo(client);
    memo->setGeometry(0, 0, 441, 281);
    memo->setLines({QStringLiteral("  Волнолёт."), QStringLiteral("тяга")});
    form.show();
    memo->setFocus();
    ASSERT_NE(accessible(memo)->textInterface(), nullptr);
    const QString document = memo->toPlainText();
    QTextCursor c = memo->textCursor();
    c.setPosition(int(document.indexOf(QStringLiteral("лёт"))));
    memo->setTextCursor(c);
    // Gives the first removal or update recorded, or a default value if there is none, so that a
    // missing event fails the comparisons below. It looks again on each call, hence the clearing
    // before each edit.
    const auto removal = [&recorder]() -> AccessibilityRecorder::Heard {
        for (const auto& e : recorder.events())
            if (e.type == QAccessible::TextRemoved || e.type == QAccessible::TextUpdated) return e;
        return {};
    };
    // The letter travels as the event's text, since no key code is given for it. Its own insertion
    // is recorded too, so the recorder is cleared before Backspace.
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QStringLiteral("ж"), Qt::NoModifier);
    recorder.clear();
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(removal().type, QAccessible::TextRemoved);
    EXPECT_EQ(removal().removed, QStringLiteral("ж"));
    // In the document the letter stood at 7; the two blanks of padding do not count in the
    // reading.
    EXPECT_EQ(removal().position, 5) << "«Волно» before it in the reading";
    // Typed over a selection: what the selection held, and what took its place.
    c.setPosition(int(document.indexOf(QStringLiteral("лёт"))));
    // Selects from 7 to 10. The offsets taken from the saved document still hold, because
    // Backspace has removed the typed letter again.
    c.setPosition(int(document.indexOf(QStringLiteral("."))), QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    recorder.clear();
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QStringLiteral("ж"), Qt::NoModifier);
    EXPECT_EQ(removal().removed, QStringLiteral("лёт"));
    EXPECT_EQ(removal().inserted, QStringLiteral("ж"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("  Волнож.\nтяга"));
}

// A field read otherwise than it shows (a count as its number): each digit of the reading stands
// on its own digit in the field, so the caret, a selection and the characters' places agree.
TEST_F(AccessibleTest, AFieldReadAsANumberKeepsItsCaretOnTheDigits) {
    auto* field = new TEdit(client);
    field->setGeometry(0, 0, 200, 21);
    field->setText(QStringLiteral(" 5.51300000000000E+0005"));
    // Translates only a text that starts with a blank, the form the number is shown in; what it
    // returns unchanged is read exactly as shown.
    accessible::readFieldAs(*field, [](const QString& shown) {
        return shown.startsWith(u' ') ? QStringLiteral("551300") : shown;
    });
    form.show();
    QAccessibleInterface* iface = accessible(field);
    QAccessibleTextInterface* text = iface->textInterface();
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("551300"));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("551300"));
    // " 5.51300000000000E+0005": the caret before "13" in the field is before "13" in the reading.
    field->setCursorPosition(4);
    // The field holds a blank at 0, "5" at 1, the point at 2, then "5", "1" and "3" at 3, 4 and 5.
    // Reading offsets 0 to 3 therefore stand on 1, 3, 4 and 5.
    EXPECT_EQ(text->cursorPosition(), 2);
    text->setCursorPosition(3);
    EXPECT_EQ(field->cursorPosition(), 5);
    text->setSelection(0, 0, 2);
    // Reading 0 to 2 becomes 1 to 4 in the field. The point between the two digits falls inside,
    // though the reading does not have it.
    EXPECT_EQ(field->selectedText(), QStringLiteral("5.5"));
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 2));
    const QRect three = text->characterRect(3);
    EXPECT_FALSE(three.isEmpty());
    EXPECT_EQ(text->offsetAtPoint(three.center()), 3);
    // Neighbouring digits must not overlap, or the pointer could find the wrong one.
    EXPECT_LT(text->characterRect(2).right(), three.left());
    // Typed over, the field reads as it shows, its caret where it is.
    field->setText(QStringLiteral("большое число, однако!"));
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("большое число, однако!"));
    // The start, the first letters of the second and third words, and the end at 22. The mapping
    // used for the number must be gone, or these would not come back as they were set.
    for (const int at : {0, 8, 15, 22}) {
        field->setCursorPosition(at);
        EXPECT_EQ(text->cursorPosition(), at);
    }
}

// Tab selects a field's text after the focus is told, so that a screen reader says it once, with
// the field; the user still finds it selected.
TEST_F(AccessibleTest, TabSelectsAFieldsTextAfterItsFocusIsTold) {
    auto* first = new TEdit(client);
    auto* second = new TEdit(client);
    second->setGeometry(0, 30, 50, 21);
    second->setText(QStringLiteral("1000"));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    // Made after the first field has the focus, so that what it records starts with the Tab key.
    AccessibilityRecorder recorder;
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), second);
    // Runs the event loop briefly, so that a selection put off until after the focus event is made
    // before it is checked.
    QTest::qWait(10);
    EXPECT_EQ(second->selectedText(), QStringLiteral("1000"));
    // Narrowed to the second field, as the first one also tells of its focus and selection when it
    // is left.
    std::vector<QAccessible::Event> told;
    for (const auto& e : recorder.events())
        if (e.object == second) told.push_back(e.type);
    const auto focus = std::find(told.begin(), told.end(), QAccessible::Focus);
    const auto selected = std::find(told.begin(), told.end(), QAccessible::TextSelectionChanged);
    ASSERT_NE(focus, told.end());
    // Both events must be present before their order means anything: a missing selection would be
    // the end iterator, which lies after the focus and would let the comparison below pass.
    ASSERT_NE(selected, told.end());
    EXPECT_LT(focus, selected);
}

TEST(ErrorBox, IsAnAlertThatSaysTheError) {
    QAccessible::Role role = QAccessible::NoRole;
    QString said;
    bool focusable = false;
    std::vector<QAccessible::Role> focused;
    // Queued before the box is opened, because ShowException() returns only when the box is
    // closed; the function runs inside the box's own event loop. It can write to the locals by
    // reference, as this test is still waiting in the call below.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QAccessibleInterface* f = accessible(box);
        role = f->role();
        for (int i = 0; i < f->childCount(); ++i)
            if (f->child(i)->role() == QAccessible::StaticText) {
                said += f->child(i)->text(QAccessible::Name);
                focusable = focusable || f->child(i)->state().focusable;
            }
        // The error may be carried by a label or by the box's description, so both are gathered
        // and searched as one text.
        said += f->text(QAccessible::Description);
        // Only the button has the focus, not the row that holds it.
        box->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        // Goes through the whole tree under the box with a stack, not just its direct children,
        // since the button sits inside a row that could wrongly report the focus as well.
        std::vector<QAccessibleInterface*> open{f};
        while (!open.empty()) {
            QAccessibleInterface* at = open.back();
            open.pop_back();
            if (at->state().focused) focused.push_back(at->role());
            for (int i = 0; i < at->childCount(); ++i)
                open.push_back(at->child(i));
        }
        // Ends the modal loop and lets ShowException() return. Whatever is to be known about the
        // box has to be read before this.
        box->close();
    });
    TApplication::ShowException(EOverflow());
    EXPECT_EQ(role, QAccessible::AlertMessage);
    EXPECT_TRUE(said.contains(QStringLiteral("Floating point overflow."))) << said.toStdString();
    // Orca 51 passes over a focusable label when it reads an alert.
    EXPECT_FALSE(focusable);
    // Exactly one element reports the focus, and it is a button; a focused container would add a
    // second role to the list.
    EXPECT_EQ(focused, std::vector<QAccessible::Role>{QAccessible::Button});
}

}  // namespace
