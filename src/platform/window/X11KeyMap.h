// The symbols of keys remapped while the program runs. On-screen keyboards and text
// expanders type a character by binding it to a spare key, pressing the key and freeing it
// again at once, one character after another: by the time a press is handled the server's
// mapping (which Xlib reads only when a key is looked up) may already hold the next
// character or none. The new symbols are read as each change is handled, in order with the
// keys, and the keys that follow a change are looked up by them.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <vector>

class X11KeyMap {
public:
    explicit X11KeyMap(Display* dpy) : dpy_(dpy) {}

    // A MappingNotify: Xlib's own table is refreshed, and the keys it names are read now.
    void Changed(XMappingEvent& e);
    // The symbol a key event types by the mapping of the last change that named its key;
    // NoSymbol for a key no change has named, one left without symbols, and a level beyond
    // Shift or another group (which Xlib reads as well as it does any key).
    KeySym SymOf(const XKeyEvent& e) const;

private:
    Display* dpy_;
    std::map<unsigned, std::vector<KeySym>> keys_;
};
