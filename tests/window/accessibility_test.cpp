#include <QAccessible>
#include <QDBusMessage>
#include <QDBusVariant>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../support/accessibility.h"
#include "../support/page_references.h"
#include "../support/picture.h"
#include "accessibility/atspi.h"
#include "fixture.h"
#include "pages/pages.h"

namespace {

// Qt keeps the returned interface in its own cache, so callers must not delete it. spokenName
// needs an object that has one.
QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
QString spokenName(QObject* o) { return accessible(o)->text(QAccessible::Name); }

using Row = std::pair<QAccessible::Role, QString>;

// What a screen reader finds in the window, in the order of the tree.
std::vector<Row> tree(TForm1& form) {
    std::vector<Row> out;
    // Lists the direct children of the client surface only; anything nested deeper would not show
    // up in the rows.
    QAccessibleInterface* surface = accessible(form.client());
    for (int i = 0; i < surface->childCount(); ++i)
        out.emplace_back(surface->child(i)->role(), surface->child(i)->text(QAccessible::Name));
    return out;
}

std::string dump(const std::vector<Row>& rows) {
    std::string out;
    for (const auto& [role, name] : rows)
        out += std::to_string(role) + " " + name.toStdString() + "\n";
    return out;
}

// The reviewed text of a page, as a screen reader is to get it.
testing::AssertionResult readsAsReviewed(const QString& text, int topic) {
    return support::matchesReferenceText(
        text, support::pageReference(QStringLiteral("1x/page%1.txt").arg(topic)),
        support::kRedrawReferences);
}

QString displayText(TForm1& form) {
    QAccessibleTextInterface* text = accessible(form.Image3)->textInterface();
    // An object without a text interface reads as an empty string, so the caller compares an empty
    // text instead of crashing.
    return text ? text->text(0, text->characterCount()) : QString();
}

using QAccessible::Button, QAccessible::EditableText, QAccessible::Graphic, QAccessible::StaticText;

const Row kTitle{StaticText, QStringLiteral("Размещения. Сочетания.")};
const Row kAdvert{Graphic, QStringLiteral("Реклама сайта www.xelt.example.org")};
const std::vector<Row> kButtons{{Button, QStringLiteral("Размещения")},
                                {Button, QStringLiteral("Размещения с повторениями")},
                                {Button, QStringLiteral("Сочетания")},
                                {Button, QStringLiteral("Сочетания с повторениями")}};
const std::vector<Row> kFields{{EditableText, QStringLiteral("ка, число элементов множества")},
                               {EditableText, QStringLiteral("эр, число выбираемых элементов")},
                               {EditableText, QStringLiteral("Результат")}};

std::vector<Row> join(std::initializer_list<std::vector<Row>> parts) {
    std::vector<Row> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

// Labels and pictures say what they are; what the screen does not show, the tree does not hold.
TEST_F(WindowTest, TheTreeHoldsWhatTheScreenShows) {
    const std::vector<Row> atStart =
        join({{kTitle, {Graphic, QStringLiteral("Небо с летящим самолётом")}, kAdvert},
              kButtons,
              {{EditableText, QStringLiteral("Статья Волнолёт")}}});
    EXPECT_EQ(tree(*form), atStart) << dump(tree(*form));

    const std::vector<Row> panel{{StaticText, QStringLiteral("ка равно")},
                                 {StaticText, QStringLiteral("эр равно")},
                                 {StaticText, QStringLiteral("результат")}};
    click(form->Button3);
    const std::vector<Row> fraction =
        join({{kTitle, {EditableText, QStringLiteral("Страница Сочетания")}},
              panel,
              {{StaticText, QStringLiteral("Формула ка факториал, делённое на эр факториал, "
                                           "умноженное на ка минус эр факториал")},
               kAdvert},
              kButtons,
              kFields});
    EXPECT_EQ(tree(*form), fraction) << dump(tree(*form));

    click(form->Button2);
    const std::vector<Row> power =
        join({{kTitle, {EditableText, QStringLiteral("Страница Размещения с повторениями")}},
              panel,
              {{StaticText, QStringLiteral("Формула ка в степени эр")}, kAdvert},
              kButtons,
              kFields});
    EXPECT_EQ(tree(*form), power) << dump(tree(*form));
}

// The pointer over any drawn piece of the formula finds the formula, and the caption under the
// result finds itself.
TEST_F(WindowTest, ThePointerOverTheFormulaFindsTheFormula) {
    showWindow();
    for (TButton* topic : {form->Button1, form->Button2, form->Button3}) {
        click(topic);
        QAccessibleInterface* surface = accessible(form->client());
        for (QWidget* piece :
             std::initializer_list<QWidget*>{form->Label4, form->Label5, form->Label6, form->Label9,
                                             form->Label10, form->Label8}) {
            if (!piece->isVisible()) continue;
            const QPoint at = piece->mapToGlobal(piece->rect().center());
            QAccessibleInterface* found = surface->childAt(at.x(), at.y());
            ASSERT_NE(found, nullptr) << piece->x() << "," << piece->y();
            EXPECT_EQ(found->object(), form->Label8) << piece->x() << "," << piece->y();
        }
        const QPoint caption = form->Label7->mapToGlobal(form->Label7->rect().center());
        QAccessibleInterface* found = surface->childAt(caption.x(), caption.y());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(QAccessible::Name), QStringLiteral("результат"));
    }
}

TEST_F(WindowTest, TheCreditTakesTheAdvertisementsPlaceInTheTree) {
    AccessibilityRecorder recorder;
    // The tick reads the date and arms the credit; only then does a movement over the bare form at
    // 10, 300 bring it up. The handler is called directly, so the window need not be shown.
    date = "01.01.2010";
    tick();
    form->FormMouseMove(form.get(), {}, 10, 300);
    const std::vector<Row> credit{{Graphic, QStringLiteral("Портрет программиста")},
                                  {StaticText, QStringLiteral("программист.")},
                                  {StaticText, QStringLiteral("Волнов")},
                                  {StaticText, QStringLiteral("Станислав")},
                                  {StaticText, QStringLiteral("Ильич")}};
    const std::vector<Row> expected =
        join({{kTitle, {Graphic, QStringLiteral("Небо с летящим самолётом")}},
              credit,
              kButtons,
              {{EditableText, QStringLiteral("Статья Волнолёт")}}});
    EXPECT_EQ(tree(*form), expected) << dump(tree(*form));
    EXPECT_TRUE(recorder.heardFrom(form->Label11, QAccessible::NameChanged));
}

class TopicTextTest : public WindowTest, public ::testing::WithParamInterface<int> {};

// The display reads as the page it shows from the click on, while the reveal has still to draw
// it, and after.
TEST_P(TopicTextTest, TheDisplayReadsAsThePageOfTheTopic) {
    const int topic = GetParam();
    const std::pair<TButton*, const char*> topics[] = {
        {form->Button1, "Страница Размещения"},
        {form->Button2, "Страница Размещения с повторениями"},
        {form->Button3, "Страница Сочетания"},
        {form->Button4, "Страница Сочетания с повторениями"}};
    // Topics count from 1 and the array from 0: topic 3 takes topics[2], which is Button3.
    const auto [button, name] = topics[topic - 1];
    // Topic 1 comes from Button4 and the others from Button1, so the page under test replaces a
    // different one and a stale text would fail.
    click(form->Button1 == button ? form->Button4 : form->Button1);  // some other page before
    click(button);
    EXPECT_EQ(spokenName(form->Image3), QString::fromUtf8(name));
    EXPECT_TRUE(readsAsReviewed(displayText(*form), topic));
    // 500 ticks outlast the reveal, which the banner test waits out with 441.
    tick(500);
    EXPECT_TRUE(readsAsReviewed(displayText(*form), topic)) << "after the reveal";
}

// Range leaves out its end, so 1 to 4 run, named topic1 to topic4.
INSTANTIATE_TEST_SUITE_P(Topics, TopicTextTest, ::testing::Range(1, 5),
                         [](const auto& info) { return "topic" + std::to_string(info.param); });

// A topic's choice is said where it is made, by the button that keeps the focus: the page's name
// and its first line.
TEST_F(WindowTest, ATopicChangeIsHeard) {
    AccessibilityRecorder recorder;
    std::vector<std::pair<QString, QString>> said;  // the path it comes from, and what is said
    atspi::sendThrough([&said](const QDBusMessage& m) {
        said.emplace_back(m.path(),
                          m.arguments().value(3).value<QDBusVariant>().variant().toString());
    });
    showWindow();
    form->Button3->setFocus();
    QTest::keyClick(form->Button3, Qt::Key_Space);
    atspi::sendThrough(nullptr);
    const QString button = QStringLiteral("/org/a11y/atspi/accessible/") +
                           QString::number(QAccessible::uniqueId(accessible(form->Button3)));
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(
        said[0],
        std::pair(button, QStringLiteral("Страница Сочетания. Сочетания. Результат равен 1")));
    click(form->Button3);
    EXPECT_TRUE(recorder.heardFrom(form->Image3, QAccessible::ObjectCreated));
    EXPECT_TRUE(recorder.heardFrom(form->Image3, QAccessible::NameChanged));
    recorder.clear();
    click(form->Button1);
    EXPECT_TRUE(recorder.heardFrom(form->Image3, QAccessible::NameChanged));
    QString inserted;
    for (const auto& e : recorder.events())
        if (e.object == form->Image3 && e.type == QAccessible::TextUpdated) inserted = e.inserted;
    EXPECT_TRUE(readsAsReviewed(inserted, 1)) << "the page's text replaces the last one";
}

// A count that the chosen formula changes is heard with the choice, once, after the page's name;
// one that stays, or no count at all, is not.
TEST_F(WindowTest, ATopicChangeSaysTheCountItChanges) {
    // Said by what reaches the bus by hand: a description change (which Orca 43 speaks) and, where
    // Qt has no announcement of its own to send, an announcement (Orca 46 on); each once.
    std::map<QString, std::vector<QString>> said;  // by the signal that says it
    atspi::sendThrough([&said](const QDBusMessage& m) {
        const QString text = m.arguments().value(3).value<QDBusVariant>().variant().toString();
        if (text.startsWith(QStringLiteral("Страница"))) said[m.member()].push_back(text);
    });
    showWindow();
    struct Choice {
        const char* k;
        const char* r;
        TButton* TForm1::*button;
        const char* heard;
    };
    const Choice choices[] = {
        {"1", "1", &TForm1::Button3, "Страница Сочетания. Сочетания. Результат равен 1"},
        {"1", "1", &TForm1::Button1, "Страница Размещения. Размещения."},
        {"5", "2", &TForm1::Button3, "Страница Сочетания. Сочетания. Результат равен 10"},
        {"5", "2", &TForm1::Button2,
         "Страница Размещения с повторениями. Размещения с "
         "повторениями. Результат равен 25"},
        {"5", "", &TForm1::Button1, "Страница Размещения. Размещения."},
    };
    for (const Choice& c : choices) {
        form->Edit1->setText(QString::fromUtf8(c.k));
        form->Edit2->setText(QString::fromUtf8(c.r));
        TButton* button = form.get()->*c.button;
        button->setFocus();
        said.clear();
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_FALSE(said.empty()) << c.k << " " << c.r;
        for (const auto& [signal, texts] : said)
            EXPECT_EQ(texts, std::vector{QString::fromUtf8(c.heard)})
                << signal.toStdString() << ": " << c.k << " " << c.r;
    }
    atspi::sendThrough(nullptr);
}

// Qt names a minimised window by its icon text: the window keeps its name, so that a screen reader
// hears it come back.
TEST_F(WindowTest, AMinimisedWindowKeepsItsName) {
    showWindow();
    const QString name = spokenName(form.get());
    EXPECT_EQ(name, QStringLiteral("xelt2009 (справочник по математике для иженеров)"));
    form->showMinimized();
    ASSERT_TRUE(form->isMinimized());
    EXPECT_EQ(spokenName(form.get()), name);
}

TEST_F(WindowTest, ANewCountIsHeardFromTheFieldBeingTyped) {
    AccessibilityRecorder recorder;
    showWindow();
    click(form->Button3);
    recorder.clear();
    form->Edit1->setFocus();
    form->Edit1->selectAll();
    QTest::keyClicks(form->Edit1, QStringLiteral("90"));
    form->Edit2->selectAll();
    QTest::keyClicks(form->Edit2, QStringLiteral("5"));
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral(" 4.39492680000000E+0007"));
    const QString said = QStringLiteral("Результат равен 43949268");
    EXPECT_EQ(form->spokenResult(), said);
    for (QWidget* field : {form->Edit1, form->Edit2})
        EXPECT_EQ(accessible(field)->text(QAccessible::Description), said);
    // The result field reads as the number it shows, which is the count: said once, by its text.
    QAccessibleTextInterface* result = accessible(form->Edit3)->textInterface();
    EXPECT_EQ(result->text(0, result->characterCount()), QStringLiteral("43949268"));
    EXPECT_EQ(accessible(form->Edit3)->text(QAccessible::Value), QStringLiteral("43949268"));
    EXPECT_EQ(accessible(form->Edit3)->text(QAccessible::Description), QString());
    // The formula leaves the count to the field beside it, which flat review reads with it.
    EXPECT_EQ(spokenName(form->Label8),
              QStringLiteral("Формула ка факториал, делённое на эр факториал, умноженное на ка "
                             "минус эр факториал"));
    // The fields' description is said over the bus by the field typed in (the platform tests
    // hear it there); Qt's own event would carry a path where the text belongs.
    EXPECT_FALSE(recorder.heardFrom(form->Edit2, QAccessible::DescriptionChanged));
    // A count follows a count: the formula's name stays as it was, and is not told again.
    EXPECT_FALSE(recorder.heardFrom(form->Label8, QAccessible::NameChanged));
}

