#include "app/dialogs/ImgOptDlg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "controls/CtrlMsg.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/Str.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiMsg.h"
#include "scene/PqScene.h"
#include "scene/RasterExport.h"
#include "scene/SceneEdit.h"
#include "scene/SceneNotice.h"
#include "scene/StBase.h"

namespace {

constexpr int kMinDpi = 72, kMaxDpi = 1200;
constexpr double kLargePixels = 100000000.0;
constexpr const char* kUnitNames[] = {"pixels", "inches", "cm"};

// Pixels per unit of the size fields.
double PixelsPerUnit(int units, int dpi)
{
    if (units == 1) return dpi;
    if (units == 2) return dpi / 2.54;
    return 1.0;
}

// The resolution a field or list entry holds: a whole number, " dpi" after it allowed; -1 for
// any other text, so that "1e3" or "72x" never reads as its leading digits.
int ReadDpi(std::string text)
{
    const size_t unit = text.size() >= 3 ? text.size() - 3 : std::string::npos;
    if (unit != std::string::npos && EqualsNoCase(text.substr(unit), "dpi")) text.erase(unit);
    int v = -1;
    return ParseInt(text, v) ? v : -1;
}

// The largest canvas side: the most the raster export writes (PNG and JPEG).
int MaxCanvasSide() { return RasterExport::MaxSize(IMT_PNG); }

}  // namespace

ImgOptDlg::ImgOptDlg(Wnd* parent, PqScene* doc)
    : Dialog(Layout()), parent_(parent), doc_(doc ? doc : StBase::gscene)
{
}

DlgTemplate ImgOptDlg::Layout()
{
    DlgTemplate t;
    t.caption = "Image Options";
    t.cx = 167;
    t.cy = 125;
    t.font = FontSpec{"MS Sans Serif", 8};
    const unsigned tab = STYLE_TABSTOP;
    t.items = {
        DlgItem{CtlKind::CheckBox, IDC_FIXED, "Fixed Canvas:", {7, 7, 59, 10}, tab},
        DlgItem{CtlKind::Static, IDC_WIDTH_LABEL, "Width, pixels:", {7, 23, 46, 8}},
        DlgItem{CtlKind::Edit, IDC_WIDTH, "", {56, 21, 29, 14}, tab | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL},
        DlgItem{CtlKind::Static, IDC_HEIGHT_LABEL, "Height, pixels:", {7, 40, 47, 8}},
        DlgItem{CtlKind::Edit, IDC_HEIGHT, "", {56, 36, 29, 14}, tab | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL},
        DlgItem{CtlKind::Static, -1, "Units:", {25, 59, 18, 8}},
        DlgItem{CtlKind::DropList, IDC_UNITS, "", {45, 56, 42, 113}, tab},
        // A few units wider than the classic layout, so the labels show whole in our face.
        DlgItem{CtlKind::Static, -1, "Resolution:", {7, 75, 37, 8}},
        DlgItem{CtlKind::ComboEdit, IDC_DPI, "", {45, 72, 42, 113}, tab},
        DlgItem{CtlKind::Static, -1, "Background:", {96, 7, 46, 8}},
        DlgItem{CtlKind::DropList, IDC_BACKGROUND, "", {95, 17, 64, 138}, tab},
        DlgItem{CtlKind::Static, IDC_COLOR_LABEL, "Color:", {99, 35, 20, 8}},
        DlgItem{CtlKind::PushButton, IDC_COLOR_PLACE, "Button2", {119, 32, 40, 14}, STYLE_HIDDEN},
        DlgItem{CtlKind::Static, -1, "", {7, 95, 152, 1}, STATIC_ETCHEDLINE},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {55, 104, 49, 14}, tab},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {110, 104, 49, 14}, tab},
    };
    return t;
}

int ImgOptDlg::Run(Wnd* parent, PqScene* doc)
{
    ImgOptDlg dlg(parent, doc);
    return dlg.DoModal();
}

