/*
 * Implements the effect form. OnInitDialog measures the margin and the row height and then calls
 * the subclass's BuildCtrls, which places rows with NextRow and AddCtrl; each new row is filled
 * from the document's GetParam. A row's change arrives as WMU_FORMVALUE, and OnFormValue writes it
 * with SetParam inside a SceneEdit on the shared run before calling OnValueChanged. Clicks, value
 * notices and commands go to the rows in order through RouteToCtrls. OnSize and OnScroll keep a
 * scroll range of hmax (the content) over hcur (the page) and move the rows with ScrollContent.
 */
#include "controls/VeForm.h"

#include <algorithm>
#include <strings.h>

#include "controls/CtrlMsg.h"
#include "controls/Slider2.h"
#include "imaging/Veri.h"
#include "platform/ui/UiMsg.h"
#include "scene/PqObj.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

VeForm::VeForm() : Dialog(Layout()), font1(UiFont::Get(FontSpec{"Arial", 8})) {}

VeForm::~VeForm()
{
    // The rows' windows go with the form's; the rows themselves after that.
    Destroy();
    ctrl.clear();
}

DlgTemplate VeForm::Layout()
{
    DlgTemplate t;
    t.cx = 290;
    t.cy = 247;
    t.font = FontSpec{"Arial", 8};
    t.style = DIALOG_CHILD | STYLE_VSCROLL | STYLE_HIDDEN;
    return t;
}

int VeForm::Create(Wnd* parent)
{
    if (!CreateAsChild(parent, Point(0, 0))) return 0;
    // The client height just after creation becomes the content height that scrolling covers.
    hmax = GetClientRect().Height();
    return 1;
}

bool VeForm::OnInitDialog()
{
    Dialog::OnInitDialog();
    const Rect m = MapDialogRect(DlgRect{0, 0, 5, 5});
    // margin is the mean, in pixels, of five horizontal and five vertical dialog units.
    margin = (m.Width() + m.Height()) / 2;
    // Twelve dialog units, or more where a slider's value text would otherwise sit on its
    // groove: every row keeps one height, so the rows stay in step.
    rowunit = MapDialogRect(DlgRect{0, 0, 0, 12}).Height();
    if (font1) rowunit = std::max(rowunit, Slider2::HeightFor(*font1));
    szx = GetClientRect().Width();
    // Each opening of the dialog builds the rows anew, numbered from the start again.
    cid = kFirstId;
    // With both at 0, the first NextRow places its row exactly one margin from the top.
    rowtop = rowheight = 0;
    BuildCtrls();
    return true;
}

void VeForm::NextRow(int n)
{
    // Example with margin 8 and row unit 20: the first row takes 8..28 and the form becomes 36
    // high; a second row takes 36..56 and the form becomes 64 high.
    rowtop += rowheight + margin;
    rowheight = n * rowunit;
    Move(Rect(0, 0, GetClientRect().Width(), rowtop + rowheight + margin));
}

int VeForm::AddCtrl(std::unique_ptr<FcCtrl> row, int width, const char* key)
{
    // A null row, or a form already at kMaxRows, is dropped with a check; the function returns 1
    // in every case.
    if (!VERI_T("c!=NULL", row != nullptr)) return 1;
    if (!VERI_T("ctrl.GetSize()<100", RowCount() < kMaxRows)) return 1;
    FcCtrl* c = row.get();
    // A right edge of -1 is passed on to the row when width is below 1.
    Rect r1(margin, rowtop, -1, rowtop + rowheight);
    if (width >= 1) r1.right = margin + MapDialogRect(DlgRect{0, 0, width, 0}).Width();
    row->form = this;
    VERI_T("c->Create(this,font1,r1,szx,cid)", row->Create(this, font1, r1, szx, cid));
    row->key = key ? key : "";
    ctrl.push_back(std::move(row));
    // value starts at 0, so a row shows 0 when there is no scene.
    intptr_t value = 0;
    if (StBase::gscene) StBase::gscene->GetParam(c->key.c_str(), &value);
    c->SetValue(value);
    return 1;
}

bool VeForm::NameIs(const std::string& name, const char* want) { return strcasecmp(name.c_str(), want) == 0; }

FcCtrl* VeForm::FindCtrl(const std::string& name) const
{
    // Linear search in row order; the first match wins.
    for (const auto& c : ctrl)
        if (NameIs(c->GetName(), name.c_str())) return c.get();
    return nullptr;
}

intptr_t VeForm::GetCtrlValue(const std::string& name)
{
    FcCtrl* c = FindCtrl(name);
    if (!VERI_T("c!=NULL", c != nullptr)) return 0;
    return c->GetValue();
}

void VeForm::SetCtrlValue(const std::string& name, intptr_t value)
{
    FcCtrl* c = FindCtrl(name);
    if (!VERI_T("c!=NULL", c != nullptr)) return;
    c->SetValue(value);
    // The edit lives to the end of the function, so the SetParam below joins the form's run. The
    // row's display changes first, and OnValueChanged is not called here.
    SceneEdit edit(StBase::gscene, SceneEdit::kRun, EditRun());
    if (StBase::gscene) StBase::gscene->SetParam(c->key.c_str(), value);
}

