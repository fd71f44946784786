/*
 * Runs the one modeless styles dialog that may be open at a time. Open either reuses the window
 * recorded in g_open or builds a new dialog that deletes itself. OnInitDialog lists only the
 * effect forms the scene reports for the selection and stores each entry's page id as item data;
 * CurrentPage, SelectPage and FormOf all read that id back. Choosing an entry shows its form in
 * the hidden placeholder's rectangle. Every way of closing ends in OnCancel, which saves the
 * window's centre for the next Placement and clears g_open before destroying the window.
 */
#include "controls/StyleDlg.h"

#include "controls/CtrlMsg.h"
#include "imaging/Veri.h"
#include "platform/Settings.h"
#include "platform/ui/ComboBox.h"
#include "platform/window/WindowSystem.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

namespace {

// The page the next opening with page 0 shows.
int g_page = PqScene::kPageGeneral;
// The open dialog's window; the dialog deletes itself, so it is kept by handle.
WndHandle g_open = 0;

// Placement's bounds for the centred top-left corner. Example: on a 1920x1080 screen, a 300x400
// dialog with the unset centre (0,0) gets x = -150, which is below kEdge. It then goes to x =
// 1920*3/4 - 150 = 1290 and y = 1080/3 - 200 = 160.
constexpr int kEdge = 30, kFar = 100;

}  // namespace

int StyleDlg::RememberedPage() { return g_page; }

// The value is stored without a check. If it matches no listed page, the next OnInitDialog selects
// the first entry and resets the remembered page to kPageGeneral.
void StyleDlg::SetRememberedPage(int page) { g_page = page; }

// dynamic_cast gives null when the handle's window is not a StyleDlg.
StyleDlg* StyleDlg::Current() { return g_open ? dynamic_cast<StyleDlg*>(Wnd::FromHandle(g_open)) : nullptr; }

StyleDlg* StyleDlg::Open(Wnd* parent, int page)
{
    if (StyleDlg* open = Current()) {
        // A nonzero page becomes the remembered one even when the open dialog is reused, so later
        // openings with 0 come back to it.
        if (page != 0) g_page = page;
        // SelectPage leaves the current form in place when the id is not listed.
        open->SelectPage(page > 0 ? page : g_page);
        open->Show(SHOW_NORMAL);
        return open;
    }
    auto* dlg = new StyleDlg(parent, page);
    // A dialog whose window could not be made has nothing that would delete it.
    if (!dlg->IsWindow()) {
        delete dlg;
        return nullptr;
    }
    return dlg;
}

// The parent is kept as a handle, so Place looks it up again and copes with a parent that is gone.
StyleDlg::StyleDlg(Wnd* parent, int page) : Dialog(Layout()), parent_(parent ? parent->Handle() : 0)
{
    if (page != 0) g_page = page;
    // Auto-delete is on before Create, so a window that opens is deleted when it is destroyed.
    SetAutoDelete(true);
    // After a failed Create, auto-delete is turned off, so Open's explicit delete is the only one.
    if (!VERI_T("Create(StyleDlg::IDD,pParent)", Create(parent, false))) SetAutoDelete(false);
}

