#include "app/dialogs/PrintDlg2.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "imaging/Veri.h"
#include "platform/Str.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiMsg.h"
#include "scene/ExportSource.h"

namespace {

const char* const kUnits[] = {"inches", "cm", "pixels"};

// The number a field holds, read whole: NaN for a text that is no number ("2x", "1e"), which
// no size or position accepts, so a typing slip is refused rather than cut to its prefix.
double FieldNumber(const std::string& t)
{
    double v = 0;
    return ParseDouble(t, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

PrintDlg2::PrintDlg2(ExportSource* s) : Dialog(Layout()), scene(s) { UseControl(IDC_PREVIEW, &m_preview); }

DlgTemplate PrintDlg2::Layout()
{
    const unsigned tab = STYLE_TABSTOP;
    const unsigned edit = STYLE_TABSTOP | STYLE_BORDER | EDIT_AUTOHSCROLL;
    DlgTemplate t;
    t.caption = "Print Image...";
    t.cx = 255;
    t.cy = 196;
    t.font = {"MS Shell Dlg", 8};
    t.items = {
        {CtlKind::GroupBox, -1, "Image Size", {7, 7, 98, 66}},
        {CtlKind::Static, -1, "Width", {14, 22, 20, 8}},
        {CtlKind::Edit, IDC_WIDTH, "", {39, 18, 28, 14}, edit},
        {CtlKind::Static, IDC_WIDTH_UNIT, "inches", {70, 21, 23, 8}},
        {CtlKind::Static, -1, "Height", {14, 39, 22, 8}},
        {CtlKind::Edit, IDC_HEIGHT, "", {39, 36, 28, 14}, edit},
        {CtlKind::Static, IDC_HEIGHT_UNIT, "inches", {70, 39, 24, 8}},
        {CtlKind::PushButton, IDC_FIT, "Fit to Page", {41, 54, 50, 14}, tab},
        {CtlKind::GroupBox, -1, "Position", {7, 76, 98, 48}},
        {CtlKind::Static, -1, "Top", {24, 91, 14, 8}},
        {CtlKind::Edit, IDC_TOP, "", {40, 88, 28, 14}, edit},
        {CtlKind::Static, IDC_TOP_UNIT, "inches", {71, 91, 23, 8}},
        {CtlKind::Static, -1, "Left", {24, 108, 13, 8}},
        {CtlKind::Edit, IDC_LEFT, "", {40, 106, 28, 14}, edit},
        {CtlKind::Static, IDC_LEFT_UNIT, "inches", {71, 109, 25, 8}},
        {CtlKind::Static, -1, "Units", {15, 132, 23, 8}},
        {CtlKind::DropList, IDC_UNITS, "", {15, 143, 77, 91}, tab},
        {CtlKind::OwnerDraw, IDC_PREVIEW, "", {113, 7, 135, 149}},
        {CtlKind::Static, -1, "", {7, 164, 242, 1}, STATIC_ETCHEDLINE},
        {CtlKind::PushButton, IDC_PRINT, "Print...", {146, 175, 50, 14}, tab | BUTTON_DEFAULT},
        {CtlKind::PushButton, ID_CANCEL, "Cancel", {198, 175, 50, 14}, tab},
    };
    return t;
}

void PrintDlg2::SetPage(const PageCaps& caps)
{
    hre = static_cast<float>(caps.width);
    vre = static_cast<float>(caps.height);
    dpi = static_cast<float>(caps.dpi);
    dpcm = dpi / 2.54f;
}

bool PrintDlg2::OnInitDialog()
{
    const bool r = Dialog::OnInitDialog();
    VERI_T("scene!=NULL", scene != nullptr);
    m_units = Item<ComboBox>(IDC_UNITS);
    if (!scene || !m_units) return r;
    scene->InvalidateView();
    const Rect e = scene->GetExportRect(1.0f);
    iw = e.Width();
    ih = e.Height();
    for (const char* u : kUnits) m_units->AddString(u);
    VERI_T("m_units.SetCurSel(0)!=CB_ERR", m_units->SetCurSel(0));
    lw = static_cast<float>(iw);
    lh = static_cast<float>(ih);
    lx = hre * 0.5f - iw * 0.5f;
    ly = vre * 0.5f - ih * 0.5f;
    VERI_T("SetData()", SetData());
    VERI_T("Redraw()", Redraw());
    SetTimer(kEditTimer, 100);
    return r;
}

int PrintDlg2::Unit() const
{
    const int u = m_units ? m_units->GetCurSel() : 0;
    VERI_T("u>=0&&u<=2", u >= 0 && u <= 2);
    return std::clamp(u, 0, 2);
}

std::string PrintDlg2::ValueToText(float v, int u) const
{
    if (u == 0) return FormatFloat(v / dpi, 2);
    if (u == 1) return FormatFloat(v / dpcm, 2);
    // Truncated toward zero; a value beyond an int shows as the nearest one.
    const double t = std::trunc(static_cast<double>(v));
    return FormatInt(std::isfinite(t) ? static_cast<int>(std::clamp(t, -2147483647.0, 2147483647.0)) : 0);
}

float PrintDlg2::TextToValue(const std::string& t, int u) const
{
    const double x = FieldNumber(t);
    if (u == 0) return static_cast<float>(x * dpi);
    if (u == 1) return static_cast<float>(x * dpcm);
    return static_cast<float>(x);
}

int PrintDlg2::SetData()
{
    const int u = Unit();
    wtext = ValueToText(lw, u);
    htext = ValueToText(lh, u);
    ltext = ValueToText(lx, u);
    ttext = ValueToText(ly, u);
    SetItemText(IDC_WIDTH, wtext);
    SetItemText(IDC_HEIGHT, htext);
    SetItemText(IDC_LEFT, ltext);
    SetItemText(IDC_TOP, ttext);
    return 1;
}

int PrintDlg2::Redraw()
{
    return VERI_T("m_preview.Redraw(hre,vre,lw,lh,lx,ly)", m_preview.Redraw(hre, vre, lw, lh, lx, ly));
}

// A size the printer can take: above zero and at most ten pages either way, so that a typing
// slip cannot ask for hours of rendering that mostly lands off the page.
bool PrintDlg2::ValidSize(float w, float h) const
{
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && w <= 10 * hre && h <= 10 * vre;
}

// A size typed into the width (or height) field: the other follows the document's aspect
// ratio. A size that is no size keeps the last good one; Print refuses while it is shown.
void PrintDlg2::TakeSize(bool width, const std::string& typed, int u)
{
    (width ? wtext : htext) = typed;
    const float v = TextToValue(typed, u);
    const float w = width ? v : (ih > 0 ? iw * v / ih : 0);
    const float h = width ? (iw > 0 ? ih * v / iw : 0) : v;
    if (!ValidSize(w, h)) return;
    lw = w;
    lh = h;
    std::string& other = width ? htext : wtext;
    other = ValueToText(width ? lh : lw, u);
    SetItemText(width ? IDC_HEIGHT : IDC_WIDTH, other);
}

// The fields are read every 100 ms rather than on each keystroke: a field the program itself
// rewrites (the other side of the aspect ratio) is then seen as already taken.
void PrintDlg2::OnTimer()
{
    const int u = Unit();
    bool changed = false;
    const std::string w = GetItemText(IDC_WIDTH);
    if (w != wtext) {
        TakeSize(true, w, u);
        changed = true;
    }
    const std::string h = GetItemText(IDC_HEIGHT);
    if (h != htext) {
        TakeSize(false, h, u);
        changed = true;
    }
    const std::string l = GetItemText(IDC_LEFT);
    if (l != ltext) {
        ltext = l;
        // A position that is no number keeps the last good one; Print refuses while it shows.
        if (const float v = TextToValue(l, u); std::isfinite(v)) lx = v;
        changed = true;
    }
    const std::string t = GetItemText(IDC_TOP);
    if (t != ttext) {
        ttext = t;
        if (const float v = TextToValue(t, u); std::isfinite(v)) ly = v;
        changed = true;
    }
    if (changed) VERI_T("Redraw()", Redraw());
}

void PrintDlg2::OnUnitsChange()
{
    const std::string unit = kUnits[Unit()];
    for (int id = IDC_LEFT_UNIT; id <= IDC_HEIGHT_UNIT; ++id) SetItemText(id, unit);
    VERI_T("SetData()", SetData());
}

void PrintDlg2::OnFitToPage()
{
    if (iw <= 0 || ih <= 0) return;
    const float s = std::min(hre / iw, vre / ih);
    lw = iw * s;
    lh = ih * s;
    lx = hre * 0.5f - lw * 0.5f;
    ly = vre * 0.5f - lh * 0.5f;
    VERI_T("SetData()", SetData());
    VERI_T("Redraw()", Redraw());
}

bool PrintDlg2::OnCommand(int id, unsigned code, WndHandle control)
{
    switch (id) {
    case IDC_UNITS:
        if (code == COMBO_SELCHANGE) OnUnitsChange();
        return true;
    case IDC_FIT:
        if (code == BUTTON_CLICKED) OnFitToPage();
        return true;
    case IDC_PRINT:
        if (code == BUTTON_CLICKED) OnPrint();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

LResult PrintDlg2::WndProc(unsigned msg, WParam w, LParam l)
{
    if (msg == MSG_TIMER && w == kEditTimer) {
        OnTimer();
        return 0;
    }
    return Dialog::WndProc(msg, w, l);
}
