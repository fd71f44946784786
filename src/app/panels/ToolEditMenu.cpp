// The edit panel's six menus: their rows, what the rows do and the live sliders.
#include "app/panels/ToolEdit.h"

#include "app/commands/Commands.h"
#include "app/dialogs/InstallFonts.h"
#include "app/main/MainWnd.h"
#include "controls/StyleDlg.h"
#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kDisabled = 3, kToggle = 2;
constexpr const char* kClose = "door_out.png";

PqScene& Doc() { return *StBase::gscene; }

// The compose menu's rows of the command table; a row's id is its place here from 1, then
// "Close".
const Command kComposeRows[] = {
    Command::SceneBringCloser, Command::SceneSendFarther, Command::SceneBringToFront, Command::SceneSendToBack,
    Command::SceneGroup,       Command::SceneUngroup,     Command::SceneRemove,       Command::SceneDuplicate,
};
constexpr int kComposeCount = static_cast<int>(std::size(kComposeRows));
// The compose rows a separator follows.
constexpr bool SeparatorAfter(int id) { return id == 4 || id == 6 || id == kComposeCount; }

// The styles menu's rows after "General...": one page each, by the page's id. "Close" comes
// last; its id is the Text page's, which this menu does not list.
struct StylesRow {
    int page;
    const char* text;
};
const StylesRow kStylesEffects[] = {
    {PqScene::kPageFill, "Fill Shape..."},       {PqScene::kPageOutShad, "Drop Shadow..."},
    {PqScene::kPageOutGlow, "Outer Glow..."},    {PqScene::kPageInShad, "Inner Shadow..."},
    {PqScene::kPageInGlow, "Inner Glow..."},     {PqScene::kPageStroke, "Stroke..."},
    {PqScene::kPageGlitter, "Gloss..."},         {PqScene::kPageReflect, "Reflection..."},
};
constexpr int kStylesClose = 11;
// The Colors menu's row past its sliders, and the Text menu's rows around its font list.
constexpr int kColorsAdvanced = 4, kTextFirst = 1, kTextFonts = 3;

} // namespace

int ToolEdit::InitMenuScale(SMenu* m)
{
    m->AddText(1, "Keep Proportions", "lock.png", kToggle);
    m->Separator();
    m->AddSlider(2, "Width 100%");
    m->AddSlider(3, "Height 100%");
    m->Separator();
    m->AddText(4, "Close", kClose);
    keepprop = 1;
    m->ShowIcon(1);
    SetPivot();
    wfactor = hfactor = 1.0f;
    return 1;
}

int ToolEdit::InitMenuRotate(SMenu* m)
{
    m->AddSlider(1, "Rotate 0");
    m->Separator();
    m->AddSlider(2, "Flip (Horizontal) 0");
    m->AddSlider(3, "Flip (Vertical) 0");
    m->Separator();
    m->AddText(6, "Close", kClose);
    SetPivot();
    fhangle = fvangle = rotangle = 0;
    kx = ky = 0;
    return 1;
}

int ToolEdit::InitMenuColors(SMenu* m)
{
    m->AddSlider(1, "Hue: 0");
    m->AddSlider(2, "Saturation: 0");
    m->AddSlider(3, "Lightness: 0");
    m->Separator();
    Commands::AddToMenu(*m, kColorsAdvanced, Command::EditFillStyles);
    m->AddText(5, "Close", kClose);
    hshift = sshift = lshift = 0;
    clrs.clear();
    Doc().GetColorRefs(clrs, 1);
    clrs0.clear();
    for (const Vec3* c : clrs) clrs0.push_back(*c);
    return 1;
}

// A shape made of several pieces splits into them where a group would ungroup.
int ToolEdit::InitMenuCompose(SMenu* m)
{
    for (int id = 1; id <= kComposeCount; ++id) {
        const Command c = kComposeRows[id - 1];
        const CommandRow& r = Commands::Row(c);
        const char* text = c == Command::SceneUngroup && Doc().CanUngroup() >= 2 ? "Disjoin Shape" : r.text;
        m->AddText(id, text, r.icon, Commands::Enabled(c) ? 0 : kDisabled);
        if (SeparatorAfter(id)) m->Separator();
    }
    m->AddText(kComposeCount + 1, "Close", kClose);
    return 1;
}

int ToolEdit::InitMenuStyles(SMenu* m)
{
    PqScene& d = Doc();
    const int n = d.CountSelected(PQO_SHAPE) + d.CountSelected(PQO_TEXT);
    // The style dialog's first page, which Ctrl+S opens too.
    Commands::AddToMenu(*m, PqScene::kPageGeneral, Command::EditStyles, "General...#Ctrl S");
    m->Separator();
    for (const StylesRow& e : kStylesEffects) {
        const bool on = e.page == PqScene::kPageFill ? n > 0 : d.GetEffectState(e.page) == 1;
        const bool always = e.page == PqScene::kPageGlitter || e.page == PqScene::kPageReflect;
        m->AddText(e.page, e.text, on ? "tick_circle.png" : nullptr, n > 0 || always ? 0 : kDisabled);
    }
    m->Separator();
    m->AddText(kStylesClose, "Close", kClose);
    return 1;
}

int ToolEdit::InitMenuText(SMenu* m)
{
    if (Doc().CountSelected(PQO_TEXT) > 0) Commands::AddToMenu(*m, kTextFirst, Command::EditTextStyles, "Styles...");
    else Commands::AddToMenu(*m, kTextFirst, Command::SceneNewLine);
    m->Separator();
    m->AddFontList(UiEnv::T(275), UiEnv::T(200));
    m->Separator();
    Commands::AddToMenu(*m, kTextFonts, Command::HelpFonts, "Add Fonts...");
    m->Separator();
    m->AddText(4, "Close", kClose);
    return 1;
}

