/*
 * Runs the modal gradient editor over a swatch's gradient and keeps a copy of it for Cancel.
 * OnInitDialog makes the real controls on hidden placeholder statics, disables the program's other
 * top-level windows, loads the presets and fills the stop editors. Clicks and drags on the two
 * stop bars decide which stop list is active. SyncStop then moves values between the selected stop
 * and the colour swatch or opacity slider, repaints, and posts WMU_VALUECHANGED to the swatch. The
 * setting counter keeps the editor's own list selections from being taken as user choices.
 */
#include "controls/GradientBar.h"

#include "controls/GradName.h"
#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace {

// The last entry of the presets list; it carries no item data, which is how a preset pick is told
// apart from it.
constexpr const char* kCustom = "Custom";

} // namespace

// The font the hue and opacity sliders made in PlaceControls draw their value text in.
GradientBar::GradientBar() : Dialog(Layout()) { font = UiFont::Get(FontSpec{"Arial", 8}); }

GradientBar::~GradientBar() = default;

// Item rectangles are in dialog units; the hidden statics only reserve room for the controls
// PlaceControls makes in their place.
DlgTemplate GradientBar::Layout()
{
    constexpr unsigned tab = STYLE_TABSTOP;
    DlgTemplate t;
    t.caption = "Gradient Tool";
    t.cx = 173;
    t.cy = 127;
    t.font = FontSpec{"MS Sans Serif", 8};
    t.items = {
        DlgItem{CtlKind::Static, -1, "Preset:", {3, 9, 26, 8}, STATIC_RIGHT},
        DlgItem{CtlKind::DropList, IDC_GRAD_PRESETS, "", {32, 7, 94, 149}, tab},
        DlgItem{CtlKind::PushButton, IDC_GRAD_SAVE, "Save...", {131, 8, 35, 11}, tab},
        DlgItem{CtlKind::Static, -1, "Style:", {8, 26, 21, 8}, STATIC_RIGHT},
        DlgItem{CtlKind::DropList, IDC_GRAD_STYLE, "", {32, 24, 56, 30}, tab},
        // The sliders are tall enough for their value text above the groove.
        DlgItem{CtlKind::Static, IDC_GRAD_HUEPLACE, "", {93, 22, 73, 16}, STYLE_HIDDEN},
        DlgItem{CtlKind::Static, IDC_GRAD_BARSPLACE, "", {7, 44, 159, 31}, STYLE_HIDDEN},
        DlgItem{CtlKind::Static, IDC_GRAD_STOPLABEL, "Stop:", {7, 85, 17, 8}},
        DlgItem{CtlKind::Static, IDC_GRAD_CLRPLACE, "", {24, 83, 28, 12}, STYLE_HIDDEN},
        DlgItem{CtlKind::Static, IDC_GRAD_OPACPLACE, "", {57, 80, 68, 16}, STYLE_HIDDEN},
        DlgItem{CtlKind::PushButton, IDC_GRAD_DELETE, "Delete", {131, 83, 35, 11}, tab},
        DlgItem{CtlKind::Static, -1, "", {7, 100, 159, 1}, STATIC_ETCHEDLINE},
        DlgItem{CtlKind::PushButton, IDC_GRAD_OK, "OK", {64, 106, 49, 14}, tab | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {117, 106, 49, 14}, tab},
    };
    return t;
}

// Answers -1 for a null gradient without showing anything. The copy taken here is what Cancel
// restores; the swatch handle is where every change notice is posted.
int GradientBar::DoEdit(GradData* gradient, BaseButton* owner)
{
    if (!gradient) return -1;
    gd = gradient;
    copy = *gradient;
    swatch = owner ? owner->Handle() : 0;
    holder = owner ? owner->GetTopLevel() : nullptr;
    const int r = DoModal(holder);
    WakeOthers();  // also when the window went without an answer
    return r;
}

