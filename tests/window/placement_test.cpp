// Where the window opens on the screen that the offscreen platform is given: its designed place
// wherever it fits the screen's free area, else whole on that area, scrolling what it cannot show.
// The expected outer rectangle comes with each case, from the test's list.
#include <qpa/qwindowsysteminterface.h>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "fixture.h"

namespace {

QRect expectedOuter() {
    const QStringList v = qEnvironmentVariable("XELT_EXPECTED_OUTER").split(QLatin1Char(','));
    if (v.size() != 4) return {};
    return QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
}

}  // namespace

TEST_F(WindowTest, OpensWholeOnTheScreen) {
    const QRect expected = expectedOuter();
    ASSERT_TRUE(expected.isValid()) << "XELT_EXPECTED_OUTER names no rectangle";
    showWindow();
    const QRect area = form->screen()->availableGeometry();
    EXPECT_EQ(form->frameGeometry(), expected)
        << "on a screen of " << area.width() << " x " << area.height() << " logical pixels";
    EXPECT_TRUE(area.contains(form->frameGeometry()));

    // What the window cannot show, it scrolls to: the page and the fields at its lower right.
    const auto* scroll = form->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QRect farthest = form->Image3->geometry() | form->Edit2->geometry();
    EXPECT_GE(scroll->horizontalScrollBar()->maximum() + scroll->viewport()->width(),
              farthest.right() + 1);
    EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(),
              farthest.bottom() + 1);
    if (expected.height() < 480) {
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    }
}

// The screen's free area shrinking while the program runs (a smaller resolution, a panel added)
// and growing again: the window stays whole on it by the rule it opened by, and takes its place
// and size back once there is room.
TEST_F(WindowTest, StaysWholeAsTheScreensAreaChanges) {
    showWindow();
    QScreen* screen = form->screen();
    const QRect geometry = screen->geometry(), area = screen->availableGeometry();
    const QRect opened = form->frameGeometry();
    // Handed to the platform in device pixels, as a platform reports them.
    const auto setArea = [&](const QRect& logical) {
        const qreal scale = screen->devicePixelRatio();
        const auto device = [scale](const QRect& r) {
            return QRect((QPointF(r.topLeft()) * scale).toPoint(),
                         (QSizeF(r.size()) * scale).toSize());
        };
        QWindowSystemInterface::handleScreenGeometryChange(screen, device(geometry),
                                                           device(logical));
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
    };
    const QRect smaller(area.topLeft() + QPoint(20, 30), area.size() / 2);
    setArea(smaller);
    ASSERT_EQ(screen->availableGeometry(), smaller);
    EXPECT_TRUE(smaller.contains(form->frameGeometry()))
        << "the window at " << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
        << form->frameGeometry().width() << " x " << form->frameGeometry().height();
    EXPECT_EQ(form->frameGeometry().size(), opened.size().boundedTo(smaller.size()));
    setArea(area);
    EXPECT_EQ(form->frameGeometry(), opened);
}