// The style dialog over the main window on a page (it deletes itself when it closes).
void ToolEdit::OpenStyles(int page)
{
    Wnd* prnt = GetOwner();
    if (VERI_T("prnt!=NULL", prnt != nullptr)) StyleDlg::Open(prnt, page);
}

int ToolEdit::ClickMenuScale(int id)
{
    if (id != 1 || !menu) return 1;
    keepprop = !keepprop;
    menu->ShowIcon(keepprop);
    if (keepprop) {
        menu->SetSPos(2, 100);
        menu->SetSPos(3, 100);
        VERI_T("Scale(2,100)", Scale(2, 100));
    }
    return 1;
}

int ToolEdit::ClickMenuRotate(int) { return 1; }

int ToolEdit::ClickMenuColors(int id)
{
    if (id == kColorsAdvanced) PostToMain(Command::EditFillStyles);
    return 1;
}

int ToolEdit::ClickMenuCompose(int id)
{
    if (id >= 1 && id <= kComposeCount) Commands::Run(kComposeRows[id - 1], nullptr);
    return 1;
}

// A row opens its page; "Close" only closes the menu.
int ToolEdit::ClickMenuStyles(int id)
{
    const bool listed = id == PqScene::kPageGeneral ||
                        std::any_of(std::begin(kStylesEffects), std::end(kStylesEffects),
                                    [id](const StylesRow& e) { return e.page == id; });
    if (listed) OpenStyles(id);
    return 1;
}

// The first row makes a text line when none is selected; either way the text page opens.
int ToolEdit::ClickMenuText(int id)
{
    if (id == kTextFirst) {
        if (Doc().CountSelected(PQO_TEXT) == 0) Commands::Run(Command::SceneNewLine, nullptr);
        PostToMain(Command::EditTextStyles);
    } else if (id == kTextFonts) {
        // The font dialog's own command, but over the panel the row was chosen in.
        InstallFonts dlg(this);
        dlg.DoModal();
    }
    return 1;
}

// A window command goes to the main window as the message its other windows post.
void ToolEdit::PostToMain(Command c)
{
    Wnd* prnt = GetOwner();
    if (VERI_T("prnt!=NULL", prnt != nullptr)) Commands::Post(*prnt, c);
}

int ToolEdit::ScalePercent(int p)
{
    double f;
    if (p >= 100) f = (std::exp((p - 100) * 0.04158883084) * 0.1428571429) + 0.8571428571;
    else f = 1.0 / (std::exp((100 - p) * 0.09169934958) * 0.01030927835 + 0.9896907216);
    return int(f * 100 + 0.5);
}

int ToolEdit::Scale(int id, int p)
{
    if (id != 2 && id != 3) return 1;
    if (!menu || !menu->open || !MenuStillValid()) {
        CloseMenu();
        return 1;
    }
    if (keepprop) {
        menu->SetSPos(2, p);
        menu->SetSPos(3, p);
    }
    const int c = ScalePercent(p);
    if (id == 2 || keepprop) {
        SetLabel(2, "Width %d%%", c);
        wfactor = float(c) / 100.0f;
    }
    if (id == 3 || keepprop) {
        SetLabel(3, "Height %d%%", c);
        hfactor = float(c) / 100.0f;
    }
    SceneEdit live(Doc(), SceneEdit::kNoStep);
    Doc().ScaleSel(wfactor, hfactor, pivot, 0);
    return 1;
}

int ToolEdit::Rotate(int id, int p)
{
    if (id < 1 || id > 3) return 1;
    if (!menu || !menu->open || !MenuStillValid()) {
        CloseMenu();
        return 1;
    }
    const int d = (p - 100) * 180 / 100;
    const float a = float(d) * 3.1415927f / 180.0f;
    static const char* const kLabels[] = {"Rotate %d", "Flip (Horizontal) %d", "Flip (Vertical) %d"};
    SetLabel(id, kLabels[id - 1], d);
    (id == 1 ? rotangle : id == 2 ? fhangle : fvangle) = a;
    SceneEdit live(Doc(), SceneEdit::kNoStep);
    Doc().RotateSel(fhangle, fvangle, pivot, rotangle, kx, ky);
    return 1;
}

Vec3 ToolEdit::ShiftColor(const Vec3& c, float dh, float ds, float dl)
{
    float h = c.x + dh;
    if (h > 239.0f) h -= 239.0f;
    if (h < 0.0f) h += 239.0f;
    return Vec3(h, std::clamp(c.y + ds, 0.0f, 240.0f), std::clamp(c.z + dl, 0.0f, 240.0f));
}

int ToolEdit::Colors(int id, int p)
{
    if (id < 1 || id > 3) return 1;
    if (!menu || !menu->open || !MenuStillValid()) {
        CloseMenu();
        return 1;
    }
    const int v = p - 100;
    static const char* const kLabels[] = {"Hue: %d", "Saturation: %d", "Lightness: %d"};
    SetLabel(id, kLabels[id - 1], v);
    if (id == 1) hshift = float(v) * 1.195f;
    else if (id == 2) sshift = float(v) * 2.4f;
    else lshift = float(v) * 2.4f;
    const size_t nc = clrs.size();
    if (!VERI_T("clrs0.size()==nc", clrs0.size() == nc)) return 1;
    {
        // Every move of the sliders while the menu is open is one step.
        SceneEdit edit(Doc(), SceneEdit::kRun, this);
        for (size_t i = 0; i < nc; ++i) *clrs[i] = ShiftColor(clrs0[i], hshift, sshift, lshift);
        Doc().InvalidateSelected();
    }
    // The step the first move took is the menu's own.
    KeepMenuValid();
    return 1;
}