DlgTemplate StyleDlg::Layout()
{
    DlgTemplate t;
    t.caption = "Shape & Text Styles";
    // Wider than the classic 146 units by kWiden: the longest slider captions ("Shape Spread,
    // (-100%)") and list entries ("Overlay (Default)") then show whole in our interface face.
    constexpr int kWiden = 20;
    t.cx = 146 + kWiden;
    t.cy = 185;
    t.font = FontSpec{"MS Sans Serif", 8};
    const unsigned tab = STYLE_TABSTOP;
    // IDC_STYLE_PLACE is never shown itself: ShowForm moves each form onto its rectangle. The
    // widened items keep the right edges in line with the widened dialog.
    t.items = {
        DlgItem{CtlKind::Static, -1, "Styles:", {13, 7, 21, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::DropList, IDC_STYLE_LIST, "", {43, 7, 95 + kWiden, 116}, tab | STYLE_VSCROLL},
        DlgItem{CtlKind::Static, IDC_STYLE_PLACE, "", {7, 23, 131 + kWiden, 128}, STYLE_HIDDEN},
        DlgItem{CtlKind::Static, -1, "", {7, 157, 131 + kWiden, 1}, STATIC_ETCHEDLINE},
        DlgItem{CtlKind::PushButton, IDC_STYLE_CLOSE, "Close", {37 + kWiden, 164, 49, 14}, tab | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, IDC_STYLE_CANCEL, "Cancel", {89 + kWiden, 164, 49, 14}, tab},
    };
    return t;
}

ComboBox* StyleDlg::List() const { return Item<ComboBox>(IDC_STYLE_LIST); }

// Always returns 1, so the checks around it in OnInitDialog stay quiet; each failure is reported
// by its own check inside. A page the scene rates below 0 gets no form window and no list entry.
int StyleDlg::AddForm(VeForm* form, int sid, const char* title)
{
    if (!StBase::gscene || StBase::gscene->GetEffectState(sid) < 0) return 1;
    if (!VERI_T("form->Create(this)", form->Create(this))) return 1;
    ComboBox* list = List();
    if (!list) return 1;
    const int ind = list->AddString(title);
    if (!VERI_T("ind>=0", ind >= 0)) return 1;
    // The page id travels as item data; everything that later asks which page is shown reads it
    // back from here.
    list->SetItemData(ind, sid);
    // Only the remembered page is selected. When none matches, OnInitDialog falls back to the
    // first entry.
    if (sid == g_page) VERI_T("m_combo.SetCurSel(ind)>=0", list->SetCurSel(ind));
    return 1;
}

bool StyleDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Recorded before the forms are built, so Current already finds this dialog while the pages
    // are being set up.
    g_open = Handle();
    VERI_T("AddForm(&general,fGeneral,\"General\")", AddForm(&general, PqScene::kPageGeneral, "General"));
    VERI_T("AddForm(&text,fText,\"Text\")", AddForm(&text, PqScene::kPageText, "Text"));
    VERI_T("AddForm(&grad,fGrad,\"Shape Fill\")", AddForm(&grad, PqScene::kPageFill, "Shape Fill"));
    VERI_T("AddForm(&outshad,fOutShad,\"Drop Shadow\")", AddForm(&outshad, PqScene::kPageOutShad, "Drop Shadow"));
    VERI_T("AddForm(&outglow,fOutGlow,\"Outer Glow\")", AddForm(&outglow, PqScene::kPageOutGlow, "Outer Glow"));
    VERI_T("AddForm(&inshad,fInShad,\"Inner Shadow\")", AddForm(&inshad, PqScene::kPageInShad, "Inner Shadow"));
    VERI_T("AddForm(&inglow,fInGlow,\"Inner Glow\")", AddForm(&inglow, PqScene::kPageInGlow, "Inner Glow"));
    VERI_T("AddForm(&emboss,fEmboss,\"Emboss\")", AddForm(&emboss, PqScene::kPageEmboss, "Emboss"));
    VERI_T("AddForm(&stroke,fStroke,\"Stroke\")", AddForm(&stroke, PqScene::kPageStroke, "Stroke"));
    VERI_T("AddForm(&glitter,fGlitter,\"Gloss\")", AddForm(&glitter, PqScene::kPageGlitter, "Gloss"));
    VERI_T("AddForm(&reflect,fReflect,\"Reflection\")", AddForm(&reflect, PqScene::kPageReflect, "Reflection"));
    ComboBox* list = List();
    // The remembered page may not apply to this selection. The first entry then stands in and
    // becomes the remembered page.
    if (list && list->GetCurSel() < 0 && list->GetCount() > 0) {
        list->SetCurSel(0);
        g_page = PqScene::kPageGeneral;
    }
    // cur is still null, so whichever form is selected is shown and its values are loaded.
    OnSelChange();
    Place();
    // What the forms change from now on is one step of its own, which Cancel takes back.
    if (StBase::gscene) StBase::gscene->EndRun(VeForm::EditRun());
    Show(SHOW_NORMAL);
    // Set last: until now, activation messages from showing the window are ignored by WndProc and
    // cannot close the dialog.
    active = 1;
    return true;
}

