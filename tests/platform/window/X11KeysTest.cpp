#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/window/VirtualKey.h"
#include "platform/window/X11Keys.h"

struct KeyCase {
    unsigned long sym;
    unsigned vkey;
    uint32_t ch;
};

TEST(X11Keys, KeysymsGiveVirtualKeysAndCharacters)
{
    const KeyCase cases[] = {
        {XK_a, 'A', 'a'},
        {XK_Z, 'Z', 'Z'},
        {XK_7, '7', '7'},
        {XK_KP_3, VKEY_NUMPAD0 + 3, '3'},
        {XK_F12, VKEY_F1 + 11, 0},
        {XK_Left, VKEY_LEFT, 0},
        {XK_KP_Left, VKEY_LEFT, 0},
        {XK_Delete, VKEY_DELETE, 0},
        {XK_Return, VKEY_RETURN, 13},
        {XK_Escape, VKEY_ESCAPE, 27},
        {XK_Tab, VKEY_TAB, 9},
        {XK_Shift_R, VKEY_SHIFT, 0},
        {XK_Control_L, VKEY_CONTROL, 0},
        {XK_eacute, VKEY_NONE, 0xe9},           // Latin-1
        {XK_EuroSign, VKEY_NONE, 0x20ac},
        {0x01000431, VKEY_NONE, 0x431},         // a Unicode key symbol (Cyrillic be)
        {0x0100d800, VKEY_NONE, 0},             // a surrogate is no character
        {XK_minus, VKEY_MINUS, '-'},
        {XK_equal, VKEY_PLUS, '='},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyFromKeysym(c.sym), c.vkey) << std::hex << c.sym;
        EXPECT_EQ(CharFromKeysym(c.sym), c.ch) << std::hex << c.sym;
    }
}
