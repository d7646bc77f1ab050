#include "platform/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTimer>
#include <QVersionNumber>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/accessibletext.h"
#include "platform/atspi.h"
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
// A part that a whole reads for (see readByTheWhole) is left out as well.
constexpr const char* kReadByWhole = "xelt-read-by-whole";

bool showsSomething(QWidget* w) {
    if (w->isHidden() || dynamic_cast<TPaintBox*>(w) || w->property(kReadByWhole).toBool())
        return false;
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

// A text as a screen reader takes it apart: by its pieces and its attribute runs, answered for
// every offset (Qt's own answers loop or come back empty, see accessibletext.h).
class SpokenText : public QAccessibleTextInterface {
  public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return text::before(whole(), at(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return text::at(whole(), at(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return text::after(whole(), at(offset), boundary, start, end);
    }
    QString attributes(int offset, int* start, int* end) const override {
        return text::attributes(whole(), at(offset), start, end);
    }

  private:
    QString whole() const { return text(0, characterCount()); }
    // Qt's bridge asks at -2 for the caret, and at -1 for the end.
    int at(int offset) const {
        return offset == -2 ? cursorPosition() : offset == -1 ? characterCount() : offset;
    }
};

// A picture is an image, and once it shows a text, a read-only text of many lines. The text has
// no place of its own on the picture: its lines are laid out as equal bands of the picture and the
// characters as equal cells of their line, so that a magnifier follows the reading roughly.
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

  private:
    const QString& content() const { return textOf(widget())->text(); }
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
    explicit FieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return edit()->text();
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
        *start = int(edit()->selectionStart());
        *end = *start + int(edit()->selectionLength());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        const QString all = edit()->text();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end < 0 ? int(all.size()) : end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    // The field's text is short and starts at its left edge: a character lies where the text
    // before it ends.
    QRect characterRect(int offset) const override {
        const QString all = edit()->text();
        if (offset < 0 || offset >= all.size()) return QRect();
        const QFontMetrics metrics(edit()->font());
        const QRect area = edit()->contentsRect();
        const int left = area.left() + 2 + metrics.horizontalAdvance(all.left(offset));
        const QRect local(left, area.top() + (area.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { edit()->setCursorPosition(start); }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        const int length = characterCount();
        start = std::clamp(start, 0, length);
        end = std::clamp(end, start, length);
        edit()->setText(edit()->text().replace(start, end - start, text));
        edit()->setCursorPosition(start + int(text.size()));
    }

  private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

// The memo reads as its text for the ear (see readingOf), which is mapped onto the document: the
// caret, the selection and the characters' places are the document's own.
class MemoAccessible : public QAccessibleWidget, public SpokenText {
  public:
    explicit MemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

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
        c.setPosition(toDocument(r, start));
        c.setPosition(toDocument(r, end), QTextCursor::KeepAnchor);
        memo()->setTextCursor(c);
    }
    int cursorPosition() const override {
        return toReading(reading(), memo()->textCursor().position());
    }
    void setCursorPosition(int position) override {
        QTextCursor c = memo()->textCursor();
        c.setPosition(toDocument(reading(), position));
        memo()->setTextCursor(c);
    }
    QString text(int start, int end) const override {
        const QString all = reading().text;
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end < 0 ? int(all.size()) : end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    using QAccessibleWidget::text;
    int characterCount() const override { return int(reading().text.size()); }
    QRect characterRect(int offset) const override {
        const Reading r = reading();
        if (offset < 0 || offset >= r.text.size()) return QRect();
        QTextCursor c(memo()->document());
        c.setPosition(toDocument(r, offset));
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
    Reading reading() const { return readingOf(memo()->toPlainText()); }
    static int toReading(const Reading& r, int position) {
        return int(std::lower_bound(r.source.begin(), r.source.end(), position) - r.source.begin());
    }
    static int toDocument(const Reading& r, int offset) {
        return r.source[std::clamp<std::size_t>(offset, 0, r.source.size() - 1)];
    }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    // The controls declare no meta-object of their own: Qt asks for them as the Qt widgets they
    // are made of.
    if (className == QLatin1String("QLineEdit")) {
        auto* edit = dynamic_cast<TEdit*>(object);
        return edit ? new FieldAccessible(edit) : nullptr;
    }
    if (className == QLatin1String("QPlainTextEdit")) {
        auto* memo = dynamic_cast<TMemo*>(object);
        return memo ? new MemoAccessible(memo) : nullptr;
    }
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

void install() {
    QAccessible::installFactory(accessibleFor);
    atspi::followStatus();
}

bool announcementsHeard() {
    static const bool heard =
        QVersionNumber::fromString(QLatin1StringView(qVersion())) >= QVersionNumber(6, 8);
    return heard;
}

void made(QWidget& control) {
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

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

void readByTheWhole(std::initializer_list<QWidget*> parts) {
    for (QWidget* part : parts)
        part->setProperty(kReadByWhole, true);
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
