#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>

#include "platform/window/X11BackendImpl.h"
#include "platform/window/X11Keys.h"

namespace {

bool IsPrintable(uint32_t c) { return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0); }

}  // namespace

// Keyboard text goes through an input method, so that dead keys, compose sequences and the
// text of an input method server arrive as characters. The input method reads the character
// set of the locale: a program still in the "C" locale takes its environment's for LC_CTYPE
// (which formats no numbers). The program's text is UTF-8 whatever the environment says, and
// an input method in another set (plain "C", Latin-1) composes only that set's letters, so
// such a locale gives way to C.UTF-8. Without an input method, keys are looked up one by one.
void X11Backend::PrepareLocale()
{
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!ctype || !std::strcmp(ctype, "C") || !std::strcmp(ctype, "POSIX")) std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The input method opens with the first key, not at start-up: the one built into Xlib reads
// and parses the locale's whole compose table as it opens, a good part of the time to the
// first frame, for a window that may never be typed into.
void X11Backend::EnsureInputMethod()
{
    if (imTried_) return;
    imTried_ = true;
    if (!XSupportsLocale()) return;
    // XMODIFIERS names a server; when it cannot be reached, the one built into Xlib composes.
    if (XSetLocaleModifiers("")) im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
    if (!im_ && XSetLocaleModifiers("@im=none")) im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
    if (!im_) return;
    XIMStyles* styles = nullptr;
    bool plain = false;
    if (!XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr) && styles) {
        for (int i = 0; i < styles->count_styles; i++)
            if (styles->supported_styles[i] == (XIMPreeditNothing | XIMStatusNothing)) plain = true;
        XFree(styles);
    }
    if (!plain) {
        XCloseIM(im_);
        im_ = nullptr;
        return;
    }
    for (auto& [h, n] : natives_) CreateInputContext(*n);
}

void X11Backend::CreateInputContext(Native& n)
{
    n.ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, n.xw, XNFocusWindow,
                     n.xw, nullptr);
    long filtered = 0;
    if (n.ic && !XGetICValues(n.ic, XNFilterEvents, &filtered, nullptr) && filtered)
        XSelectInput(dpy_, n.xw, kWindowEvents | filtered);
}

// The key symbol of a press and the text it types: through the input context when there is
// one (a dead key or a compose step is filtered before this and types nothing yet).
KeySym X11Backend::LookUpText(Native* n, XKeyEvent& e, std::u32string& text)
{
    KeySym sym = NoSymbol;
    if (!n || !n->ic) {
        char buf[16];
        XLookupString(&e, buf, sizeof buf, &sym, nullptr);
        if (uint32_t c = CharFromKeysym(sym)) text.push_back(c);
        return sym;
    }
    std::string buf(64, '\0');
    Status st = 0;
    int len = Xutf8LookupString(n->ic, &e, buf.data(), static_cast<int>(buf.size()), &sym, &st);
    if (st == XBufferOverflow) {
        buf.resize(static_cast<size_t>(len));
        len = Xutf8LookupString(n->ic, &e, buf.data(), len, &sym, &st);
    }
    if (st != XLookupKeySym && st != XLookupBoth) sym = NoSymbol;
    if (uint32_t c = CharFromKeysym(sym)) {
        text.push_back(c);  // keys with a character of their own type it as they always did
    } else if (st == XLookupChars || st == XLookupBoth) {
        for (char32_t c : CodePointsFromUtf8(buf.data(), static_cast<size_t>(std::max(len, 0))))
            if (IsPrintable(c)) text.push_back(c);
    }
    return sym;
}
