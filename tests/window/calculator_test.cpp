/*
 * Puts values into the calculator's fields on the real form and checks that the result field
 * follows at once, for three of the topics, for an overflow and with no topic chosen.
 */
#include "fixture.h"

TEST_F(WindowTest, TypingRecalculatesAtOnce) {
    click(form->Button3);
    form->Edit1->setText(QStringLiteral("90"));
    form->Edit2->setText(QStringLiteral("5"));
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral(" 4.39492680000000E+0007"));
    QTest::keyClick(form->Edit2, Qt::Key_Backspace);
    EXPECT_EQ(form->Edit3->Text(), QString()) << "an empty field gives an empty result";
}

TEST_F(WindowTest, TopicClickRecalculatesForItsFormula) {
    click(form->Button1);
    form->Edit1->setText(QStringLiteral("5"));
    form->Edit2->setText(QStringLiteral("2"));
    // For k = 5 and r = 2: 5 * 4 = 20, then 5 * 5 = 25, then 5! / (2! * 3!) = 10, which this last
    // topic writes in exponent form.
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral("20"));
    click(form->Button2);
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral("25"));
    click(form->Button3);
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral(" 1.00000000000000E+0001"));
}

TEST_F(WindowTest, OverflowShowsTheErrorBoxOnceAndTheProgramGoesOn) {
    click(form->Button3);
    form->Edit1->setText(QStringLiteral("1021"));
    EXPECT_TRUE(errors.empty());
    form->Edit2->setText(QStringLiteral("510"));
    // The box comes only with the second value; with k back at 1020 the list must not grow.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QStringLiteral("Floating point overflow."));
    EXPECT_EQ(form->Edit3->Text(), QString());
    form->Edit1->setText(QStringLiteral("1020"));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral(" 2.80626776829963E+0305"));
}

TEST_F(WindowTest, NoTopicNoResult) {
    form->Edit1->setText(QStringLiteral("7"));
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral("1"));
}
