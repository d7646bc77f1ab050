#pragma once

#include <Qt>

// A key as a keyboard user presses it, and the keys that press a button: the tables of the
// controls' own tests and of the window's.
namespace support {

struct KeyPress {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

struct ButtonKey {
    KeyPress press;
    bool presses;  // whether it presses the button
};

inline const ButtonKey kButtonKeys[] = {
    {{"Space", Qt::Key_Space, Qt::NoModifier}, true},
    {{"Enter", Qt::Key_Return, Qt::NoModifier}, true},
    {{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}, true},
    {{"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier}, false},
    {{"a letter", Qt::Key_A, Qt::NoModifier}, false},
};

}  // namespace support
