/*
 * Runs the Styles Library panel: a combo of the style library's entry names over a gallery that
 * shows the chosen entry. A selection change from the combo (WMU_SELCHANGE) points the gallery at
 * the new entry and redraws it. The arrow keys and the mouse wheel step the combo. Delete removes
 * the current entry after a confirmation, saves the library and starts again at entry 0. The two
 * helpers below give the gallery its new-object rows for a style picked with nothing selected.
 */
#include "app/panels/ToolStyles.h"
#include "app/dialogs/ShowOutcome.h"
#include "app/commands/Commands.h"

#include "controls/CtrlIds.h"
#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/Str.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"
#include "scene/PqStyleLib.h"
#include "scene/StBase.h"

#include <cstdlib>

namespace {

// The gallery's rows that make a new object for the style picked with nothing selected.
Command NewRowCommand(int row)
{
    // Any row other than ROW_NEWSHAPE makes new text.
    return row == StyleLibCtrl::ROW_NEWSHAPE ? Command::StyleToNewShape : Command::StyleToNewText;
}
int AddNewRow(SMenu& m, int row) { return Commands::AddToMenu(m, row, NewRowCommand(row)); }
void RunNewRow(int row) { Commands::Run(NewRowCommand(row), nullptr); }

}  // namespace

int ToolStyles::Create(Wnd* p, const Rect& r)
{
    if (!VERI_T("BaseToolWnd::Create(p,\"Styles Library\",r,BSZ_ALL,\"application_view_gallery.png\")",
                BaseToolWnd::Create(p, "Styles Library", r, BSZ_ALL, "application_view_gallery.png")))
        return 0;
    const int a = 5 + UiEnv::T(20);
    // The names go in before the combo is created, and the gallery's row callbacks before the
    // gallery is, so both start complete.
    FillNames();
    const Rect tr1 = AddAnchor(Rect(0, 0, -1, a), &combo, 0);
    VERI_T("combo.Create(this,tr1,IDC_COMBO_LIST1)", combo.Create(this, tr1, IDC_COMBO_LIST1));
    const Rect tr2 = AddAnchor(Rect(0, a, -1, -1), &stylelib, 0);
    stylelib.newrows = {&AddNewRow, &RunNewRow};
    VERI_T("stylelib.Create(this,tr2,IDC_STYLE_LIB_CTRL)", stylelib.Create(this, tr2));
    ShowEntry(0);
    return 1;
}

void ToolStyles::FillNames()
{
    StrArray names;
    StBase::stlib.GetNames(names);
    combo.strings.clear();
    for (int i = 0; i < names.GetSize(); ++i) combo.strings.push_back(names[i]);
    // An empty library still gives the combo one entry, so index 0 always exists.
    if (combo.strings.empty()) combo.strings.push_back("Empty");
}

void ToolStyles::ShowEntry(int n)
{
    combo.SetCurSel(n);
    stylelib.category = n;
    MarkStale();
}

void ToolStyles::Refresh()
{
    FillNames();
    ShowEntry(0);
}

void ToolStyles::MarkStale()
{
    // The gallery is marked stale and redrawn at once rather than at a later paint.
    stylelib.MarkStale();
    stylelib.RedrawNow();
}

int ToolStyles::OnMouseWheel(WParam w, LParam l)
{
    const Point pt = ParamPoint(l);
    // Anywhere over the panel or its combo counts.
    if (!GetWindowRect().PtInRect(pt) && !combo.GetWindowRect().PtInRect(pt)) return 0;
    wheelsum += WheelDelta(w);
    // Deltas add up until they reach WHEEL_STEP. Then one entry moves, forward for a positive sum,
    // and the remainder is dropped, so one large delta still moves only one entry. Below the step,
    // the wheel is still taken.
    if (std::abs(wheelsum) < WHEEL_STEP) return 1;
    if (wheelsum > 0) combo.SelectNext();
    else combo.SelectPrev();
    wheelsum = 0;
    return 1;
}

void ToolStyles::RemoveCurrent()
{
    const int n = combo.cur;
    // The first entry (recent styles and solid colours) stays.
    if (n <= 0) return;
    // Only OK removes the entry. The outcome of saving is then reported, and the list is rebuilt
    // from entry 0.
    if (ShowMessage("Are you sure you wish to remove this style?", MsgOkCancel) != IdOk) return;
    StBase::stlib.RemoveStyle(n);
    ShowOutcome(StBase::stlib.SaveLib());
    Refresh();
}

bool ToolStyles::PreTranslateMsg(Msg& m)
{
    // Only key-downs to the panel's own window while it has focus, and without Alt or Ctrl, are
    // handled here. The rest go to the base, so the main window's shortcuts still work.
    if (m.id != MSG_KEYDOWN || m.wnd != Handle() || GetFocus() != this) return BaseToolWnd::PreTranslateMsg(m);
    if (m.lParam & (MF_ALT | MF_CONTROL)) return BaseToolWnd::PreTranslateMsg(m);
    switch (m.wParam) {
    case VKEY_LEFT:
    case VKEY_UP:
        combo.SelectPrev();
        return true;
    case VKEY_RIGHT:
    case VKEY_DOWN:
        combo.SelectNext();
        return true;
    case VKEY_DELETE:
        RemoveCurrent();
        return true;
    default:
        return BaseToolWnd::PreTranslateMsg(m);
    }
}

LResult ToolStyles::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_MOUSEWHEEL:
        return OnMouseWheel(w, l);
    case WMU_SELCHANGE:
        stylelib.category = combo.cur;
        MarkStale();
        return 0;
    case WMU_LIBPICK:
        // A style given to the document told the main window by the change notice.
        return 0;
    default:
        return BaseToolWnd::WndProc(msg, w, l);
    }
}
