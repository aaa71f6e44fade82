#pragma once

// Keys as the level window's core takes them, whatever toolkit read them:
// each front end turns its own key events into these, and the core decides
// what they do.

namespace tolvane::editing {

enum class Key { Character, Left, Right, Up, Down, Home, End, Enter, Tab, Backspace, Delete, Escape };

struct KeyPress {
    Key key;
    // For Key::Character: a digit (of the main keys or the keypad), an
    // upper-case letter for the key of that letter, ' ' or ','. Keys of any
    // other character need not be passed.
    char character = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

} // namespace tolvane::editing
