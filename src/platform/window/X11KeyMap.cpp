#include "platform/window/X11KeyMap.h"

#include <X11/Xutil.h>

void X11KeyMap::Changed(XMappingEvent& e)
{
    XRefreshKeyboardMapping(&e);
    if (e.request != MappingKeyboard || e.count <= 0) return;
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(dpy_, static_cast<KeyCode>(e.first_keycode), e.count, &per);
    if (!syms) return;
    for (int i = 0; i < e.count; ++i) {
        const KeySym* row = syms + static_cast<long>(i) * per;
        keys_[static_cast<unsigned>(e.first_keycode + i)].assign(row, row + per);
    }
    XFree(syms);
}

// The first group's two levels. A key bound to one symbol alone types it as bound, the way
// the server's keyboard extension makes such a key of one level; Shift or Lock gives its
// upper case.
KeySym X11KeyMap::SymOf(const XKeyEvent& e) const
{
    // A level beyond Shift (AltGr) or another group is Xlib's to read.
    const unsigned plainLevels = ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask;
    if (e.state & ~plainLevels & 0xffu) return NoSymbol;
    if ((e.state >> 13) & 3u) return NoSymbol;
    const auto it = keys_.find(e.keycode);
    if (it == keys_.end() || it->second.empty()) return NoSymbol;
    const std::vector<KeySym>& row = it->second;
    const KeySym plain = row[0];
    KeySym shifted = row.size() > 1 ? row[1] : NoSymbol;
    if (shifted == NoSymbol) {
        KeySym lower = NoSymbol;
        XConvertCase(plain, &lower, &shifted);
    }
    return (e.state & (ShiftMask | LockMask)) ? shifted : plain;
}