void GradientBar::StillOthers()
{
    WindowSystem* ws = WindowSystem::Get();
    if (!ws) return;
    // Handles are handed out in order and never reused: every window made before this one
    // has a smaller handle. The holder stays as it is: the modal run itself keeps it still.
    const WndHandle keep = holder ? holder->Handle() : 0;
    // A window with a parent is left alone, and so is one already disabled, so that WakeOthers
    // re-enables only what this call disabled.
    for (WndHandle h = 1; h < Handle(); ++h) {
        if (h == keep || !ws->Exists(h) || ws->Parent(h) || !ws->IsEnabled(h)) continue;
        ws->Enable(h, false);
        stilled.push_back(h);
    }
}

void GradientBar::WakeOthers()
{
    // A window may have been destroyed meanwhile, hence the Exists check. Clearing the list makes
    // a second call, as DoEdit makes after Finish, do nothing.
    if (WindowSystem* ws = WindowSystem::Get())
        for (WndHandle h : stilled)
            if (ws->Exists(h)) ws->Enable(h, true);
    stilled.clear();
}

// Wakes the other windows before the dialog ends, so they take input as soon as it is gone.
void GradientBar::Finish(int result)
{
    WakeOthers();
    EndDialog(result);
}

// The editor lives only for this call; DoEdit's answer is dropped, because the gradient has
// already been changed in place.
void GradientBar::EditHook(ColorBtn2& btn, GradData& gradient)
{
    GradientBar bar;
    bar.DoEdit(&gradient, &btn);
}

ComboBox* GradientBar::PresetList() const { return Item<ComboBox>(IDC_GRAD_PRESETS); }

void GradientBar::EnableItem(int id, bool on)
{
    if (Wnd* w = GetItem(id)) w->Enable(on);
}

void GradientBar::Choose(ComboBox* list, int index)
{
    if (!list) return;
    // A counter rather than a flag, so a nested use does not clear it for the outer one.
    ++setting;
    list->SetCurSel(index);
    --setting;
}

void GradientBar::Notify()
{
    // Every change, including a Cancel, is reported by this one message to the swatch handle taken
    // in DoEdit.
    if (WindowSystem* ws = WindowSystem::Get()) ws->Post(swatch, WMU_VALUECHANGED, 0, 0);
}

void GradientBar::ClosePickers()
{
    // Both bars' pickers point into stop lists, so callers run this before replacing or erasing
    // stops.
    ops.ClosePicker();
    cls.ClosePicker();
}

void GradientBar::PlaceControls()
{
    // Hides a placeholder and answers its rectangle; the answer is an empty Rect when the item is
    // missing.
    auto place = [this](int id) {
        Rect r;
        if (Wnd* w = GetItem(id)) {
            r = w->GetPlacement();
            w->Show(SHOW_HIDE);
        }
        return r;
    };
    Rect rc = place(IDC_GRAD_HUEPLACE);
    VERI_T("hue.Create(\"Shift Colors: %d%%\",-50,50,font,1,0,rc,this,IDC_GRAD_HUE)",
           hue.Create("Shift Colors: %d%%", -50, 50, font, 1, 0, rc, this, IDC_GRAD_HUE));
    rc = place(IDC_GRAD_OPACPLACE);
    VERI_T("opac.Create(\"Opacity Stop: %d%%\",0,100,font,1,0,rc,this,IDC_GRAD_OPAC)",
           opac.Create("Opacity Stop: %d%%", 0, 100, font, 1, 0, rc, this, IDC_GRAD_OPAC));
    rc = place(IDC_GRAD_CLRPLACE);
    VERI_T("cbtn.Create(this,rc,IDC_GRAD_CLR)", cbtn.Create(this, rc, IDC_GRAD_CLR));

    // The bars are given pointers into gd's lists, so gd must be set (by DoEdit) before this runs.
    view.gd = gd;
    rc = place(IDC_GRAD_BARSPLACE);
    const int bar = UiEnv::T(16);
    // The placeholder splits into an opacity bar along its top, a colour bar along its bottom, and
    // the preview strip between them, inset 5 scaled units at the sides and 17 at the top and
    // bottom.
    Rect rc1(rc.left, rc.top, rc.right, rc.top + bar);
    VERI_T("ops.Create(this,rc1,&gd->opacs,1,IDC_GRAD_OPSL)", ops.Create(this, rc1, &gd->opacs, 1, IDC_GRAD_OPSL));
    rc1 = Rect(rc.left, rc.bottom - bar, rc.right, rc.bottom);
    VERI_T("cls.Create(this,rc1,&gd->colors,0,IDC_GRAD_CLSL)", cls.Create(this, rc1, &gd->colors, 0, IDC_GRAD_CLSL));
    rc1 = Rect(rc.left + UiEnv::T(5), rc.top + UiEnv::T(17), rc.right - UiEnv::T(5), rc.bottom - UiEnv::T(17));
    VERI_T("view.Create(this,rc1,IDC_GRAD_GRV)", view.Create(this, rc1, IDC_GRAD_GRV));
}