// The count is told from k, r and the topic: what the user types into the result field is not
// the count, and a field that gives none says why, though the result field stays empty.
TEST_F(WindowTest, TheCountIsToldFromTheCountNotFromTheResultField) {
    showWindow();
    click(form->Button1);
    form->Edit1->selectAll();
    QTest::keyClicks(form->Edit1, QStringLiteral("5"));
    form->Edit2->selectAll();
    QTest::keyClicks(form->Edit2, QStringLiteral("2"));
    form->Edit3->selectAll();
    QTest::keyClicks(form->Edit3, QStringLiteral("7"));
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral("7"));
    EXPECT_EQ(accessible(form->Edit1)->text(QAccessible::Description),
              QStringLiteral("Результат равен 20"));
    form->Edit2->selectAll();
    QTest::keyClicks(form->Edit2, QStringLiteral("9"));
    EXPECT_EQ(form->Edit3->Text(), QString());
    EXPECT_EQ(accessible(form->Edit2)->text(QAccessible::Description),
              QStringLiteral("Нет результата, эр больше ка"));
    EXPECT_EQ(accessible(form->Edit3)->text(QAccessible::Description),
              QStringLiteral("Нет результата, эр больше ка"))
        << "an empty result field says why";
    QTest::keyClick(form->Edit2, Qt::Key_Backspace);
    EXPECT_EQ(accessible(form->Edit2)->text(QAccessible::Description),
              QStringLiteral("Нет результата, поле эр пусто"));
    click(form->Button2);
    EXPECT_EQ(spokenName(form->Label8),
              QStringLiteral("Формула ка в степени эр. Нет результата, поле эр пусто"));
}

