/*
 * Maps X key symbols to the program's virtual keys and to the characters they type, and decodes
 * UTF-8 into code points. VirtualKeyFromKeysym works out letters, digits, keypad digits and F1–F12
 * by arithmetic and looks every other symbol up in a table. CharFromKeysym takes Latin-1 and
 * Unicode-tagged symbols directly, a few keypad and editing keys by hand, and hands other 16-bit
 * symbols to xkbcommon. CodePointsFromUtf8 drops malformed bytes instead of failing.
 */
#include "platform/window/X11Keys.h"

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/window/VirtualKey.h"

namespace {

struct KeyPair {
    unsigned long sym;
    unsigned vkey;
};

// Several symbols share one virtual key: both Shift keys, keypad and main navigation keys, and
// AltGr (ISO_Level3_Shift) as Alt. The equals key counts as plus. The table is searched in order
// and the first match wins.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VKEY_BACK},     {XK_Tab, VKEY_TAB},           {XK_ISO_Left_Tab, VKEY_TAB},
    {XK_Return, VKEY_RETURN},      {XK_KP_Enter, VKEY_RETURN},   {XK_Escape, VKEY_ESCAPE},
    {XK_space, VKEY_SPACE},        {XK_Shift_L, VKEY_SHIFT},     {XK_Shift_R, VKEY_SHIFT},
    {XK_Control_L, VKEY_CONTROL},  {XK_Control_R, VKEY_CONTROL}, {XK_Alt_L, VKEY_ALT},
    {XK_Alt_R, VKEY_ALT},          {XK_ISO_Level3_Shift, VKEY_ALT}, {XK_Pause, VKEY_PAUSE},
    {XK_Caps_Lock, VKEY_CAPSLOCK}, {XK_Prior, VKEY_PAGEUP},      {XK_KP_Prior, VKEY_PAGEUP},
    {XK_Next, VKEY_PAGEDOWN},      {XK_KP_Next, VKEY_PAGEDOWN},  {XK_End, VKEY_END},
    {XK_KP_End, VKEY_END},         {XK_Home, VKEY_HOME},         {XK_KP_Home, VKEY_HOME},
    {XK_Left, VKEY_LEFT},          {XK_KP_Left, VKEY_LEFT},      {XK_Up, VKEY_UP},
    {XK_KP_Up, VKEY_UP},           {XK_Right, VKEY_RIGHT},       {XK_KP_Right, VKEY_RIGHT},
    {XK_Down, VKEY_DOWN},          {XK_KP_Down, VKEY_DOWN},      {XK_Insert, VKEY_INSERT},
    {XK_KP_Insert, VKEY_INSERT},   {XK_Delete, VKEY_DELETE},     {XK_KP_Delete, VKEY_DELETE},
    {XK_Menu, VKEY_MENU},          {XK_KP_Multiply, VKEY_MULTIPLY}, {XK_KP_Add, VKEY_ADD},
    {XK_KP_Subtract, VKEY_SUBTRACT}, {XK_KP_Decimal, VKEY_DECIMAL}, {XK_KP_Divide, VKEY_DIVIDE},
    {XK_plus, VKEY_PLUS},          {XK_equal, VKEY_PLUS},        {XK_comma, VKEY_COMMA},
    {XK_minus, VKEY_MINUS},        {XK_period, VKEY_PERIOD},
};

}  // namespace

unsigned VirtualKeyFromKeysym(unsigned long ks)
{
    // A lower-case letter names its key by the upper case: XK_a (0x61) gives 'A' (0x41).
    // Upper-case letters and digits return their symbol value unchanged.
    if (ks >= XK_a && ks <= XK_z) return static_cast<unsigned>(ks - XK_a + 'A');
    if (ks >= XK_A && ks <= XK_Z) return static_cast<unsigned>(ks);
    if (ks >= XK_0 && ks <= XK_9) return static_cast<unsigned>(ks);
    // For example, XK_KP_5 gives VKEY_NUMPAD0 + 5.
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<unsigned>(VKEY_NUMPAD0 + (ks - XK_KP_0));
    if (ks >= XK_F1 && ks <= XK_F12) return static_cast<unsigned>(VKEY_F1 + (ks - XK_F1));
    for (const KeyPair& k : kKeys)
        if (k.sym == ks) return k.vkey;
    return VKEY_NONE;
}

// The symbols of the other scripts from before Unicode had its own (Cyrillic, Greek, Hebrew,
// Arabic, Thai, Kana...), as xkbcommon's table names their characters; control characters
// and function keys type none.
static uint32_t CharOfLegacyKeysym(unsigned long ks)
{
    // Symbols above 0xffff that reach this point type nothing.
    if (ks > 0xffff) return 0;
    const uint32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(ks));
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0) ? c : 0;
}

uint32_t CharFromKeysym(unsigned long ks)
{
    // A Latin-1 symbol's value is its character.
    if ((ks >= 0x20 && ks <= 0x7e) || (ks >= 0xa0 && ks <= 0xff)) return static_cast<uint32_t>(ks);
    // A Unicode symbol carries its code point in the low 24 bits under the 0x01000000 tag, so
    // 0x010020ac gives U+20AC. Surrogates and values past U+10FFFF give 0.
    if ((ks & 0xff000000ul) == 0x01000000ul) {
        uint32_t u = static_cast<uint32_t>(ks & 0x00fffffful);
        return u <= 0x10ffff && (u < 0xd800 || u > 0xdfff) ? u : 0;
    }
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<uint32_t>('0' + (ks - XK_KP_0));
    switch (ks) {
    // Editing keys type their control characters: backspace 8, tab 9, return 13, escape 27.
    case XK_BackSpace: return 8;
    case XK_Tab: return 9;
    case XK_Return:
    case XK_KP_Enter: return 13;
    case XK_Escape: return 27;
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_EuroSign: return 0x20ac;
    default: return CharOfLegacyKeysym(ks);
    }
}

std::u32string CodePointsFromUtf8(const char* text, size_t length)
{
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        unsigned char b = s[i];
        // The lead byte tells how many continuation bytes follow. A stray continuation byte, a
        // byte of 0xf8 or more, or a lead byte too near the end is skipped alone.
        int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= length)) {
            i++;
            continue;
        }
        // The mask 0x3f >> extra keeps the lead byte's payload: 5 bits for two-byte forms, 4 for
        // three-byte, 3 for four-byte.
        uint32_t u = extra == 0 ? b : b & (0x3f >> extra);
        size_t k = 1;
        for (; k <= static_cast<size_t>(extra) && (s[i + k] & 0xc0) == 0x80; k++) u = u << 6 | (s[i + k] & 0x3f);
        // The lead byte and the continuation bytes read so far are skipped, and decoding resumes
        // at the byte that broke the sequence.
        if (k <= static_cast<size_t>(extra)) {  // a sequence cut short
            i += k;
            continue;
        }
        i += k;
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms are consumed and dropped: C0 80 decodes to 0, which is below kMin[1] =
        // 0x80. Values past U+10FFFF and surrogates are dropped the same way.
        if (u < kMin[extra] || u > 0x10ffff || (u >= 0xd800 && u <= 0xdfff)) continue;
        out.push_back(u);
    }
    return out;
}
