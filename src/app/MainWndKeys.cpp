// The keyboard shortcuts of the main window.
#include "app/MainWnd.h"

#include "app/AppMsg.h"
#include "imaging/Veri.h"
#include "platform/window/VirtualKey.h"

namespace {

// The Ctrl shortcuts that edit the selection: the command, then the canvas is redrawn.
struct SceneKey {
    unsigned vkey;
    void (*command)();
};
const SceneKey kSceneKeys[] = {
    {VKEY_DELETE, &MainWnd::SceneRemove},   {'C', &MainWnd::SceneBringCloser}, {'D', &MainWnd::SceneDuplicate},
    {'F', &MainWnd::SceneSendFarther},      {'G', &MainWnd::SceneGroup},       {'U', &MainWnd::SceneUngroup},
};

}  // namespace

// Alt and Ctrl as they were when the key went down, which the message records: a quick
// release before the message is handled still makes a shortcut.
bool MainWnd::PreTranslateMsg(Msg& m)
{
    if (m.id != MSG_KEYDOWN) return Wnd::PreTranslateMsg(m);
    const bool ctrl = (m.lParam & MF_CONTROL) != 0;
    const bool alt = (m.lParam & MF_ALT) != 0;
    if (Shortcut(static_cast<unsigned>(m.wParam), ctrl, alt)) return true;
    return Wnd::PreTranslateMsg(m);
}

// Alt comes first: Ctrl+Alt+S saves a style, while Ctrl+Alt+C still brings the selection
// closer. Alt+R, Alt+T and Alt+U are taken so that they reach nothing. F1 is the help
// request of the whole program, the same as the Help menu's first row.
bool MainWnd::Shortcut(unsigned vkey, bool ctrl, bool alt)
{
    if (vkey == VKEY_F1 && !ctrl && !alt) {
        VERI_T("MenuHelp(1)", MenuHelp(HELP_HELP));
        return true;
    }
    if (alt) {
        // The project save dialog, and then the key goes on as a Ctrl key (Ctrl+P is none).
        if (ctrl && vkey == 'P') FileSaveProjectAs();
        if (vkey == 'S') {
            SaveStyleTemplate();
            return true;
        }
        if (vkey == 'R' || vkey == 'T' || vkey == 'U') return true;
    }
    if (!ctrl) return false;
    for (const SceneKey& k : kSceneKeys) {
        if (k.vkey != vkey) continue;
        k.command();
        view.UpdateView(0);
        if (vkey == VKEY_DELETE) PostMsg(WMU_SELECTION);
        return true;
    }
    switch (vkey) {
    case 'S':
        // The style dialog on the first page it lists.
        PostMsg(WMU_EDITSTYLES, static_cast<WParam>(-1));
        return true;
    case 'Y':
        VERI_T("MenuEdit(5)", MenuEdit(EDIT_REDO));
        return true;
    case 'Z':
        VERI_T("MenuEdit(4)", MenuEdit(EDIT_UNDO));
        return true;
    default:
        return false;
    }
}