bool GradientBar::OnInitDialog()
{
    Dialog::OnInitDialog();
    // A dialog opened without DoEdit has no gradient and closes at once as cancelled.
    if (!VERI_T("p!=NULL", gd != nullptr)) {
        Finish(ID_CANCEL);
        return false;
    }
    if (holder && holder->IsWindow()) {
        const Rect o = holder->GetWindowRect(), me = GetWindowRect();
        // The dialog opens offset down and to the right of the holder's top-left corner.
        const Point at(o.left + UiEnv::T(20), o.top + UiEnv::T(30));
        Move(Rect(at, me.GetSize()));
    }
    if (ComboBox* style = Item<ComboBox>(IDC_GRAD_STYLE)) {
        style->AddString("Linear");
        style->AddString("Smooth");
    }
    // Order matters: the controls must exist before ResetSelection sets the hue slider, and
    // StillOthers needs this window's handle, which bounds its scan.
    PlaceControls();
    StillOthers();
    ResetSelection();
    // A missing or damaged file has been reported; the editor works on without presets.
    LoadPresets();
    // Loads the first colour stop into the swatch; LoadPresets has already left the list on
    // Custom.
    SyncStop(1, 1);
    // A linear gradient cannot be made smooth here; a smooth one may become linear.
    if (gd->style == 0) EnableItem(IDC_GRAD_STYLE, false);
    return true;
}

void GradientBar::ResetSelection()
{
    // Clears every selection, makes the colour bar active with its first stop selected, and sets
    // the hue slider to zero. The shift is zeroed without being undone, so the current colours
    // become the new base.
    for (GradStop& s : gd->colors) s.selected = 0;
    for (GradStop& s : gd->opacs) s.selected = 0;
    active = 0;
    if (!gd->colors.empty()) gd->colors.front().selected = 1;
    Choose(Item<ComboBox>(IDC_GRAD_STYLE), gd->style ? 1 : 0);
    hue.SetValue(0);
    shift = 0;
}

void GradientBar::SyncStop(int toEditor, int markCustom)
{
    std::vector<GradStop>& list = ActiveStops();
    // Without a selected stop the first one is taken and marked; an empty list leaves sel null,
    // and only the enabling and repaint run.
    GradStop* sel = nullptr;
    for (GradStop& s : list)
        if (s.selected) {
            sel = &s;
            break;
        }
    if (!sel && !list.empty()) {
        sel = &list.front();
        sel->selected = 1;
    }
    // The last entry is Custom, because LoadPresets always adds it last.
    if (markCustom)
        if (ComboBox* p = PresetList()) Choose(p, p->GetCount() - 1);
    if (sel) {
        if (toEditor) {
            if (active) {
                // The value is truncated: an opacity of 0.756 shows as 75.
                opac.SetValue(int(sel->opacity * 100.0f));
            } else {
                cbtn.clr = sel->color;
                cbtn.RedrawNow();
            }
        } else if (active) {
            sel->opacity = float(opac.GetValue()) / 100.0f;
        } else {
            sel->color = cbtn.clr;
        }
    }
    // Delete is off at two stops, matching OnDeleteStop, which never goes below two.
    EnableItem(IDC_GRAD_DELETE, list.size() > 2);
    EnableItem(IDC_GRAD_STOPLABEL, !active);
    cbtn.Enable(!active);
    opac.Enable(active != 0);
    // Save is offered only after an edit; a fresh preset pick (markCustom 0) turns it off.
    EnableItem(IDC_GRAD_SAVE, markCustom != 0);
    view.RedrawNow();
    ops.RedrawNow();
    cls.RedrawNow();
    Notify();
}

