// Virtual key codes of key messages. Letters and digits are their upper-case ASCII codes, so
// shortcuts read as 'Z' or '0'; the other keys have codes of their own.
#pragma once

enum : unsigned {
    VKEY_NONE = 0,
    VKEY_LBUTTON = 0x01,
    VKEY_RBUTTON = 0x02,
    VKEY_MBUTTON = 0x04,
    VKEY_BACK = 0x08,
    VKEY_TAB = 0x09,
    VKEY_RETURN = 0x0d,
    VKEY_SHIFT = 0x10,
    VKEY_CONTROL = 0x11,
    VKEY_ALT = 0x12,
    VKEY_PAUSE = 0x13,
    VKEY_CAPSLOCK = 0x14,
    VKEY_ESCAPE = 0x1b,
    VKEY_SPACE = 0x20,
    VKEY_PAGEUP = 0x21,
    VKEY_PAGEDOWN = 0x22,
    VKEY_END = 0x23,
    VKEY_HOME = 0x24,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    VKEY_INSERT = 0x2d,
    VKEY_DELETE = 0x2e,
    // '0'..'9' = 0x30..0x39, 'A'..'Z' = 0x41..0x5a
    VKEY_MENU = 0x5d,
    VKEY_NUMPAD0 = 0x60,  // ..VKEY_NUMPAD0 + 9
    VKEY_MULTIPLY = 0x6a,
    VKEY_ADD = 0x6b,
    VKEY_SUBTRACT = 0x6d,
    VKEY_DECIMAL = 0x6e,
    VKEY_DIVIDE = 0x6f,
    VKEY_F1 = 0x70,  // ..VKEY_F1 + 11
    VKEY_PLUS = 0xbb,
    VKEY_COMMA = 0xbc,
    VKEY_MINUS = 0xbd,
    VKEY_PERIOD = 0xbe,
    VKEY_COUNT = 0x100,
};
