#include <QAccessible>
#include <QRegularExpression>

#include "fixture.h"

namespace {
QString spokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}
}  // namespace

TEST_F(WindowTest, EveryControlSaysWhatItIsInRussian) {
    click(form->Button3);
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    QWidget* controls[] = {form->Label1,  form->Button1, form->Button2, form->Button3,
                           form->Button4, form->Edit1,   form->Edit2,   form->Edit3,
                           form->Image3,  form->Label2,  form->Label3,  form->Label7,
                           form->Label9,  form->Memo1,   form->Image9,  form->Image6};
    for (QWidget* w : controls) {
        const QString name = spokenName(w);
        EXPECT_TRUE(name.contains(cyrillic))
            << w->metaObject()->className() << ": " << name.toStdString();
    }
    EXPECT_EQ(spokenName(form->Button2), QStringLiteral("Размещения с повторениями"));
    EXPECT_TRUE(spokenName(form->Edit1).startsWith(QStringLiteral("k")));
    EXPECT_TRUE(spokenName(form->Edit2).startsWith(QStringLiteral("r")));
    EXPECT_EQ(spokenName(form->Image3), QStringLiteral("Страница: сочетания"));
    click(form->Button2);
    EXPECT_EQ(spokenName(form->Image3), QStringLiteral("Страница: размещения с повторениями"));
}

TEST_F(WindowTest, TabReachesEveryButtonAndFieldInLayoutOrder) {
    showWindow();
    click(form->Button1);
    form->Button1->setFocus();
    QWidget* expected[] = {form->Button2, form->Button3, form->Button4, form->Edit1,
                           form->Edit2,   form->Edit3,   form->Button1};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
}
