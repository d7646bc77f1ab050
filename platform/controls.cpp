#include "platform/controls.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/application.h"
#include "raster/fonts.h"

namespace {

// How far a text is narrowed to fit where it is shown, in percent of its face's width.
constexpr int kNarrowest = 70;

}  // namespace

template <class Widget>
void TControlOf<Widget>::setFace(std::string_view face, int pixels, TColor color) {
    face_ = std::string(face);
    pixels_ = pixels;
    fontColor_ = color;
    QPalette palette = this->palette();
    if (color != clWindowText) {
        const QColor q = toQColor(color);
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(role, q);
    }
    this->setPalette(palette);
    this->setFont(substituteFont(face, pixels, true));
}

template class TControlOf<QWidget>;
template class TControlOf<QPushButton>;
template class TControlOf<QLineEdit>;
template class TControlOf<QPlainTextEdit>;

// ---- CanvasPicture

void CanvasPicture::set(TBitmap bitmap) {
    canvas_.reset();
    bitmap_ = std::move(bitmap);
}

TCanvas& CanvasPicture::canvas(QObject* owner, bool antialiasText, Repaint repaint) {
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(bitmap_, antialiasText);
        repaint_ = std::move(repaint);
        canvas_->setOnChange([this, owner] {
            // Either way the work is dropped once the control is gone.
            const auto flush = [this] {
                if (canvas_) repaint_(canvas_->takeDirty());
            };
            if (!deferToHandlerEnd(owner, flush))
                QMetaObject::invokeMethod(owner, flush, Qt::QueuedConnection);
        });
    }
    return *canvas_;
}

void CanvasPicture::forgetChanges() {
    if (canvas_) canvas_->takeDirty();
}

// ---- TLabel

TLabel::TLabel(QWidget* parent) : TControlOf(parent) {}

void TLabel::setCaption(const QString& caption) {
    caption_ = caption;
    setAccessibleName(caption.trimmed());
    autoSize();
    update();
}

void TLabel::setColor(TColor color) {
    color_ = color;
    update();
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) autoSize();
    QWidget::changeEvent(event);
}

void TLabel::autoSize() {
    // An empty caption keeps the size it was given.
    if (caption_.isEmpty()) return;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(caption_), metrics.height());
}

namespace {

// The device pixels that a text sets, drawn at its base line as a label draws it, counted from the
// device pixel where the label's corner lies; origin is where the corner lies in that pixel.
class Ink {
  public:
    Ink(const QFont& font, const QString& text, Qt::LayoutDirection direction, double scale,
        QPointF origin, QSize size)
        // Room on every side for whatever the glyphs reach out to.
        : margin_(qCeil(font.pixelSize() * scale) + 2),
          image_(qCeil(size.width() * scale) + 3 * margin_,
                 qCeil(size.height() * scale) + 2 * margin_, QImage::Format_RGB32) {
        image_.setDevicePixelRatio(scale);
        image_.fill(Qt::white);
        {
            QPainter painter(&image_);
            painter.setFont(font);
            painter.setLayoutDirection(direction);
            painter.setPen(Qt::black);
            painter.translate((margin_ + origin.x()) / scale, (margin_ + origin.y()) / scale);
            painter.drawText(QPointF(0, QFontMetrics(font).ascent()), text);
        }
        for (int y = 0; y < image_.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            const auto first = std::find_if(line, line + image_.width(), isInk);
            if (first == line + image_.width()) continue;
            const auto last = std::find_if(std::make_reverse_iterator(line + image_.width()),
                                           std::make_reverse_iterator(first), isInk);
            box_ |= QRect(int(first - line), y, int(last.base() - first), 1);
        }
    }

    QRect box() const { return box_.translated(-margin_, -margin_); }

    // Whether any of it, moved by shift, falls into the region.
    bool meets(const QRegion& region, QPoint shift) const {
        for (const QRect& r : region) {
            const QRect part = r.translated(QPoint(margin_, margin_) - shift) & box_;
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    if (inked(x, y)) return true;
        }
        return false;
    }

