#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;
class TImage;

// What a screen reader learns of the controls beyond what Qt tells of buttons, fields and the
// memo: a label is static text with its caption, a picture an image with its name, and a control
// that the screen does not show (hidden, or with nothing to show) is left out of the tree. A
// picture that shows a text reads as that text, read-only, line by line and word by word, and
// takes the keyboard focus in the tab chain while a screen reader listens. The names themselves
// are the window's to give. Nothing of this runs until an assistive technology asks.
namespace accessible {

// Answers for the controls from now on; the window calls it once.
void install();

// Where a character of a picture's text is drawn: its offset in the text and a box of the
// picture, in its logical pixels. A character may be drawn in several boxes (its first row's are
// its own, the others are where the pointer finds it too); one drawn nowhere shares the box of the
// character before it. Places are given in the order drawn: where two overlap, the pointer finds
// the later one, on top.
struct Place {
    int offset;
    QRect box;
};
// The text that the picture shows from now on, its lines separated by "\n", and where it is drawn.
void setPictureText(TImage& picture, const QString& text, std::vector<Place> places = {});
QString pictureText(const TImage& picture);
// Where the picture stands in the tab chain when it takes the focus: right after `before`.
void placeInTabChain(TImage& picture, QWidget& before);

// A new result is told with the fields: it becomes their description, which a screen reader reads
// out with the field the user types in, and speaks while the user types, without leaving it (a
// burst of keys once, after its last key). The words are the window's.
void reportResult(const QString& said, std::initializer_list<QWidget*> fields);

// Controls drawn as the pieces of one thing (a formula's numerator, bar and denominator) leave the
// tree, so that the one control that the window names after the whole is read alone; its box
// spans the pieces that show, where the pointer finds the whole.
void readByTheWhole(QWidget& whole, std::initializer_list<QWidget*> parts);

// A laid-out text as it is read rather than as it is drawn: a word broken by a hyphen at a line's
// end ("переклю-", "чается") is whole again, and the blanks that pad a line at either end are
// dropped. source[i] is where the i-th character lies in the laid-out text, and source[size]
// its end. The memo reads as the reading of its text.
struct Reading {
    QString text;
    std::vector<int> source;
};
Reading readingOf(const QString& laidOut);

// From now on a screen reader gets the field's text as `read` makes it of what the field shows
// (a count as the number it is, say); the caret, the selection and the characters' places stay
// the field's own, each digit of the reading standing where that digit is shown.
void readFieldAs(QWidget& field, std::function<QString(const QString&)> read);

// Whether the screen readers that come with the running Qt speak announcements: those beside Qt
// 6.8 and later do (Orca 48 on Debian 13, 51 on testing), Orca 43 beside Qt 6.4 does not. Where
// they do, a count typed is announced alone: they speak a changed description as well.
bool announcementsHeard();

// A screen reader says `text` now, while the focus stays where it is.
void announce(const QString& text);

}  // namespace accessible
