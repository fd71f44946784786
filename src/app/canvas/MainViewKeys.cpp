// Keys typed on the canvas edit the text holding the caret; the arrows and Tab move the caret
// between the selected texts. Everything else goes on to the default handling.
//
// A run of typing is one undo step: its first key takes the snapshot. A run ends with a
// click, with anything that moves the undo history (every command does), with another text
// taking the caret and with a pause.
#include "app/canvas/MainView.h"

#include "controls/FoText.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include <optional>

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

bool ChangesText(unsigned key) { return key == VKEY_BACK || key == VKEY_DELETE; }

uint64_t Now()
{
    WindowSystem* ws = WindowSystem::Get();
    return ws ? ws->Now() : 0;
}

}  // namespace

void MainView::EndTyping(PqScene& doc, const PqText* t, uint64_t now)
{
    if (typing.text != t || now - typing.last > kTypingPauseMs) doc.EndRun(typing.text);
    typing.text = t;
    typing.last = now;
}

LResult MainView::OnKey(unsigned msg, WParam w, LParam l)
{
    PqScene* doc = StBase::gscene;
    // Escape gives up the drag under way.
    if (msg == MSG_KEYDOWN && w == VKEY_ESCAPE && CancelGesture()) return 0;
    // Control characters arrive as keys as well; as characters they mean nothing here. A
    // chord with Ctrl or Alt is a command or nothing, never typing (AltGr is neither of them).
    if (msg == MSG_CHAR && (w < 32 || (l & (MF_CONTROL | MF_ALT)))) return 0;
    PqText* t = doc ? doc->GetEditText() : nullptr;
    if (!t) return Wnd::WndProc(msg, w, l);
    const bool types = msg == MSG_CHAR || ChangesText(static_cast<unsigned>(w));
    if (types) EndTyping(*doc, t, Now());
    // A key that moves the caret only is no edit: no step, no notice.
    std::optional<SceneEdit> edit;
    if (types) edit.emplace(*doc, SceneEdit::kRun, t);
    if (msg == MSG_CHAR) {
        // Characters come as Unicode; the text keeps the bytes of its code page.
        const char32_t ch = static_cast<char32_t>(w);
        if (t->EditChar(ch) != 0) {
            edit.reset();
            // Beside the typing, leaving it the keyboard: the keys after it still arrive.
            refusal.ShowAt(this, ClientToScreen(Point(8, 8)), FoText::RefusedCharNotice(ch, t->font, t->Chars()));
            return 0;
        }
    } else {
        if (t->EditKey(static_cast<int>(w), 0) != 0) {
            const int down = CaretMove(static_cast<unsigned>(w));
            if (down < 0) return Wnd::WndProc(msg, w, l);
            doc->NextEditText(down);
        }
    }
    // The caret shows from the next tick on; the text is laid out again at once.
    phase = kEditPhase;
    doc->SetPhase(kEditPhase);
    RequestFrame();
    return 0;
}
