#include "platform/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"

namespace accessible {
namespace {

// Where the line that holds the character at `at` begins, and where it ends (at its line break).
int lineStart(const QString& text, int at) {
    return at <= 0 ? 0 : int(text.lastIndexOf(u'\n', at - 1)) + 1;
}
int lineEnd(const QString& text, int at) {
    const qsizetype end = text.indexOf(u'\n', at);
    return int(end < 0 ? text.size() : end);
}

// A picture's text and the reading position in it. While the picture has the focus, the keys of
// a read-only text move that position (by character, word, line, or to either end), and a screen
// reader speaks what the position passed.
class PictureText : public QObject, public QAccessible::ActivationObserver {
  public:
    explicit PictureText(TImage& picture) : QObject(&picture), picture_(picture) {
        picture.installEventFilter(this);
        QAccessible::installActivationObserver(this);
    }
    ~PictureText() override { QAccessible::removeActivationObserver(this); }

    const QString& text() const { return text_; }
    int caret() const { return caret_; }

    void setText(const QString& text) {
        const QString old = std::exchange(text_, text);
        caret_ = 0;
        QAccessibleTextUpdateEvent changed(&picture_, 0, old, text_);
        QAccessible::updateAccessibility(&changed);
        takeFocusWhileHeard();
    }

    void setCaret(int position) {
        caret_ = std::clamp(position, 0, int(text_.size()));
        QAccessibleTextCursorEvent moved(&picture_, caret_);
        QAccessible::updateAccessibility(&moved);
    }

    // A sighted keyboard user sees no caret on a picture, so only a screen reader's user meets the
    // picture in the tab chain.
    void accessibilityActiveChanged(bool) override { takeFocusWhileHeard(); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
            case Qt::Key_Left:
                setCaret(ctrl ? wordStart(caret_, -1) : caret_ - 1);
                return true;
            case Qt::Key_Right:
                setCaret(ctrl ? wordStart(caret_, +1) : caret_ + 1);
                return true;
            case Qt::Key_Up:
                setCaret(sameColumn(-1));
                return true;
            case Qt::Key_Down:
                setCaret(sameColumn(+1));
                return true;
            case Qt::Key_Home:
                setCaret(ctrl ? 0 : lineStart(caret_));
                return true;
            case Qt::Key_End:
                setCaret(ctrl ? int(text_.size()) : lineEnd(caret_));
                return true;
            default:
                return false;
        }
    }

  private:
    void takeFocusWhileHeard() {
        const bool reachable = !text_.isEmpty() && QAccessible::isActive();
        picture_.setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
    }

    int lineStart(int at) const { return accessible::lineStart(text_, at); }
    int lineEnd(int at) const { return accessible::lineEnd(text_, at); }
    // The same column of the line before or after, or that line's end when it is shorter.
    int sameColumn(int direction) const {
        const int column = caret_ - lineStart(caret_);
        if (direction < 0) {
            const int start = lineStart(caret_);
            if (start == 0) return caret_;
            const int above = lineStart(start - 1);
            return std::min(above + column, start - 1);
        }
        const int end = lineEnd(caret_);
        if (end == text_.size()) return caret_;
        return std::min(end + 1 + column, lineEnd(end + 1));
    }
    int wordStart(int from, int direction) const {
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_);
        words.setPosition(from);
        for (;;) {
            const qsizetype at =
                direction < 0 ? words.toPreviousBoundary() : words.toNextBoundary();
            if (at < 0) return direction < 0 ? 0 : int(text_.size());
            if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return int(at);
        }
    }

    TImage& picture_;
    QString text_;
    int caret_ = 0;
};

PictureText* textOf(const QWidget* picture) {
    for (QObject* child : picture->children())
        if (auto* text = dynamic_cast<PictureText*>(child)) return text;
    return nullptr;
}

// Whether a control shows anything: a picture needs a picture or a text, a label without a caption
// (a drawing surface) a name, and the paint box draws nothing at all.
bool showsSomething(QWidget* w) {
    if (w->isHidden() || dynamic_cast<TPaintBox*>(w)) return false;
    if (auto* image = dynamic_cast<TImage*>(w)) return image->hasPicture() || textOf(image);
    if (auto* label = dynamic_cast<TLabel*>(w))
        return !label->Caption().isEmpty() || !label->accessibleName().isEmpty();
    return true;
}