int ImgOptDlg::RunForPrint(Wnd* parent, PqScene* doc)
{
    ImgOptDlg dlg(parent, doc);
    dlg.printmode = 1;
    return dlg.DoModal();
}

std::string ImgOptDlg::FormatSize(float px, int units, int dpi)
{
    if (units == 0) return std::to_string(static_cast<int>(px + 0.5f));
    // A resolution read from a damaged file may be 0: no length can be shown then.
    if (dpi < 1) return {};
    char buf[64];
    const double v = px / PixelsPerUnit(units, dpi);
    // Written independently of the locale: the field is read back with a point.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

double ImgOptDlg::ReadSize(const std::string& text)
{
    double v = 0;
    return ParseDouble(text, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

bool ImgOptDlg::OnInitDialog()
{
    const bool r = Dialog::OnInitDialog();
    PqScene& d = *doc_;
    if (printmode) SetText("Save for High-Resolution Printing");
    // The swatch takes the placeholder's place; its picker edits only the swatch's colour.
    Wnd* place = GetItem(IDC_COLOR_PLACE);
    const Rect rc = place ? place->GetPlacement() : Rect();
    if (place) place->Show(SHOW_HIDE);
    VERI_T("cbtn.Create(this,rc,IDC_IMGOP_CLR)", cbtn.Create(this, rc, IDC_IMGOP_CLR));
    cbtn.clr = d.bgcolor;

    ComboBox* units = Item<ComboBox>(IDC_UNITS);
    ComboBox* dpi = Item<ComboBox>(IDC_DPI);
    ComboBox* bg = Item<ComboBox>(IDC_BACKGROUND);
    for (const char* u : kUnitNames) units->AddString(u);
    for (const char* v : {"72 dpi", "150 dpi", "300 dpi", "600 dpi"}) dpi->AddString(v);
    for (const char* b : {"Transparent", "Solid Color", "White", "Black"}) bg->AddString(b);

    Item<Button>(IDC_FIXED)->SetCheck(d.fixed == 1);
    units->SetCurSel(d.units >= 0 && d.units <= 2 ? d.units : 0);
    edpi = d.Dpi();
    dpi->SetText(std::to_string(d.Dpi()) + " dpi");
    bg->SetCurSel(d.transparent ? kTransparent : kSolid);

    MeasureContent();
    if (d.fixed == 1) {
        ew = static_cast<float>(d.Width());
        eh = static_cast<float>(d.Height());
    } else {
        ew = static_cast<float>(cw);
        eh = static_cast<float>(ch);
        // A canvas that follows its content takes the content's size as the dialog opens;
        // no step, as the dialog's Cancel keeps it too.
        SceneEdit edit(d, SceneEdit::kNoStep);
        d.SetCanvas(cw, ch, d.Dpi());
        edit.Replaced();
    }
    UpdateControls();

    if (printmode) {
        if (d.Dpi() < 150) {
            dpi->SetText("300 dpi");
            edpi = 300;
        }
        if (d.units == 0) units->SetCurSel(2);
        UpdateControls();
    }
    initialized = 1;
    return r;
}

// The content's bounds with effects and reflection at 100 %, whatever the view's zoom.
void ImgOptDlg::MeasureContent()
{
    PqScene& d = *doc_;
    const float zoom = d.zoom;
    SceneEdit edit(d, SceneEdit::kNoStep);
    d.SetZoom(1.0f);
    d.Update();
    const Rect r = d.GetRect(1);
    cw = r.Width();
    ch = r.Height();
    d.SetZoom(zoom);
}

int ImgOptDlg::SizeDpi() const { return printmode && Fixed() ? doc_->Dpi() : edpi; }

int ImgOptDlg::Units() const { return Item<ComboBox>(IDC_UNITS)->GetCurSel(); }
int ImgOptDlg::Fixed() const { return Item<Button>(IDC_FIXED)->GetCheck(); }

void ImgOptDlg::UpdateControls()
{
    const bool fixed = Fixed() != 0;
    for (int id : {IDC_WIDTH, IDC_HEIGHT, IDC_WIDTH_LABEL, IDC_HEIGHT_LABEL}) GetItem(id)->Enable(fixed);
    const bool solid = Item<ComboBox>(IDC_BACKGROUND)->GetCurSel() == kSolid;
    GetItem(IDC_COLOR_LABEL)->Enable(solid);
    cbtn.Enable(solid);

    const int unt = Units();
    if (!VERI_T("(unt>=0)&&(unt<3)", (unt >= 0) && (unt < 3))) return;
    SetItemText(IDC_WIDTH_LABEL, std::string("Width, ") + kUnitNames[unt] + ":");
    SetItemText(IDC_HEIGHT_LABEL, std::string("Height, ") + kUnitNames[unt] + ":");
    // Writing the fields is no typing: the edited sizes keep their exact value.
    updating_ = 1;
    SetItemText(IDC_WIDTH, FormatSize(ew, unt, SizeDpi()));
    SetItemText(IDC_HEIGHT, FormatSize(eh, unt, SizeDpi()));
    updating_ = 0;
}

// Values outside 11 .. 9999 are ignored while typing (a 1 on the way to 150 must not count).
void ImgOptDlg::TakeDpi(int value)
{
    if (value < 11 || value > 9999) return;
    edpi = value;
    UpdateControls();
}

void ImgOptDlg::OnDpiEdit() { TakeDpi(ReadDpi(GetItemText(IDC_DPI))); }

void ImgOptDlg::OnDpiSelect()
{
    const ComboBox* dpi = Item<ComboBox>(IDC_DPI);
    if (dpi->GetCurSel() >= 0) TakeDpi(ReadDpi(dpi->GetItemText(dpi->GetCurSel())));
}

void ImgOptDlg::OnSizeChange(int id, float& edited)
{
    if (updating_) return;
    const double px = ReadSize(GetItemText(id)) * PixelsPerUnit(Units(), SizeDpi());
    if (px > 0 && std::isfinite(px)) edited = static_cast<float>(px);
}

float ImgOptDlg::FieldPixels(int id, float edited) const
{
    const std::string text = GetItemText(id);
    // A field left as written holds the edited size rounded for showing: keep its exact
    // value, so that a resolution change alone on a fixed canvas never resizes it.
    if (text == FormatSize(edited, Units(), SizeDpi())) return edited;
    const double px = ReadSize(text) * PixelsPerUnit(Units(), SizeDpi());
    // A size beyond the float range must stay too large, not become infinite; a text that is
    // no number stays NaN, which no size accepts.
    return std::isnan(px) ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(std::min(px, 1e30));
}

bool ImgOptDlg::OnCommand(int id, unsigned code, WndHandle control)
{
    switch (id) {
    case IDC_BACKGROUND:
        if (code == COMBO_SELCHANGE) OnBackgroundChange();
        return true;
    case IDC_UNITS:
        if (code == COMBO_SELCHANGE) OnUnitsChange();
        return true;
    case IDC_FIXED:
        if (code == BUTTON_CLICKED) OnFixedCanvas();
        return true;
    case IDC_DPI:
        if (code == COMBO_EDITCHANGE) OnDpiEdit();
        else if (code == COMBO_SELCHANGE) OnDpiSelect();
        return true;
    case IDC_WIDTH:
        if (code == EDIT_CHANGE) OnWidthChange();
        return true;
    case IDC_HEIGHT:
        if (code == EDIT_CHANGE) OnHeightChange();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

bool ImgOptDlg::AskRescale(const char* printText, const char* askText) const
{
    if (printmode) {
        ShowMessage(printText, MsgOk);
        return true;
    }
    return ShowMessage(askText, MsgYesNo) == IdYes;
}

// Centres the whole content on the canvas's centre, then scales it about that centre; each
// step one undoable edit.
void ImgOptDlg::Rescale(float factor)
{
    PqScene& d = *doc_;
    if (d.objs.empty()) return;
    d.SelectAll(1);
    d.Update();
    const Point c = d.GetSelRect().CenterPoint();
    d.MoveSel({-c.x, -c.y});
    d.CommitSel();
    // Content of no area gives no finite factor; it stays centred at its size.
    if (!std::isfinite(factor) || factor <= 0 || factor == 1.0f) return;
    d.ScaleSel(factor, factor, {0, 0}, 1);
    d.CommitSel();
}

void ImgOptDlg::OnOK()
{
    PqScene& d = *doc_;
    const int unt = Units(), fixed = Fixed();
    // The resolution in force is the one the field shows: a text typed after the last
    // accepted value (5, 1e3) must not leave an older resolution to be taken silently.
    const int dpi = ReadDpi(GetItemText(IDC_DPI));
    if (dpi < kMinDpi || dpi > kMaxDpi) {
        ShowMessage("Resolution should be a value between 72 and 1200 dpi (dots per inch)", MsgOk);
        return;
    }
    edpi = dpi;
    int W = 0, H = 0;
    if (fixed) {
        const float w = FieldPixels(IDC_WIDTH, ew), h = FieldPixels(IDC_HEIGHT, eh);
        if (!(w >= 1) || !(h >= 1)) {
            ShowMessage("The image size is invalid", MsgOk);
            return;
        }
        const int most = MaxCanvasSide();
        if (w > static_cast<float>(most) || h > static_cast<float>(most)) {
            ShowMessage("The image size is too large: width and height can be at most " + std::to_string(most) +
                            " pixels, the largest image the raster export can write",
                        MsgOk);
            return;
        }
        if (static_cast<double>(w) * h > kLargePixels && !printmode &&
            ShowMessage("The image can be too large for raster export. Are you sure you wish to continue?",
                        MsgOkCancel) != IdOk)
            return;
        W = static_cast<int>(std::ceil(w));
        H = static_cast<int>(std::ceil(h));
    }

    // Every value is valid: only now does the document change. The header alone takes no
    // step; a rescale takes one, for its centring and its scaling together.
    SceneEdit edit(d, SceneEdit::kNoStep);
    d.bgcolor = cbtn.clr;
    d.units = unt;
    d.fixed = fixed;
    if (edpi != d.Dpi() && !fixed &&
        AskRescale("Image resolution has changed. Canvas will be resized for print quality",
                   "You've changed image resolution. Would you like to resize image to reflect resolution change?"))
        Rescale(d.Dpi() > 0 ? static_cast<float>(edpi) / static_cast<float>(d.Dpi()) : 1.0f);
    d.SetCanvas(d.Width(), d.Height(), edpi);

    const int bg = Item<ComboBox>(IDC_BACKGROUND)->GetCurSel();
    d.transparent = bg == kTransparent ? 1 : 0;
    if (bg == kWhite) d.bgcolor = Vec3(0, 0, 240);
    if (bg == kBlack) d.bgcolor = Vec3(0, 0, 0);

    // A size within a pixel of the one held is kept, unless the one held is no canvas at all
    // (the 0 by 0 an empty free canvas remembers): a fixed canvas is never left without a size.
    const bool keep = d.Width() >= 1 && d.Height() >= 1 && W - d.Width() >= 0 && W - d.Width() <= 1 &&
                      H - d.Height() >= 0 && H - d.Height() <= 1;
    if (fixed && !keep) {
        d.SetCanvas(W, H, d.Dpi());
        // The canvas shows its new size behind the question.
        SendSceneNotice(true);
        if (AskRescale("Canvas size has been changed. The image will be resized to fit new canvas",
                       "You've changed canvas size. Would you like to resize image to fit new canvas?")) {
            const float sx = cw > 0 ? static_cast<float>(W) / static_cast<float>(cw) : 0.0f;
            const float sy = ch > 0 ? static_cast<float>(H) / static_cast<float>(ch) : 0.0f;
            Rescale(std::fmin(sx, sy));
        }
    }
    edit.Replaced();
    EndDialog(ID_OK);
}
