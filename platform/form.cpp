#include "platform/form.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/accessible.h"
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
    accessible::install();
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

void TForm::placeWindow(const QRect& outer, const QSize& frameless) {
    outer_ = outer;
    resize(frameless);
    move(outer.topLeft());
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    const QEvent::Type type = event->type();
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