  private:
    static bool isInk(QRgb pixel) { return pixel != 0xFFFFFFFFu; }
    bool inked(int x, int y) const { return isInk(image_.pixel(x, y)); }

    int margin_;
    QImage image_;
    QRect box_;
};

}  // namespace

QRegion TLabel::coveredBySiblings(double scale, QPointF origin) const {
    QRegion covered;
    if (!parentWidget()) return covered;
    const QObjectList& siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        const auto* over = qobject_cast<const QWidget*>(siblings[i]);
        if (!over || !over->isVisibleTo(parentWidget())) continue;
        const QRect r = over->geometry().translated(-pos());
        if (!r.intersects(rect())) continue;
        const int left = qFloor(origin.x() + r.left() * scale),
                  top = qFloor(origin.y() + r.top() * scale);
        covered += QRect(left, top, qCeil(origin.x() + (r.right() + 1) * scale) - left,
                         qCeil(origin.y() + (r.bottom() + 1) * scale) - top);
    }
    return covered;
}

// The ink moves first into the blank before and above or below the text (its bearing, the face's
// leading and descent), by whole device pixels, so that it keeps its shapes; only a text still
// wider is narrowed, as little as fits. The device pixels counted as the label's are those wholly
// inside it, less those of the controls over it: at a fractional scale Qt may leave out a pixel
// that the label covers only in part, and "k" of the power would lose the tip of its arm under the
// exponent's label.
bool TLabel::fitCaption(double scale, QPointF origin) {
    const QRegion covered = coveredBySiblings(scale, origin);
    if (fit_.caption == caption_ && fit_.face == font() && fit_.size == size() &&
        fit_.scale == scale && fit_.origin == origin && fit_.covered == covered)
        return false;
    fit_ = {caption_, font(), size(), origin, scale, covered, font(), {}};
    const QPoint first(origin.x() > 0 ? 1 : 0, origin.y() > 0 ? 1 : 0);
    const QPoint end(qFloor(origin.x() + width() * scale), qFloor(origin.y() + height() * scale));
    const int own = font().stretch() == QFont::AnyStretch ? QFont::Unstretched : font().stretch();
    std::optional<Fit> fallback;
    for (int stretch = own; stretch >= kNarrowest; --stretch) {
        QFont face = font();
        face.setStretch(stretch);
        const Ink ink(face, caption_, layoutDirection(), scale, origin, size());
        const QRect box = ink.box();
        if (box.isEmpty()) return true;
        const int over = box.right() + 1 - end.x();
        const int dx = std::clamp(over, 0, std::max(0, box.left() - first.x()));
        if (over > dx) continue;
        // As far up as the top allows, as far down as the bottom does; up first where both fit.
        const int highest = first.y() - box.top(), lowest = end.y() - 1 - box.bottom();
        const int dy = std::max(highest, std::min(0, lowest));
        fit_.font = face;
        fit_.offset = QPointF(-dx, dy) / scale;
        if (!fallback) fallback = fit_;
        for (int d = 0; d <= lowest - highest; ++d)
            for (const int y : {dy - d, dy + d})
                if (y >= highest && y <= lowest && !ink.meets(covered, QPoint(-dx, y))) {
                    fit_.offset = QPointF(-dx, y) / scale;
                    return true;
                }
    }
    if (fallback) fit_ = *fallback;
    return true;
}

TCanvas& TLabel::Canvas() {
    if (surface_.bitmap().empty())
        surface_.set(TBitmap(width(), height(), color_, devicePixelRatioF()));
    return surface_.canvas(this, true, [this](const std::vector<PixelRect>&) { update(); });
}

void TLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor ground = toQColor(color_);
    painter.fillRect(rect(), ground);
    // A painter lays text out in the application's direction, not the widget's.
    painter.setLayoutDirection(layoutDirection());
    // On the form's face the text follows the palette, on a colour of its own it keeps its own.
    const TColor ink = isSystemColor(color_) ? FontColor() : colorOnFixedGround(FontColor());
    painter.setPen(legibleOn(toQColor(ink), ground));
    const QPointF device = painter.deviceTransform().map(QPointF());
    // A control shown over the label repaints only the part it covers: a caption fitted anew
    // there moves as a whole.
    if (fitCaption(painter.device()->devicePixelRatioF(),
                   device - QPointF(std::floor(device.x()), std::floor(device.y()))) &&
        !(QRegion(rect()) - event->region()).isEmpty())
        update();
    painter.setFont(fit_.font);
    painter.drawText(fit_.offset + QPointF(0, QFontMetrics(font()).ascent()), caption_);
    if (!surface_.bitmap().empty()) painter.drawImage(0, 0, surface_.bitmap().image());
}

// ---- TButton, TEdit, TMemo

TButton::TButton(QWidget* parent) : TControlOf(parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) runHandler(OnClick);
    });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

namespace {

// A field's own menu, Qt's texts in the user's language, laid out in that language's direction:
// Qt would give it the field's, which is left to right in every language.
void popUp(QMenu* menu, const QContextMenuEvent& event) {
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(QGuiApplication::layoutDirection());
    menu->popup(event.globalPos());
}

}  // namespace

TEdit::TEdit(QWidget* parent) : TControlOf(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (fit_) fitText();
        if (OnChange) runHandler(OnChange);
    });
}

void TEdit::setCaption(const QString& caption) {
    setText(caption);
    setCursorPosition(0);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    popUp(createStandardContextMenu(), *event);
}

// Tab into a field selects its text, as in every Qt field; but Qt selects it before it tells a
// screen reader of the focus, which then says the selected text before the field, and again
// with it. Selected just after the focus is told, the text is said once, with the field.
void TEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (!QAccessible::isActive() ||
        (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
         reason != Qt::ShortcutFocusReason)) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent unselecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&unselecting);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

void TEdit::setFitText(bool on) {
    fit_ = on;
    setTextMargins(0, 0, 0, 0);
    fitText();
}

QRect TEdit::textArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inside = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                             .marginsRemoved(textMargins());
    // Within that QLineEdit keeps a margin of its own on either side, which no call tells.
    constexpr int kLineEditMargin = 2;
    return inside.adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

void TEdit::fitText() {
    QFont face = substituteFont(FaceName(), FacePixels(), true);
    const int room = textArea().width();
    const int wanted = QFontMetrics(face).horizontalAdvance(text());
    if (wanted > room && room > 0)
        face.setStretch(std::max(kNarrowest, face.stretch() * room / wanted));
    setFont(face);
}

TMemo::TMemo(QWidget* parent) : TControlOf(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on, so the keyboard alone can leave the memo.
    setTabChangesFocus(true);
}

void TMemo::setLines(const QStringList& lines) { setPlainText(lines.join(QLatin1Char('\n'))); }

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
    popUp(createStandardContextMenu(event->pos()), *event);
}

QStringList TMemo::Lines() const { return toPlainText().split(QLatin1Char('\n')); }

// ---- TImage

TImage::TImage(QWidget* parent) : TControlOf(parent) {}

void TImage::setStretch(bool on) {
    stretch_ = on;
    fitOpaque();
    update();
}

void TImage::setPicture(TBitmap picture) {
    picture_.set(std::move(picture));
    fitOpaque();
    update();
}

// A stretched picture paints every device pixel of the control at a whole scale, in a layout with
// no transparency, so Qt need not paint what lies beneath first: a flying tick then repaints one
// control, not two. At a fractional scale the control's edges take part of a device pixel, which
// shows what lies beneath. Gives back whether that changed.
bool TImage::fitOpaque() {
    const double scale = devicePixelRatioF();
    const bool opaque = stretch_ && hasPicture() && scale == std::floor(scale);
    if (opaque == testAttribute(Qt::WA_OpaquePaintEvent)) return false;
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    return true;
}

