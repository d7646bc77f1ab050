// The whole window against its reviewed pictures, at the scale the test runs at (QT_SCALE_FACTOR):
// a page shown with the calculator, the credit shown, and the error box. What the pages cannot
// tell shows here: the controls, the artwork, the portrait, the box's icon.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include "../support/picture.h"
#include "fixture.h"

namespace {

const std::string kRedraw =
    "If the change is meant, draw the window's pictures again with scripts/reference-window.sh, "
    "then look at every picture that changed, enlarged, before committing them.";

// The window's controls are Qt's own, drawn by its style in the fonts of the Debian release: the
// pictures are kept for each Qt release they were reviewed on.
QString reference(const char* name) {
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    return QStringLiteral(XELT_WINDOW_REFERENCES "/qt%1/%2x/%3.png")
        .arg(QString::fromLatin1(qVersion()).section(u'.', 0, 1))
        .arg(scale)
        .arg(QString::fromLatin1(name));
}

// Held against its reference; scripts/reference-window.sh draws them instead (XELT_DRAW_PICTURES).
testing::AssertionResult looksAsReviewed(const QImage& actual, const char* name) {
    const QString path = reference(name);
    if (qEnvironmentVariableIsSet("XELT_DRAW_PICTURES")) {
        if (QDir().mkpath(QFileInfo(path).path()) && actual.save(path))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "cannot write " << path.toStdString();
    }
    return support::matchesReferencePicture(actual, path, kRedraw);
}

class WindowPicture : public WindowTest {
  protected:
    void SetUp() override {
        // The offscreen platform's default: Fusion in its own palette, with the style's own icons
        // rather than those of whatever icon theme the machine has, and the error box's text in
        // the face the project's font packages bring, rather than whatever fontconfig makes of
        // "Sans Serif" on the machine.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        QIcon::setThemeName(QString());
        WindowTest::SetUp();
        if (!QFileInfo::exists(QFileInfo(reference("page")).path()) &&
            !qEnvironmentVariableIsSet("XELT_DRAW_PICTURES"))
            GTEST_SKIP() << "no reviewed pictures for Qt " << qVersion() << " at this scale in "
                         << QFileInfo(reference("page")).path().toStdString() << "; " << kRedraw;
        showWindow();
    }
    QImage window() {
        QApplication::processEvents();
        return form->grab().toImage();
    }
};

TEST_F(WindowPicture, APageShown) {
    click(form->Button3);
    form->Edit1->setText(QStringLiteral("12"));
    form->Edit2->setText(QStringLiteral("5"));
    tick(442);  // the reveal to its end
    EXPECT_TRUE(looksAsReviewed(window(), "page"));
}

TEST_F(WindowPicture, TheCreditShown) {
    date = "01.01.2010";
    tick();
    QTest::mouseMove(form->windowHandle(), QPoint(100, 70));
    QTest::mouseMove(form->windowHandle(), QPoint(10, 300));
    ASSERT_EQ(form->Button4->Tag, banner::kCreditShown);
    EXPECT_TRUE(looksAsReviewed(window(), "credit"));
}

// The box the program shows, taken as it opens and then closed.
TEST_F(WindowPicture, TheErrorBox) {
    TApplication::setErrorReporter({});
    QImage box;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            box = modal->grab().toImage();
            modal->close();
        }
    });
    click(form->Button3);
    form->Edit1->setText(QStringLiteral("1021"));
    form->Edit2->setText(QStringLiteral("510"));
    ASSERT_FALSE(box.isNull()) << "no box";
    EXPECT_TRUE(looksAsReviewed(box, "error"));
}

}  // namespace