Point StyleDlg::Placement(Point c, Size d, Size s)
{
    int x = c.x - d.cx / 2, y = c.y - d.cy / 2;
    // Only the top-left corner is tested; Place checks the whole rectangle afterwards.
    if (x < kEdge || y < kEdge || x > s.cx - kFar || y > s.cy - kFar) {
        x = s.cx * 3 / 4 - d.cx / 2;
        y = s.cy / 3 - d.cy / 2;
    }
    return {x, y};
}

void StyleDlg::Place()
{
    const ScreenInfo sc = WindowSystem::Get()->Screen();
    const Rect wr = GetWindowRect();
    // A position never saved reads as (0,0), which fails the edge test and gives the fallback
    // spot.
    const Point c(Settings::GetInt("StyleDlg", "Cx", 0), Settings::GetInt("StyleDlg", "Cy", 0));
    const Point at = Placement(c, wr.GetSize(), Size(sc.widthPx, sc.heightPx));
    Rect r(at, wr.GetSize());
    VERI_T("SetWindowPos(NULL,cx,cy,0,0,SWP_NOOWNERZORDER|SWP_NOSIZE|SWP_NOZORDER)", (Move(r), true));
    // When any edge still leaves the screen, for instance when a stored position came from a
    // larger screen, the dialog is centred over the parent's top-level window, or over the whole
    // screen when the parent is gone.
    if (r.right > sc.widthPx || r.bottom > sc.heightPx || r.top < 0 || r.left < 0) {
        // Centred over the parent instead, as far as the screen allows.
        Wnd* p = Wnd::FromHandle(parent_);
        const Rect pr = p ? p->GetTopLevel()->GetWindowRect() : Rect(0, 0, sc.widthPx, sc.heightPx);
        const Point pc = pr.CenterPoint();
        Move(Rect(Point(pc.x - r.Width() / 2, pc.y - r.Height() / 2), r.GetSize()));
    }
}

// Maps each of the eleven page ids to its form member; any other id gives null, and OnSelChange
// then does nothing.
VeForm* StyleDlg::FormOf(int sid)
{
    switch (sid) {
    case PqScene::kPageGeneral: return &general;
    case PqScene::kPageText: return &text;
    case PqScene::kPageFill: return &grad;
    case PqScene::kPageOutShad: return &outshad;
    case PqScene::kPageOutGlow: return &outglow;
    case PqScene::kPageInShad: return &inshad;
    case PqScene::kPageInGlow: return &inglow;
    case PqScene::kPageEmboss: return &emboss;
    case PqScene::kPageStroke: return &stroke;
    case PqScene::kPageGlitter: return &glitter;
    case PqScene::kPageReflect: return &reflect;
    default: return nullptr;
    }
}

int StyleDlg::CurrentPage() const
{
    ComboBox* list = List();
    const int sel = list ? list->GetCurSel() : -1;
    // Gives 0 when there is no list or no selection.
    return sel >= 0 ? static_cast<int>(list->GetItemData(sel)) : 0;
}

std::vector<int> StyleDlg::ListedPages() const
{
    std::vector<int> ids;
    if (ComboBox* list = List())
        for (int i = 0; i < list->GetCount(); ++i) ids.push_back(static_cast<int>(list->GetItemData(i)));
    return ids;
}

bool StyleDlg::SelectPage(int page)
{
    ComboBox* list = List();
    if (!list) return false;
    // The first entry carrying the id wins. OnSelChange then swaps in its form, and does nothing
    // when that form is already shown.
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetItemData(i) != page) continue;
        list->SetCurSel(i);
        OnSelChange();
        return true;
    }
    return false;
}

void StyleDlg::OnSelChange()
{
    VeForm* form = FormOf(CurrentPage());
    // Skipping the form already shown avoids reloading its values, which would throw away nothing
    // but still redraw it.
    if (form && form != cur) ShowForm(form);
}

