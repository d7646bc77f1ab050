#include "accessibility/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVersionNumber>

#include <algorithm>
#include <utility>
#include <vector>

#include "accessibility/atspi.h"
#include "accessibility/text.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace accessible {

Reading readingOf(const QString& laidOut) {
    Reading out;
    const auto take = [&out, &laidOut](int from, int to) {
        out.text += QStringView(laidOut).mid(from, to - from);
        for (int i = from; i < to; ++i)
            out.source.push_back(i);
    };
    const QStringList lines = laidOut.split(u'\n');
    int at = 0;  // where the line begins in the laid-out text
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        int from = 0, to = int(line.size());
        while (from < to && line[from] == u' ')
            ++from;
        while (to > from && line[to - 1] == u' ')
            --to;
        const bool last = i + 1 == lines.size();
        // "переклю-" then "чается": a letter, the hyphen and the line's end, then a small letter.
        const bool broken = !last && to - from >= 2 && line[to - 1] == u'-' &&
                            line[to - 2].isLetter() && !lines[i + 1].isEmpty() &&
                            lines[i + 1][0].isLower();
        take(at + from, at + to - (broken ? 1 : 0));
        if (!last && !broken) take(at + int(line.size()), at + int(line.size()) + 1);
        at += int(line.size()) + 1;
    }
    out.source.push_back(int(laidOut.size()));
    return out;
}

namespace {

// The reading of a field's shown text: what the reading has of the shown text in order, the same
// character or the same digit further on, stands where it is shown; any other character stands
// where the shown text goes on.
Reading alignedReading(const QString& shown, const QString& read) {
    Reading out{read, {}};
    int next = 0;  // where the shown text goes on
    for (const QChar c : read) {
        int at = next;
        if (c.isDigit())
            while (at < shown.size() && shown[at] != c)
                ++at;
        if (at < shown.size() && shown[at] == c) {
            out.source.push_back(at);
            next = at + 1;
        } else {
            out.source.push_back(next);
        }
    }
    out.source.push_back(int(shown.size()));
    return out;
}

int toReading(const Reading& r, int position) {
    return int(std::lower_bound(r.source.begin(), r.source.end(), position) - r.source.begin());
}
int toShown(const Reading& r, int offset) {
    return r.source[std::clamp<std::size_t>(offset, 0, r.source.size() - 1)];
}

// What readFieldAs gave a field.
class FieldReader : public QObject {
  public:
    FieldReader(QWidget& field, std::function<QString(const QString&)> read)
        : QObject(&field), read(std::move(read)) {}
    std::function<QString(const QString&)> read;
};

FieldReader* readerOf(const QWidget* field) {
    for (QObject* child : field->children())
        if (auto* reader = dynamic_cast<FieldReader*>(child)) return reader;
    return nullptr;
}

// Where the line that holds the character at `at` begins, and where it ends (at its line break).
int lineStart(const QString& text, int at) {
    return at <= 0 ? 0 : int(text.lastIndexOf(u'\n', at - 1)) + 1;
}
int lineEnd(const QString& text, int at) {
    const qsizetype end = text.indexOf(u'\n', at);
    return int(end < 0 ? text.size() : end);
}
// From `at`, the given column of the line before or after, or that line's end when it is shorter.
int sameColumn(const QString& text, int at, int direction, int column) {
    if (direction < 0) {
        const int start = lineStart(text, at);
        if (start == 0) return at;
        const int above = lineStart(text, start - 1);
        return std::min(above + column, start - 1);
    }
    const int end = lineEnd(text, at);
    if (end == text.size()) return at;
    return std::min(end + 1 + column, lineEnd(text, end + 1));
}
// Where the word before or after `from` starts, or the text's end.
int wordStart(const QString& text, int from, int direction) {
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(from);
    for (;;) {
        const qsizetype at = direction < 0 ? words.toPreviousBoundary() : words.toNextBoundary();
        if (at < 0) return direction < 0 ? 0 : int(text.size());
        if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return int(at);
    }
}

// A picture's text and the reading position in it. While the picture has the focus, the keys of
// a read-only text move that position (by character, word, line, page, or to either end; with
// Shift selecting), and a screen reader speaks what the position passed or what is selected.
class PictureText : public QObject, public QAccessible::ActivationObserver {
  public:
    explicit PictureText(TImage& picture) : QObject(&picture), picture_(picture) {
        picture.installEventFilter(this);
        QAccessible::installActivationObserver(this);
    }
    ~PictureText() override { QAccessible::removeActivationObserver(this); }