void TImage::loadPicture(const QString& path) {
    if (devicePixelRatioF() > 1) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString large = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        // QImage reads the device pixel ratio from the name.
        if (QFile::exists(large)) {
            setPicture(TBitmap(QImage(large)));
            return;
        }
    }
    setPicture(TBitmap(QImage(path)));
}

TCanvas& TImage::Canvas() {
    if (picture_.bitmap().empty()) {
        picture_.set(TBitmap(width(), height(), clWhite, devicePixelRatioF()));
        fitOpaque();
        update();
    }
    // A hidden picture forgets its changes: showing it repaints it whole anyway.
    return picture_.canvas(this, false, [this](const std::vector<PixelRect>& changed) {
        if (!isVisible()) return;
        // Painted now, at the end of the handler that drew: an update() would post an event,
        // which wakes the event loop once more and costs a tick three more system calls.
        QRegion region;
        for (const PixelRect& r : changed)
            region += toControl(r);
        repaint(region);
    });
}

void TImage::showEvent(QShowEvent*) { picture_.forgetChanges(); }

QRect TImage::toControl(const PixelRect& r) const {
    if (!stretch_) {
        const QRect logical(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
        // At a fractional scale Qt rounds a repainted rectangle's device edges, which may leave out
        // a block's last device column: one logical pixel more on every side covers it.
        const double scale = devicePixelRatioF();
        return scale == std::floor(scale) ? logical : logical.adjusted(-1, -1, 1, 1);
    }
    // Smooth scaling spreads a pixel into its neighbours: round outwards and add a margin.
    const double sx = double(width()) / Picture().Width(),
                 sy = double(height()) / Picture().Height();
    const int left = int(std::floor(r.left * sx)) - 1, top = int(std::floor(r.top * sy)) - 1;
    const int right = int(std::ceil((r.right + 1) * sx)) + 1;
    const int bottom = int(std::ceil((r.bottom + 1) * sy)) + 1;
    return QRect(left, top, right - left, bottom - top);
}

void TImage::paintEvent(QPaintEvent* event) {
    // On a screen of another scale: what lies beneath may have been left out this once.
    if (fitOpaque() && !testAttribute(Qt::WA_OpaquePaintEvent)) update();
    const TBitmap& picture = picture_.bitmap();
    if (picture.empty()) return;
    QPainter painter(this);
    if (stretch_) {
        paintStretched(painter, event->rect());
    } else {
        // One to one at the screen's scale; a picture drawn for another scale is resampled.
        if (picture.scale() != devicePixelRatioF())
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(0, 0, picture.image());
    }
}

void TImage::paintStretched(QPainter& painter, const QRect& area) {
    // Only the part of the picture that the area shows, with the neighbours the filter reads, is
    // scaled, where it lies under the transform that scales the whole picture: the same samples at
    // the same places as scaling it all, for the cost of the part.
    const TBitmap& picture = picture_.bitmap();
    const double sx = double(width()) / picture.Width(), sy = double(height()) / picture.Height();
    const QRect part =
        QRect(QPoint(int(std::floor(area.left() / sx)) - 2, int(std::floor(area.top() / sy)) - 2),
              QPoint(int(std::ceil((area.right() + 1) / sx)) + 1,
                     int(std::ceil((area.bottom() + 1) / sy)) + 1)) &
        QRect(0, 0, picture.Width(), picture.Height());
    if (part.isEmpty()) return;
    const int left = picture.deviceStart(part.left()), top = picture.deviceStart(part.top());
    // A view of the part's pixels where they lie.
    QImage view(reinterpret_cast<const uchar*>(picture.row(top) + left),
                picture.deviceStart(part.right() + 1) - left,
                picture.deviceStart(part.bottom() + 1) - top, qsizetype(picture.stride()) * 4,
                QImage::Format_RGB32);
    view.setDevicePixelRatio(picture.scale());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(sx, sy);
    painter.drawImage(QPoint(part.left(), part.top()), view);
}

// ---- TPaintBox

TPaintBox::TPaintBox(QWidget* parent) : TControlOf(parent) {}