// Each colour stop's hue moves by the difference from the shift already applied, so the total
// follows the slider value. Example: going from 10 to 25 gives a step of 0.15 * 239 = 35.85; a hue
// of 220 becomes 255.85 and wraps to 16.85.
void GradientBar::ShiftHue(int d)
{
    if (d == shift) return;
    const float step = float(d - shift) / 100.0f * 239.0f;
    for (GradStop& s : gd->colors) {
        s.color.x += step;
        if (s.color.x < 0) s.color.x += 239.0f;
        else if (s.color.x > 239.0f) s.color.x -= 239.0f;
    }
    shift = d;
    SyncStop(1, 1);
}

void GradientBar::OnDeleteStop()
{
    std::vector<GradStop>& list = ActiveStops();
    // At two stops nothing is erased.
    if (list.size() <= 2) return;
    // This runs before the erase, which moves the stops the pickers point at.
    ClosePickers();
    const auto it = std::find_if(list.begin(), list.end(), [](const GradStop& s) { return s.selected != 0; });
    if (it != list.end()) list.erase(it);
    for (GradStop& s : list) s.selected = 0;
    // Reselects the first stop so the editors always show one.
    list.front().selected = 1;
    SyncStop(1, 1);
}

void GradientBar::OnStyleChange()
{
    // GetCurSel answers -1 when nothing is chosen; that is taken as style 0.
    if (ComboBox* style = Item<ComboBox>(IDC_GRAD_STYLE)) gd->style = std::max(style->GetCurSel(), 0);
    SyncStop(1, 1);
}

void GradientBar::OnPresetChange()
{
    ComboBox* p = PresetList();
    if (!p || p->GetCurSel() < 0) return;
    ClosePickers();
    // The item data holds a pointer into presets; the Custom entry's data is null.
    const GradPreset* preset = reinterpret_cast<const GradPreset*>(p->GetItemData(p->GetCurSel()));
    // Choosing Custom keeps the current stops and only resets the selection.
    if (!preset) {
        ResetSelection();
        view.RedrawNow();
        ops.RedrawNow();
        cls.RedrawNow();
        return;
    }
    gd->colors = preset->gd.colors;
    gd->opacs = preset->gd.opacs;
    gd->style = preset->gd.style;
    ResetSelection();
    // markCustom 0 keeps the list on the chosen preset and leaves Save disabled.
    SyncStop(1, 0);
}

void GradientBar::OnSavePreset()
{
    GradName dlg(this, "Gradient Preset Name", "Preset Name:");
    // A cancelled name dialog or an empty name saves nothing.
    if (dlg.Run() != ID_OK || dlg.name.empty()) return;
    auto preset = std::make_unique<GradPreset>();
    // The whole gradient is stored, selection flags included.
    preset->gd = *gd;
    preset->name = dlg.name;
    presets.push_back(std::move(preset));
    VERI_T("SavePresets()", SavePresets());
    // Reloading rebuilds the list with the new entry, and the list ends on Custom.
    LoadPresets();
}

bool GradientBar::DeleteSelectedPreset()
{
    ComboBox* p = PresetList();
    if (!p || p->GetCurSel() < 0) return false;
    const auto* preset = reinterpret_cast<const GradPreset*>(p->GetItemData(p->GetCurSel()));
    if (!preset) return false;
    // Matched by address, because the list's item data is the preset's pointer.
    std::erase_if(presets, [preset](const std::unique_ptr<GradPreset>& q) { return q.get() == preset; });
    VERI_T("SavePresets()", SavePresets());
    LoadPresets();
    return true;
}

