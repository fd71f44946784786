// The keyboard shortcuts of the main window: the keys of the command table.
#include "app/main/MainWnd.h"

#include "app/commands/AppMsg.h"
#include "app/commands/Commands.h"
#include "platform/window/VirtualKey.h"

// Alt and Ctrl as they were when the key went down, which the message records: a quick
// release before the message is handled still makes a shortcut.
bool MainWnd::PreTranslateMsg(Msg& m)
{
    if (m.id != MSG_KEYDOWN) return Wnd::PreTranslateMsg(m);
    // Escape gives up the canvas's drag, wherever the focus is.
    if (m.wParam == VKEY_ESCAPE && view.CancelGesture()) return true;
    const bool ctrl = (m.lParam & MF_CONTROL) != 0;
    const bool alt = (m.lParam & MF_ALT) != 0;
    if (Shortcut(static_cast<unsigned>(m.wParam), ctrl, alt)) return true;
    return Wnd::PreTranslateMsg(m);
}

// Alt+R, Alt+T and Alt+U are taken, with or without Ctrl, so that they reach nothing. An edit
// of the selection redraws through the document's change notice.
bool MainWnd::Shortcut(unsigned vkey, bool ctrl, bool alt)
{
    if (alt && (vkey == 'R' || vkey == 'T' || vkey == 'U')) return true;
    const CommandRow* row = Commands::FromKey(vkey, ctrl, alt);
    if (!row) return false;
    // A drag under way ends first, kept where it stands, so that the command finds no move
    // half made: an undo then takes back the move, not the step before it.
    view.EndGesture();
    Commands::Run(*row, this);
    return !row->key.passOn;
}