// The form's client surface: its children are the controls that show something.
class SurfaceAccessible : public QAccessibleWidget {
  public:
    explicit SurfaceAccessible(QWidget* surface) : QAccessibleWidget(surface, QAccessible::Pane) {}

    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> controls = shown();
        if (index < 0 || index >= int(controls.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(controls[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> controls = shown();
        const auto at = std::find(controls.begin(), controls.end(), child->object());
        return at == controls.end() ? -1 : int(at - controls.begin());
    }

  private:
    std::vector<QWidget*> shown() const {
        std::vector<QWidget*> out;
        for (QWidget* w : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (showsSomething(w)) out.push_back(w);
        return out;
    }
};

class ImageAccessible : public QAccessibleImageInterface {
  public:
    explicit ImageAccessible(const QAccessibleInterface& widget) : widget_(widget) {}
    QString imageDescription() const override { return widget_.text(QAccessible::Name); }
    QSize imageSize() const override { return widget_.rect().size(); }
    QPoint imagePosition() const override { return widget_.rect().topLeft(); }

  private:
    const QAccessibleInterface& widget_;
};

const QAccessibleInterface& asInterface(const QAccessibleWidget& widget) { return widget; }

// A label is static text, or an image when it has no caption and serves as a drawing surface.
class LabelAccessible : public QAccessibleWidget, public ImageAccessible {
  public:
    explicit LabelAccessible(TLabel* label)
        : QAccessibleWidget(label), ImageAccessible(asInterface(*this)) {}

    QAccessible::Role role() const override {
        return isDrawing() ? QAccessible::Graphic : QAccessible::StaticText;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ImageInterface && isDrawing())
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

  private:
    bool isDrawing() const { return static_cast<TLabel*>(widget())->Caption().isEmpty(); }
};

// A picture is an image, and once it shows a text, a read-only text of many lines. The text has
// no place of its own on the picture: its lines are laid out as equal bands of the picture and the
// characters as equal cells of their line, so that a magnifier follows the reading roughly.
class PictureAccessible : public QAccessibleWidget,
                          public ImageAccessible,
                          public QAccessibleTextInterface {
  public:
    explicit PictureAccessible(TImage* image)
        : QAccessibleWidget(image), ImageAccessible(asInterface(*this)) {}

    QAccessible::Role role() const override {
        return textOf(widget()) ? QAccessible::EditableText : QAccessible::Graphic;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (textOf(widget())) s.readOnly = s.multiLine = s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        const bool hasText = textOf(widget());
        if (t == QAccessible::TextInterface && hasText)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::ImageInterface && !hasText)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface: no selection, the caret is the reading position.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return textOf(widget())->caret(); }
    void setCursorPosition(int position) override { textOf(widget())->setCaret(position); }
    QString text(int start, int end) const override {
        const QString& all = content();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end < 0 ? int(all.size()) : end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    using QAccessibleWidget::text;
    int characterCount() const override { return int(content().size()); }
    QRect characterRect(int offset) const override {
        const QString& all = content();
        if (offset < 0 || offset >= all.size()) return QRect();
        const int lines = int(all.count(u'\n')) + 1;
        const int line = int(all.left(offset).count(u'\n'));
        const int start = lineStart(all, offset);
        const int cells = lineEnd(all, offset) - start + 1;  // the line break has a cell too
        const QRect area = rect();
        const int width = area.width() / cells;
        const int height = area.height() / lines;
        return QRect(area.left() + (offset - start) * width, area.top() + line * height, width,
                     height);
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point)) return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

  private:
    const QString& content() const { return textOf(widget())->text(); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    // The controls declare no meta-object of their own: Qt asks for them as plain widgets.
    if (className != QLatin1String("QWidget")) return nullptr;
    if (auto* label = dynamic_cast<TLabel*>(object)) return new LabelAccessible(label);
    if (auto* image = dynamic_cast<TImage*>(object)) return new PictureAccessible(image);
    auto* widget = static_cast<QWidget*>(object);
    if (auto* form = dynamic_cast<TForm*>(widget))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (const auto* form = dynamic_cast<TForm*>(widget->window()); form && form->client() == widget)
        return new SurfaceAccessible(widget);
    return nullptr;
}

}  // namespace

void install() { QAccessible::installFactory(accessibleFor); }

void setPictureText(TImage& picture, const QString& text) {
    PictureText* holder = textOf(&picture);
    const bool first = !holder;
    if (first) holder = new PictureText(picture);
    holder->setText(text);
    if (first) {
        // A picture that had nothing to show joins the tree.
        QAccessibleEvent joined(&picture, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&joined);
    }
}

QString pictureText(const TImage& picture) {
    const PictureText* holder = textOf(&picture);
    return holder ? holder->text() : QString();
}

void placeInTabChain(TImage& picture, QWidget& before) {
    // Qt leaves a widget that takes no focus where it is in the chain.
    const Qt::FocusPolicy policy = picture.focusPolicy();
    picture.setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(&before, &picture);
    picture.setFocusPolicy(policy);
}

void reportResult(QLineEdit& result, std::initializer_list<QWidget*> inputs) {
    const auto report = [&result, inputs = std::vector<QWidget*>(inputs)] {
        const QString said = result.accessibleName() + QStringLiteral(": ") + result.text();
        for (QWidget* input : inputs)
            input->setAccessibleDescription(said);
    };
    report();
    QObject::connect(&result, &QLineEdit::textChanged, &result, report);
}

}  // namespace accessible