int GradientBar::LoadPresets()
{
    const std::string path = GradPresets::ReadPath();
    GradPresetList got;
    // Loads into a separate list so a failed read leaves presets untouched.
    const int ok = GradPresets::Load(path, got);
    if (ok) presets = std::move(got);
    else ShowMessage("File could not be opened: " + path, MsgOk);
    if (ComboBox* p = PresetList()) {
        // Keeps OnCommand from acting on the selection changes made during the rebuild.
        ++setting;
        p->ResetContent();
        for (const auto& preset : presets) {
            const int i = p->AddString(preset->name);
            // The raw pointer stays valid until presets changes, and every change to presets is
            // followed by this rebuild.
            if (VERI_T("p>=0", i >= 0)) p->SetItemData(i, reinterpret_cast<intptr_t>(preset.get()));
        }
        const int c = p->AddString(kCustom);
        VERI_T("p>=0", c >= 0);
        p->SetCurSel(c);
        --setting;
    }
    return ok;
}

int GradientBar::SavePresets()
{
    // A failed write is only reported; callers reload the presets either way.
    const std::string path = GradPresets::WritePath();
    if (!GradPresets::Save(path, presets)) ShowMessage("Gradient presets file could not be saved: " + path, MsgOk);
    return 1;
}

void GradientBar::OnCancel()
{
    ClosePickers();
    // Restores the whole gradient (stops, style and selection flags), then tells the swatch so the
    // document shows it again.
    if (gd) *gd = copy;
    Notify();
    Finish(ID_CANCEL);
}

bool GradientBar::OnCommand(int id, unsigned code, WndHandle control)
{
    switch (id) {
    case IDC_GRAD_DELETE:
        if (code == BUTTON_CLICKED) OnDeleteStop();
        return true;
    case IDC_GRAD_SAVE:
        if (code == BUTTON_CLICKED) OnSavePreset();
        return true;
    case IDC_GRAD_OK:
        if (code == BUTTON_CLICKED) Finish(ID_OK);
        return true;
    case IDC_GRAD_STYLE:
        // Selection changes made by the editor itself, while setting is above zero, are ignored.
        if (code == COMBO_SELCHANGE && !setting) OnStyleChange();
        return true;
    case IDC_GRAD_PRESETS:
        if (code == COMBO_SELCHANGE && !setting) OnPresetChange();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

LResult GradientBar::WndProc(unsigned msg, WParam w, LParam l)
{
    // w carries the id of the control that sent the message.
    if ((msg == WMU_CLICK || msg == WMU_DRAG || msg == WMU_VALUECHANGED) && gd) {
        switch (int(w)) {
        case IDC_GRAD_CLR:
        case IDC_GRAD_OPAC:
            // The swatch or slider changed, so its value is copied into the selected stop.
            SyncStop(0, 1);
            return 0;
        case IDC_GRAD_OPSL:
            // Activity on the opacity bar clears the colour selection and makes the opacity stops
            // the edited list; the colour bar case below does the reverse.
            for (GradStop& s : gd->colors) s.selected = 0;
            active = 1;
            SyncStop(1, 1);
            return 0;
        case IDC_GRAD_CLSL:
            for (GradStop& s : gd->opacs) s.selected = 0;
            active = 0;
            SyncStop(1, 1);
            return 0;
        case IDC_GRAD_HUE:
            // After shifting, the message goes on to the base handler.
            ShiftHue(hue.GetValue());
            break;
        default: break;
        }
    }
    return Dialog::WndProc(msg, w, l);
}

bool GradientBar::PreTranslateMsg(Msg& m)
{
    if (m.id == MSG_KEYDOWN && m.wParam == VKEY_DELETE) {
        ComboBox* p = PresetList();
        // Walks up from the focused window, since focus may rest on a child of the combo box. When
        // no preset was deleted, as with Custom selected, the Delete key goes on to normal
        // handling.
        for (Wnd* f = GetFocus(); f && p; f = f->GetParent())
            if (f == p) {
                if (DeleteSelectedPreset()) return true;
                break;
            }
    }
    return Dialog::PreTranslateMsg(m);
}
