#pragma once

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

// The text that the picture shows from now on, its lines separated by "\n".
void setPictureText(TImage& picture, const QString& text);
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

// A screen reader says `text` now, while the focus stays where it is.
void announce(const QString& text);

}  // namespace accessible