    const QString& text() const { return text_; }
    int caret() const { return caret_; }
    // The selected part, from the anchor to the caret in either order; empty when none.
    int selectionStart() const { return std::min(anchor_, caret_); }
    int selectionEnd() const { return std::max(anchor_, caret_); }
    // Where the character at offset is drawn, and which character is drawn at a point, in the
    // picture's logical pixels; -1 where none is.
    QRect box(int offset) const { return boxes_[std::size_t(offset)]; }
    int offsetAt(QPoint point) const {
        const auto at = std::find_if(places_.rbegin(), places_.rend(),
                                     [&](const Place& p) { return p.box.contains(point); });
        return at == places_.rend() ? -1 : at->offset;
    }

    void setText(const QString& text, std::vector<Place> places) {
        places_ = std::move(places);
        boxes_.assign(std::size_t(text.size()), QRect());
        for (const Place& p : places_) {
            if (p.offset < 0 || p.offset >= text.size()) continue;
            QRect& box = boxes_[std::size_t(p.offset)];
            if (box.isNull() || box.top() == p.box.top()) box = box.united(p.box);
        }
        // A character drawn nowhere shares the box of the one before, the first the next one's.
        for (std::size_t i = 1; i < boxes_.size(); ++i)
            if (boxes_[i].isNull()) boxes_[i] = boxes_[i - 1];
        for (std::size_t i = boxes_.size(); i-- > 1;)
            if (boxes_[i - 1].isNull()) boxes_[i - 1] = boxes_[i];
        const QString old = std::exchange(text_, text);
        caret_ = anchor_ = 0;
        column_ = -1;
        QAccessibleTextUpdateEvent changed(&picture_, 0, old, text_);
        QAccessible::updateAccessibility(&changed);
        takeFocusWhileHeard();
    }

    // Moves the reading position; with `select` the anchor stays and the text between is selected.
    void setCaret(int position, bool select = false) {
        const bool hadSelection = anchor_ != caret_;
        caret_ = std::clamp(position, 0, int(text_.size()));
        if (!select) anchor_ = caret_;
        column_ = -1;
        QAccessibleTextCursorEvent moved(&picture_, caret_);
        QAccessible::updateAccessibility(&moved);
        if (hadSelection || anchor_ != caret_) {
            QAccessibleTextSelectionEvent selected(&picture_, selectionStart(), selectionEnd());
            QAccessible::updateAccessibility(&selected);
        }
    }
    void setSelection(int start, int end) {
        anchor_ = std::clamp(start, 0, int(text_.size()));
        setCaret(end, true);
    }

