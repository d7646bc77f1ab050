#include "platform/form.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "platform/application.h"
#include "raster/fonts.h"

class TForm::Surface : public QWidget {
  public:
    explicit Surface(TForm& form) : form_(form) { setMouseTracking(true); }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (form_.OnMouseMove) {
            const QPoint at = event->position().toPoint();
            runHandler([&] { form_.OnMouseMove(event->modifiers(), at.x(), at.y()); });
        }
    }

  private:
    TForm& form_;
};

TForm::TForm() : scroll_(new QScrollArea(this)), surface_(new Surface(*this)) {
    // The layout and its Russian texts read left to right in every locale; Qt's own windows, such
    // as a field's context menu, still take the direction of the user's language.
    setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(surface_);
    surface_->setAutoFillBackground(true);
}

QWidget* TForm::client() const { return surface_; }

void TForm::setColor(TColor color) {
    QPalette palette = surface_->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    surface_->setPalette(palette);
}

void TForm::setFace(std::string_view face, int pixels) {
    setFont(substituteFont(face, pixels, true));
}

namespace {

// The designed place where the window fits the screen's free area; where it does not (a small
// screen, or type at 300 % on an ordinary one), the nearest place that keeps it whole there, no
// larger than that area: the client then scrolls.
QRect keptOn(const QRect& area, const QRect& designed) {
    if (area.isEmpty() || area.contains(designed)) return designed;
    const QSize size = designed.size().boundedTo(area.size());
    return QRect(QPoint(std::clamp(designed.left(), area.left(), area.right() + 1 - size.width()),
                        std::clamp(designed.top(), area.top(), area.bottom() + 1 - size.height())),
                 size);
}

}  // namespace

void TForm::placeWindow(const QRect& outer, const QSize& frameless) {
    home_ = outer;
    designedFrameless_ = frameless;
    QScreen* at = QGuiApplication::screenAt(outer.topLeft());
    if (!at) at = QGuiApplication::primaryScreen();
    followScreen(at);
    outer_ = at ? keptOn(at->availableGeometry(), outer) : outer;
    resize(frameless - (outer.size() - outer_.size()));
    move(outer_.topLeft());
}

void TForm::followScreen(QScreen* screen) {
    disconnect(screenArea_);
    if (screen)
        screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this,
                              [this, screen] { keepWhole(screen); });
}

// By the rule of the start, from the designed place, or from where the user has moved the window
// since it was last placed: it takes its designed size again once the area has room for it.
void TForm::keepWhole(const QScreen* screen) {
    if (pos() != outer_.topLeft()) home_.moveTopLeft(pos());
    outer_ = keptOn(screen->availableGeometry(), home_);
    const QSize frame =
        framed_ ? frameGeometry().size() - size() : home_.size() - designedFrameless_;
    resize(outer_.size() - frame);
    move(outer_.topLeft());
}

bool TForm::Exposed() const {
    const QWindow* window = windowHandle();
    return isVisible() && !isMinimized() && window && window->isExposed();
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // The platform has set the window's exposure by now; the paint that follows sees what this
    // call changes.
    if (event->type() == QEvent::Expose && OnExposedChange) OnExposedChange();
    return QWidget::eventFilter(watched, event);
}

bool TForm::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Sent once the native window exists and before it is mapped: its first exposure is heard.
    if (type == QEvent::Show && !watchingExposure_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        watchingExposure_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm::followScreen);
    }
    const bool handled = QWidget::event(event);
    if ((type == QEvent::Hide || type == QEvent::WindowStateChange) && OnExposedChange)
        OnExposedChange();
    if (!framed_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
        const QSize frame = frameGeometry().size() - size();
        if (!frame.isNull()) {
            framed_ = true;
            resize(outer_.size() - frame);
            move(outer_.topLeft());
        }
    }
    return handled;
}

void TForm::fitScrollRange() {
    QRect covered;
    for (const QWidget* child : surface_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        covered |= child->geometry();
    surface_->setMinimumSize(covered.right() + 1, covered.bottom() + 1);
}
