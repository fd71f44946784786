#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstring>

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
        // The symbols of other scripts from before Unicode, as their layouts still send them.
        {XK_Cyrillic_ZHE, VKEY_NONE, 0x416},
        {XK_Greek_alpha, VKEY_NONE, 0x3b1},
        {XK_Zabovedot, VKEY_NONE, 0x17b},       // Latin-2
        {XK_hebrew_aleph, VKEY_NONE, 0x5d0},
        {XK_F35, VKEY_NONE, 0},                 // a function key types nothing
        {XK_minus, VKEY_MINUS, '-'},
        {XK_equal, VKEY_PLUS, '='},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyFromKeysym(c.sym), c.vkey) << std::hex << c.sym;
        EXPECT_EQ(CharFromKeysym(c.sym), c.ch) << std::hex << c.sym;
    }
}

TEST(X11Keys, Utf8TextFromAnInputMethodBecomesCodePoints)
{
    struct Case {
        const char* bytes;
        std::u32string want;
    };
    const Case cases[] = {
        {"e", U"e"},
        {"\xc3\xa9", U"\u00e9"},                   // é
        {"\xe2\x82\xac\xc4\x87", U"\u20ac\u0107"},  // € ć: a commit of two characters
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"a\xc3", U"a"},                          // cut short at the end
        {"\xc3" "b", U"b"},                       // a lead byte without its continuation
        {"\xc0\xaf", U""},                        // overlong
        {"\xed\xa0\x80", U""},                    // a surrogate
        {"\x80z", U"z"},                          // a stray continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(CodePointsFromUtf8(c.bytes, std::strlen(c.bytes)), c.want) << c.bytes;
}
