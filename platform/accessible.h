#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QLineEdit;
class QWidget;
class TImage;

// What a screen reader learns of the controls beyond what Qt tells of buttons, fields and the
// memo: a label is static text with its caption, a picture an image with its name, and a control
// that the screen does not show (hidden, or with nothing to show) is left out of the tree. A
// picture that shows a text reads as that text, read-only, line by line and word by word, and
// takes the keyboard focus in the tab chain while a screen reader listens. The names themselves
// are the window's to give. Nothing of this runs until an assistive technology asks.
namespace accessible {

// Answers for the controls from now on; the form calls it once.
void install();

// The text that the picture shows from now on, its lines separated by "\n".
void setPictureText(TImage& picture, const QString& text);
QString pictureText(const TImage& picture);
// Where the picture stands in the tab chain when it takes the focus: right after `before`.
void placeInTabChain(TImage& picture, QWidget& before);

// A new text of the result field is told with the fields that produce it: their description
// becomes `said()` (what a person says of the result, "Результат: 12"), and a screen reader
// speaks it while the user types in one of them, without leaving the field; a burst of keys is
// told once, after its last key.
void reportResult(QLineEdit& result, std::initializer_list<QWidget*> inputs,
                  std::function<QString()> said);

// A screen reader says `text` now, while the focus stays where it is.
void announce(const QString& text);

}  // namespace accessible