void StyleDlg::ShowForm(VeForm* form)
{
    if (!VERI_T("form!=NULL", form != nullptr)) return;
    Wnd* place = GetItem(IDC_STYLE_PLACE);
    if (place) form->Move(place->GetPlacement(), true);
    form->Show(SHOW_NOACTIVATE);
    // Values are reloaded on every switch, so a page reflects edits made elsewhere while it was
    // hidden.
    form->ReloadValues();
    // The new form is shown before the old one is hidden.
    if (cur && cur != form) cur->Show(SHOW_HIDE);
    cur = form;
}

bool StyleDlg::OnCommand(int id, unsigned code, WndHandle control)
{
    if (id == IDC_STYLE_LIST && code == COMBO_SELCHANGE) {
        OnSelChange();
        return true;
    }
    if (code == BUTTON_CLICKED && id == IDC_STYLE_CLOSE) {
        OnBtnClose();
        return true;
    }
    if (code == BUTTON_CLICKED && id == IDC_STYLE_CANCEL) {
        OnBtnCancel();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

void StyleDlg::OnBtnClose()
{
    // Close and CloseKeeping tell the main window; Escape and the close box, which reach OnCancel
    // directly, do not.
    WindowSystem::Get()->Post(parent_, WMU_REFRESHRECENT, 0, 0);
    OnCancel();
}

void StyleDlg::OnBtnCancel()
{
    // Only the forms' own step goes back: with nothing changed, or an edit made elsewhere
    // since, Undo would take back somebody else's work.
    if (StBase::gscene && StBase::gscene->RunHolds(VeForm::EditRun())) StBase::gscene->Undo();
    OnCancel();
}

// The one path by which the dialog ends. Example: a window from 100 to 400 across stores Cx = 250.
void StyleDlg::OnCancel()
{
    const Rect wr = GetWindowRect();
    Settings::WriteInt("StyleDlg", "Cx", (wr.left + wr.right) / 2);
    Settings::WriteInt("StyleDlg", "Cy", (wr.top + wr.bottom) / 2);
    // Cleared before Destroy, so activation messages sent while the window goes cannot call
    // CloseKeeping again.
    active = 0;
    KillTimer(kWatchTimer);
    // Only clears the record when it points at this window.
    if (g_open == Handle()) g_open = 0;
    // With auto-delete on, the object may be gone after Destroy, so nothing follows it.
    VERI_T("DestroyWindow()", (Destroy(), true));
}

bool StyleDlg::InTree(WndHandle h) const
{
    WindowSystem* ws = WindowSystem::Get();
    // Walks up through parents and owners: a picker owned by a swatch of a form belongs here.
    for (int guard = 0; h && guard < 1000; ++guard) {
        if (h == Handle()) return true;
        const WndHandle up = ws->Parent(h);
        h = up ? up : ws->Owner(h);
    }
    return false;
}

void StyleDlg::CloseKeeping()
{
    WindowSystem::Get()->Post(parent_, WMU_REFRESHRECENT, 0, 0);
    OnCancel();
}

bool StyleDlg::Leaving(WndHandle to) const
{
    // A modal window the dialog opened (the gradient editor, a message) runs its own loop
    // over the dialog: closing under it would pull the window from under that loop's caller.
    return !InTree(to) && !WindowSystem::Get()->IsBlockedByModal(Handle());
}

LResult StyleDlg::WndProc(unsigned msg, WParam w, LParam l)
{
    if (msg == MSG_ACTIVATE && active) {
        // The low word of w is the activation state, and l is the window on the other side of the
        // change.
        if ((w & 0xffff) != ACTIVATE_INACTIVE) {
            // Regaining activation ends any watch started for an owned window.
            KillTimer(kWatchTimer);
        } else if (!Leaving(static_cast<WndHandle>(l))) {
            // A window the dialog opened took over; activation may leave from there.
            SetTimer(kWatchTimer, kWatchMs);
        } else {
            CloseKeeping();
            // Returns at once: the dialog has been destroyed, so Dialog::WndProc must not handle
            // the message.
            return 0;
        }
    }
    if (msg == MSG_TIMER && w == kWatchTimer) {
        // Activation moving from an owned window to an outside one does not reach this dialog, so
        // the timer polls the active window instead.
        if (active && Leaving(WindowSystem::Get()->Active())) CloseKeeping();
        return 0;
    }
    return Dialog::WndProc(msg, w, l);
}