TEST_F(WindowTest, TabReachesEveryButtonAndFieldInLayoutOrder) {
    showWindow();
    click(form->Button1);
    form->Button1->setFocus();
    // Ends with Button1 to prove that the chain wraps round. No recorder exists here and Edit1
    // follows Button4 directly; in the next test, which creates one, the display comes between
    // them.
    QWidget* expected[] = {form->Button2, form->Button3, form->Button4, form->Edit1,
                           form->Edit2,   form->Edit3,   form->Button1};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
}

// A screen reader's user reaches the topics, the page between them and the calculator, reads the
// page by its lines, and types k and r, without the mouse.
TEST_F(WindowTest, WithAScreenReaderTheKeyboardReachesAndReadsThePage) {
    AccessibilityRecorder recorder;
    showWindow();
    // The first Tab is to land on Button2, so the focus is expected on Button1 once the window is
    // shown.
    QWidget* chain[] = {form->Button2, form->Button3, form->Button4};
    for (QWidget* next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), next);
    }
    // Space chooses topic 4 and leaves the focus on the button, so the following Tab goes on from
    // there to the page.
    QTest::keyClick(form->Button4, Qt::Key_Space);
    QTest::keyClick(form->Button4, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Image3);
    QTest::keyClick(form->Image3, Qt::Key_Down);
    QAccessibleTextInterface* text = accessible(form->Image3)->textInterface();
    int start = 0, end = 0;
    // Down moved the cursor from the first line to the second, index 1 in pageText(4). With
    // LineBoundary the returned line includes its line break, hence the added one.
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8(pages::pageText(4)[1].data()) + QLatin1Char('\n'));
    // The page must not swallow Tab, or the calculator could not be reached from it by keyboard.
    QTest::keyClick(form->Image3, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
}