    // A sighted keyboard user sees no caret on a picture, so only a screen reader's user meets the
    // picture in the tab chain.
    void accessibilityActiveChanged(bool) override { takeFocusWhileHeard(); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        const int column = caret_ - lineStart(caret_);
        switch (key->key()) {
            case Qt::Key_Left:
                setCaret(ctrl ? wordStart(caret_, -1) : caret_ - 1, shift);
                return true;
            case Qt::Key_Right:
                setCaret(ctrl ? wordStart(caret_, +1) : caret_ + 1, shift);
                return true;
            case Qt::Key_Up:
                toLine(-1, shift);
                return true;
            case Qt::Key_Down:
                toLine(+1, shift);
                return true;
            // The picture shows its whole text at once: a page up or down is to its first or last
            // line, in the same column, as a text field that shows all does.
            case Qt::Key_PageUp:
                setCaret(std::min(column, lineEnd(0)), shift);
                return true;
            case Qt::Key_PageDown: {
                const int last = lineStart(int(text_.size()));
                setCaret(std::min(last + column, int(text_.size())), shift);
                return true;
            }
            case Qt::Key_Home:
                setCaret(ctrl ? 0 : lineStart(caret_), shift);
                return true;
            case Qt::Key_End:
                setCaret(ctrl ? int(text_.size()) : lineEnd(caret_), shift);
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
    // Up and Down keep the column they set out from across shorter lines, as in a text editor.
    void toLine(int direction, bool select) {
        const int column = column_ >= 0 ? column_ : caret_ - lineStart(caret_);
        setCaret(sameColumn(text_, caret_, direction, column), select);
        column_ = column;
    }
    int wordStart(int from, int direction) const {
        return accessible::wordStart(text_, from, direction);
    }

    TImage& picture_;
    QString text_;
    std::vector<Place> places_;
    std::vector<QRect> boxes_;  // a character's own, by its offset
    int caret_ = 0;
    int anchor_ = 0;
    int column_ = -1;  // kept by Up and Down; -1: the caret's own
};

PictureText* textOf(const QWidget* picture) {
    for (QObject* child : picture->children())
        if (auto* text = dynamic_cast<PictureText*>(child)) return text;
    return nullptr;
}

// Whether a control shows anything: a picture needs a picture or a text, a label without a caption
// (a drawing surface) a name, and the paint box draws nothing at all.
// A part that a whole reads for (see readByTheWhole) is left out as well.
constexpr const char* kReadByWhole = "xelt-read-by-whole";

// The parts that a whole reads for, kept with the whole.
class Parts : public QObject {
  public:
    Parts(QWidget& whole, std::initializer_list<QWidget*> parts)
        : QObject(&whole), parts(parts.begin(), parts.end()) {}
    std::vector<QPointer<QWidget>> parts;
};

const Parts* partsOf(const QWidget* whole) {
    for (QObject* child : whole->children())
        if (auto* parts = dynamic_cast<Parts*>(child)) return parts;
    return nullptr;
}

bool showsSomething(QWidget* w) {
    if (w->isHidden() || qobject_cast<TPaintBox*>(w) || w->property(kReadByWhole).toBool())
        return false;
    if (auto* image = qobject_cast<TImage*>(w)) return image->hasPicture() || textOf(image);
    if (auto* label = qobject_cast<TLabel*>(w))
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

    QRect rect() const override {
        QRect box = QAccessibleWidget::rect();
        if (const Parts* whole = partsOf(widget()))
            for (const QPointer<QWidget>& part : whole->parts)
                if (part && part->isVisible())
                    box |= QRect(part->mapToGlobal(QPoint(0, 0)), part->size());
        return box;
    }

  private:
    bool isDrawing() const { return static_cast<TLabel*>(widget())->Caption().isEmpty(); }
};

// A text as a screen reader takes it apart: by its pieces and its attribute runs, answered for
// every offset (Qt's own answers loop or come back empty, see text.h), and any part of it, clamped
// to the text.
class SpokenText : public QAccessibleTextInterface {
  public:
    QString text(int start, int end) const override {
        const QString all = content();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end < 0 ? int(all.size()) : end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(content().size()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return text::before(content(), at(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return text::at(content(), at(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return text::after(content(), at(offset), boundary, start, end);
    }
    QString attributes(int offset, int* start, int* end) const override {
        return text::attributes(content(), at(offset), start, end);
    }

  protected:
    // The whole text as it is read.
    virtual QString content() const = 0;

  private:
    // Qt's bridge asks at -2 for the caret, and at -1 for the end.
    int at(int offset) const {
        return offset == -2 ? cursorPosition() : offset == -1 ? characterCount() : offset;
    }
};

// A picture is an image, and once it shows a text, a read-only text of many lines, each
// character where the picture draws it.
class PictureAccessible : public QAccessibleWidget, public ImageAccessible, public SpokenText {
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

    // QAccessibleTextInterface: the caret is the reading position, and one selection at most.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || selectionCount() == 0) return;
        *start = textOf(widget())->selectionStart();
        *end = textOf(widget())->selectionEnd();
    }
    int selectionCount() const override {
        const PictureText* t = textOf(widget());
        return t->selectionStart() != t->selectionEnd() ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) textOf(widget())->setCaret(textOf(widget())->caret());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) textOf(widget())->setSelection(start, end);
    }
    int cursorPosition() const override { return textOf(widget())->caret(); }
    void setCursorPosition(int position) override { textOf(widget())->setCaret(position); }
    using QAccessibleWidget::text;
    using SpokenText::text;
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return QRect();
        const QRect box = textOf(widget())->box(offset);
        return QRect(widget()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return textOf(widget())->offsetAt(widget()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}

  private:
    QString content() const override { return textOf(widget())->text(); }
};

// The name of the property that holds what a field's description says, beside Qt's own
// description, whose change Qt 6.4 tells a screen reader wrongly.
constexpr char kSaid[] = "xeltSaid";

// An edit field, as Qt's own line edit interface shows it (which the program cannot reach to
// mend), with the pieces and attribute runs of SpokenText.
class FieldAccessible : public QAccessibleWidget,
                        public SpokenText,
                        public QAccessibleEditableTextInterface {
  public:
    explicit FieldAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return content();
        if (t == QAccessible::Description) {
            const QVariant said = edit()->property(kSaid);
            if (said.isValid()) return said.toString();
        }
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value && !edit()->isReadOnly())
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface && !edit()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !edit()->hasSelectedText()) return;
        const Reading r = reading();
        *start = toReading(r, int(edit()->selectionStart()));
        *end = toReading(r, int(edit()->selectionStart() + edit()->selectionLength()));
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        const Reading r = reading();
        if (index == 0)
            edit()->setSelection(toShown(r, start), toShown(r, end) - toShown(r, start));
    }
    int cursorPosition() const override { return toReading(reading(), edit()->cursorPosition()); }
    void setCursorPosition(int position) override {
        edit()->setCursorPosition(toShown(reading(), position));
    }
    using SpokenText::text;
    // The field's text is short and starts at its left edge: a character lies where the text
    // before it ends.
    QRect characterRect(int offset) const override {
        const QString all = edit()->text();
        const Reading r = reading();
        if (offset < 0 || offset >= r.text.size()) return QRect();
        const int shown = std::min(toShown(r, offset), int(all.size()) - 1);
        const QFontMetrics metrics(edit()->font());
        const QRect area = edit()->textArea();
        const int left = area.left() + metrics.horizontalAdvance(all.left(shown));
        const QRect local(left, area.top() + (area.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(all.mid(shown, 1)), metrics.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return toReading(reading(), edit()->cursorPositionAt(edit()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { setCursorPosition(start); }

    // QAccessibleEditableTextInterface: a field that is read otherwise is written as it shows.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        const Reading r = reading();
        const int length = int(r.text.size());
        start = toShown(r, std::clamp(start, 0, length));
        end = std::max(start, toShown(r, std::clamp(end, 0, length)));
        edit()->setText(edit()->text().replace(start, end - start, text));
        edit()->setCursorPosition(start + int(text.size()));
    }

  private:
    QString content() const override { return reading().text; }
    Reading reading() const {
        const QString shown = edit()->text();
        const FieldReader* reader = readerOf(edit());
        if (!reader) return alignedReading(shown, shown);
        return alignedReading(shown, reader->read(shown));
    }
    TEdit* edit() const { return static_cast<TEdit*>(widget()); }
};

// While a screen reader reads the memo, the caret keys (by character, word and line, to a line's
// either end, Shift selecting) move through its reading rather than its layout: a broken word's
// hyphen, the line's end and the next line's padding have no place in the reading, and keys that
// stopped on them were silent; a line down from "переклю-" stayed in the joined line and said it
// again.
class MemoKeys : public QObject {
  public:
    explicit MemoKeys(TMemo& memo) : QObject(&memo), memo_(memo), before_(memo.toPlainText()) {
        memo.installEventFilter(this);
        // After Qt has told the change, which it does while the old text is still kept here.
        QObject::connect(memo.document(), &QTextDocument::contentsChanged, this,
                         [this] { before_ = memo_.toPlainText(); });
    }
    // The memo's text before the change that is being told.
    const QString& before() const { return before_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const bool ctrl = modifiers == Qt::ControlModifier;
        if (modifiers != Qt::NoModifier && !ctrl) return false;
        const Reading r = readingOf(memo_.toPlainText());
        QTextCursor c = memo_.textCursor();
        const int at = toReading(r, c.position());
        int to = at, column = -1;
        switch (key->key()) {
            case Qt::Key_Left:
                to = ctrl ? wordStart(r.text, at, -1) : at - 1;
                break;
            case Qt::Key_Right:
                to = ctrl ? wordStart(r.text, at, +1) : at + 1;
                break;
            // A line of the reading, not of the layout: from "чается" Home goes to the start of
            // the line that "переклю-" begins, and End from there past "чается", not onto it.
            case Qt::Key_Home:
                to = ctrl ? 0 : lineStart(r.text, at);
                break;
            case Qt::Key_End:
                to = ctrl ? int(r.text.size()) : lineEnd(r.text, at);
                break;
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (ctrl) return false;
                // The column set out from, while the caret stays where these keys left it.
                column =
                    column_ >= 0 && c.position() == placed_ ? column_ : at - lineStart(r.text, at);
                to = sameColumn(r.text, at, key->key() == Qt::Key_Up ? -1 : +1, column);
                break;
            default:
                return false;
        }
        to = std::clamp(to, 0, int(r.text.size()));
        c.setPosition(toShown(r, to), key->modifiers() & Qt::ShiftModifier
                                          ? QTextCursor::KeepAnchor
                                          : QTextCursor::MoveAnchor);
        memo_.setTextCursor(c);
        column_ = column;
        placed_ = memo_.textCursor().position();
        return true;
    }

  private:
    TMemo& memo_;
    QString before_;
    int column_ = -1;  // kept by Up and Down while the caret stays at placed_
    int placed_ = -1;
};

// The memo reads as its text for the ear (see readingOf), which is mapped onto the document: the
// caret, the selection and the characters' places are the document's own.
class MemoAccessible : public QAccessibleWidget, public SpokenText {
  public:
    explicit MemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {
        const QObjectList& children = memo->children();
        if (std::none_of(children.begin(), children.end(),
                         [](QObject* o) { return dynamic_cast<MemoKeys*>(o); }))
            new MemoKeys(*memo);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = s.selectableText = true;
        s.editable = !memo()->isReadOnly();
        return s;
    }
    // The viewport and the scroll bars are the memo's own business.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = memo()->textCursor();
        if (index != 0 || !c.hasSelection()) return;
        const Reading r = reading();
        *start = toReading(r, c.selectionStart());
        *end = toReading(r, c.selectionEnd());
    }
    int selectionCount() const override { return memo()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor c = memo()->textCursor();
        c.clearSelection();
        memo()->setTextCursor(c);
    }
    void setSelection(int, int start, int end) override {
        const Reading r = reading();
        QTextCursor c = memo()->textCursor();
        c.setPosition(toShown(r, start));
        c.setPosition(toShown(r, end), QTextCursor::KeepAnchor);
        memo()->setTextCursor(c);
    }
    int cursorPosition() const override {
        return toReading(reading(), memo()->textCursor().position());
    }
    void setCursorPosition(int position) override {
        QTextCursor c = memo()->textCursor();
        c.setPosition(toShown(reading(), position));
        memo()->setTextCursor(c);
    }
    using QAccessibleWidget::text;
    using SpokenText::text;
    QRect characterRect(int offset) const override {
        const Reading r = reading();
        if (offset < 0 || offset >= r.text.size()) return QRect();
        QTextCursor c(memo()->document());
        c.setPosition(toShown(r, offset));
        QRect place = memo()->cursorRect(c);
        place.setWidth(memo()->fontMetrics().horizontalAdvance(r.text[offset]));
        return place.translated(memo()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = memo()->viewport()->mapFromGlobal(point);
        if (!memo()->viewport()->rect().contains(at)) return -1;
        return toReading(reading(), memo()->cursorForPosition(at).position());
    }
    void scrollToSubstring(int start, int) override {
        setCursorPosition(start);
        memo()->ensureCursorVisible();
    }

  private:
    TMemo* memo() const { return static_cast<TMemo*>(widget()); }
    QString content() const override { return reading().text; }
    Reading reading() const { return readingOf(memo()->toPlainText()); }
};

// The error box's row of buttons, which Qt tells as focused while its button has the focus: a
// screen reader that starts while the box is open, or is asked where it is, found the row focused
// and said «панель» for the button.
class ButtonRowAccessible : public QAccessibleWidget {
  public:
    explicit ButtonRowAccessible(QDialogButtonBox* row)
        : QAccessibleWidget(row, QAccessible::Grouping) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = QApplication::focusWidget() == widget();
        return s;
    }
};

// Qt asks for each class of the object in turn, its own first: the program's controls are known
// by theirs.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* edit = qobject_cast<TEdit*>(object)) return new FieldAccessible(edit);
    if (auto* memo = qobject_cast<TMemo*>(object)) return new MemoAccessible(memo);
    if (auto* label = qobject_cast<TLabel*>(object)) return new LabelAccessible(label);
    if (auto* image = qobject_cast<TImage*>(object)) return new PictureAccessible(image);
    if (auto* row = qobject_cast<QDialogButtonBox*>(object)) return new ButtonRowAccessible(row);
    if (auto* form = qobject_cast<TForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    auto* widget = qobject_cast<QWidget*>(object);
    if (const auto* form = widget ? qobject_cast<const TForm*>(widget->window()) : nullptr;
        form && form->client() == widget)
        return new SurfaceAccessible(widget);
    return nullptr;
}

// Qt's text control tells what a change removed from the memo as blanks of its length, the text
// being gone by then, and a screen reader says a blank: the change is told again with the text
// that the memo kept from before it, at its place in the reading.
QAccessible::UpdateHandler passOn = nullptr;
void tell(QAccessibleEvent* event);
void tellOn(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(passOn);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(tell);
}
void tell(QAccessibleEvent* event) {
    auto* memo = qobject_cast<TMemo*>(event->object());
    const MemoKeys* keys = nullptr;
    for (QObject* child : memo ? memo->children() : QObjectList())
        if (auto* k = dynamic_cast<MemoKeys*>(child)) keys = k;
    const bool removes =
        event->type() == QAccessible::TextRemoved || event->type() == QAccessible::TextUpdated;
    if (!keys || !removes) return tellOn(event);
    int position = 0;
    QString removed, inserted;
    if (event->type() == QAccessible::TextRemoved) {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        position = e->changePosition();
        removed = e->textRemoved();
    } else {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        position = e->changePosition();
        removed = e->textRemoved();
        inserted = e->textInserted();
    }
    const QString& before = keys->before();
    removed = before.mid(position, removed.size());
    position = toReading(readingOf(before), position);
    if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent told(memo, position, removed);
        tellOn(&told);
    } else {
        QAccessibleTextUpdateEvent told(memo, position, removed, inserted);
        tellOn(&told);
    }
}

// Has a screen reader that listens say `text` now, for `object`, as an announcement: Qt's own
// where the Qt built against has it (6.8 on, whose bridge sends it), else sent by hand.
void sayNow(QWidget* object, const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(object, text);
    QAccessible::updateAccessibility(&event);
#else
    atspi::sendAnnouncement(object, text);
#endif
}

}  // namespace

namespace {
// A Qt from 6.11 on answers for a widget made while a screen reader listens already in QWidget's
// constructor, before it is the control it becomes, with a plain widget's answer that it keeps:
// the control's own takes its place.
void made(QWidget& control) {
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}
}  // namespace

void install() {
    QAccessible::installFactory(accessibleFor);
    if (const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(tell);
        before != tell)
        passOn = before;
    setControlMadeHook(made);
    atspi::followStatus();
}

bool announcementsHeard() {
    static const bool heard =
        QVersionNumber::fromString(QLatin1StringView(qVersion())) >= QVersionNumber(6, 8);
    return heard;
}

void setPictureText(TImage& picture, const QString& text, std::vector<Place> places) {
    PictureText* holder = textOf(&picture);
    const bool first = !holder;
    if (first) holder = new PictureText(picture);
    holder->setText(text, std::move(places));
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

void reportResult(const QString& said, std::initializer_list<QWidget*> fields) {
    if (fields.size() == 0) return;
    QWidget* first = *fields.begin();
    if (first->property(kSaid).toString() == said && first->property(kSaid).isValid()) return;
    const bool before = first->property(kSaid).isValid();
    for (QWidget* field : fields)
        field->setProperty(kSaid, said);
    if (!before) return;  // the first result is read with the field, not said
    // Long enough for a burst of keys, short enough to follow the last of them.
    auto* pause = first->findChild<QTimer*>(QStringLiteral("xelt-said-pause"));
    if (!pause) {
        pause = new QTimer(first);
        pause->setObjectName(QStringLiteral("xelt-said-pause"));
        pause->setSingleShot(true);
        pause->setInterval(400);
    }
    pause->disconnect();
    QObject::connect(pause, &QTimer::timeout, pause, [fields = std::vector<QWidget*>(fields)] {
        QWidget* typing = QApplication::focusWidget();
        if (std::find(fields.begin(), fields.end(), typing) == fields.end()) return;
        // A later Orca speaks the announcement, also of a count equal to the one it last heard;
        // Orca 43 only the field's changed description, which Orca 48 would speak once more.
        const QString said = typing->property(kSaid).toString();
        sayNow(typing, said);
        if (!announcementsHeard()) atspi::sendDescription(typing, said);
    });
    pause->start();
}

void readFieldAs(QWidget& field, std::function<QString(const QString&)> read) {
    delete readerOf(&field);
    new FieldReader(field, std::move(read));
}

void readByTheWhole(QWidget& whole, std::initializer_list<QWidget*> parts) {
    for (QWidget* part : parts)
        part->setProperty(kReadByWhole, true);
    new Parts(whole, parts);
}

void announce(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    sayNow(focus, text);
    // Orca 43 knows no announcement and speaks a changed description; it keeps the description it
    // was told, so it gets the real one back at once, which it does not speak. A later Orca drops
    // the first change for the second, which says nothing, and speaks the announcement.
    atspi::sendDescription(focus, text);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focus);
    atspi::sendDescription(focus, iface ? iface->text(QAccessible::Description) : QString());
}

}  // namespace accessible