std::vector<std::string> VeForm::SplitNames(const std::string& list)
{
    std::vector<std::string> names;
    size_t at = 0;
    // The <= keeps an empty last name: "a," gives "a" and "", and an empty list gives one empty
    // name.
    while (at <= list.size()) {
        const size_t comma = std::min(list.find(',', at), list.size());
        if (!VERI_T("n<100", names.size() < kMaxRows)) break;
        names.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return names;
}

void VeForm::EnableCtrls(const std::string& list, int enable)
{
    for (const std::string& name : SplitNames(list)) {
        FcCtrl* c = FindCtrl(name);
        if (VERI_T("c!=NULL", c != nullptr)) c->Enable(enable);
    }
}

void VeForm::ReloadValues()
{
    for (size_t n = 0; n < ctrl.size(); ++n) {
        FcCtrl* c = ctrl[n].get();
        std::string parts[PqObj::kMaxPathParts];
        const int count = PqObj::SplitPath(c->key.c_str(), parts);
        // A row without a path (the gloss presets) keeps what it shows.
        if (count < 2) continue;
        intptr_t value = 0;
        if (StBase::gscene) StBase::gscene->GetParam(c->key.c_str(), &value);
        c->SetValue(value);
        OnValueChanged(parts[count - 1], value, 0);
    }
}

int VeForm::RouteToCtrls(int id, unsigned code)
{
    for (const auto& c : ctrl) {
        if (!VERI_T("ctrl[n]!=NULL", c != nullptr)) continue;
        // A row that returns 0 has handled the notice, and later rows never see it.
        if (c->OnNotify(id, code) == 0) return 0;
    }
    return 1;
}

const void* VeForm::EditRun()
{
    // The address of a function-local static is one fixed value for the whole program, so every
    // form and every call get the same run identity.
    static const char kRun = 0;
    return &kRun;
}

void VeForm::OnValueChanged(const std::string&, intptr_t, int) {}

void VeForm::OnFormValue(const char* key, intptr_t value)
{
    std::string parts[PqObj::kMaxPathParts];
    const int count = PqObj::SplitPath(key, parts);
    // The path is copied first: the row's key is only read, but the form's own handling
    // must not depend on the row after the document was written.
    const std::string name = parts[count - 1];
    // The form's own follow-up writes (a warp's default strength) belong to the same edit.
    SceneEdit edit(count > 1 ? StBase::gscene : nullptr, SceneEdit::kRun, EditRun());
    if (count > 1 && StBase::gscene) StBase::gscene->SetParam(key, value);
    OnValueChanged(name, value, 1);
}

LResult VeForm::OnSize(int w, int h)
{
    // Sizes under 10 pixels are ignored, and the last layout stays.
    if (w < 10 || h < 10) return 1;
    hcur = h;
    if (hmax > 0) {
        // The rows are first scrolled back by the current position to their unscrolled places.
        // Then the position resets to 0, and the range becomes 0..hmax-1 with a page of hcur.
        ScrollContent(GetScrollPos());
        SetScrollPos(0);
        SetScrollInfo(0, hmax - 1, hcur, 0);
    }
    // Rows get the narrower of two widths: the client width less three margins, or the view's
    // right edge less one margin.
    const int width = std::min(w - 3 * margin, ViewRect().right - margin);
    for (const auto& c : ctrl) c->Layout(width);
    return 0;
}

LResult VeForm::OnScroll(unsigned code, int thumb)
{
    if (!VERI_T("hcur>0&&hmax>0", hcur > 0 && hmax > 0)) return 1;
    const int old = GetScrollPos();
    int pos = old;
    switch (code) {
    case SCROLL_LINEUP: pos -= kLineStep; break;
    case SCROLL_LINEDOWN: pos += kLineStep; break;
    case SCROLL_PAGEUP: pos -= hcur; break;
    case SCROLL_PAGEDOWN: pos += hcur; break;
    case SCROLL_THUMBPOSITION:
    case SCROLL_THUMBTRACK: pos = thumb; break;
    case SCROLL_TOP: pos = 0; break;
    // hmax is then clamped to hmax - hcur by the line below.
    case SCROLL_BOTTOM: pos = hmax; break;
    default: return 1;
    }
    // Clamped into the range the content allows, which is empty when the page covers it.
    pos = std::clamp(pos, 0, std::max(0, hmax - hcur));
    // ScrollContent takes the change in pixels: going from 40 to 45 moves the content by -5.
    ScrollContent(old - pos);
    SetScrollPos(pos);
    return 0;
}

LResult VeForm::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case WMU_FORMVALUE:
        // w carries the row's key and l its value.
        OnFormValue(reinterpret_cast<const char*>(w), static_cast<intptr_t>(l));
        return 0;
    case WMU_CLICK:
    case WMU_VALUECHANGED:
        // A click or value notice that no row handles falls through to the dialog's default
        // handling.
        if (RouteToCtrls(static_cast<int>(w), msg) == 0) return 0;
        break;
    case MSG_COMMAND:
        return RouteToCtrls(CommandId(w), CommandCode(w));
    case MSG_SIZE:
        // The dialog's own size handling runs first; then the form updates its scroll range and
        // lays out its rows again.
        Dialog::WndProc(msg, w, l);
        return OnSize(ParamX(l), ParamY(l));
    case MSG_VSCROLL:
        // Only a message with an l of 0 is handled; any other returns 1 untouched.
        if (l != 0) return 1;
        return OnScroll(ScrollCode(w), ScrollPos(w));
    default:
        break;
    }
    return Dialog::WndProc(msg, w, l);
}
