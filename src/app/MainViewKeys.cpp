// Keys typed on the canvas edit the text holding the caret; the arrows and Tab move the caret
// between the selected texts. Everything else goes on to the default handling.
#include "app/MainView.h"

#include "platform/window/VirtualKey.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/StBase.h"

namespace {

// The keys that move the caret to the next selected text below (1) or above (0), else -1.
int CaretMove(unsigned key)
{
    switch (key) {
    case VKEY_TAB:
    case VKEY_RETURN:
    case VKEY_PAGEDOWN:
    case VKEY_DOWN: return 1;
    case VKEY_PAGEUP:
    case VKEY_UP: return 0;
    default: return -1;
    }
}

}  // namespace

LResult MainView::OnKey(unsigned msg, WParam w, LParam l)
{
    PqScene* doc = StBase::gscene;
    // Control characters arrive as keys as well; as characters they mean nothing here.
    if (msg == MSG_CHAR && w < 32) return 0;
    PqText* t = doc ? doc->GetEditText() : nullptr;
    if (!t) return Wnd::WndProc(msg, w, l);
    if (msg == MSG_CHAR) {
        // Characters come as Unicode; the text keeps the bytes of its font's code page.
        t->EditChar(static_cast<char32_t>(w));
    } else if (t->EditKey(static_cast<int>(w), 0) != 0) {
        const int down = CaretMove(static_cast<unsigned>(w));
        if (down < 0) return Wnd::WndProc(msg, w, l);
        doc->NextEditText(down);
    }
    // The caret shows from the next tick on; the text is laid out again at once.
    phase = kEditPhase;
    doc->phase = kEditPhase;
    doc->viewvalid = 0;
    RequestFrame();
    return 0;
}
