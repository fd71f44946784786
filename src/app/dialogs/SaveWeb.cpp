/*
 * Runs the web-export dialog. OnInitDialog fills the format and factor lists from the settings and
 * the transparency box from the document, and UpdateControls disables the factor for SVG and the
 * transparency for JPEG. OnOK writes the choices back, checks raster sizes, asks for a file
 * through ChooseFile, then writes SVG through the scene or raster files through SaveRaster, which
 * ends with the HTML snippet dialog. The static path helpers split names on '/' only and derive
 * the WebP fallback from the chosen path.
 */
#include "app/dialogs/SaveWeb.h"

#include "app/main/LogoApp.h"
#include "app/dialogs/SaveWebHtm.h"
#include "app/dialogs/ShowOutcome.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/FileSystem.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/UiMsg.h"
#include "scene/PqScene.h"
#include "scene/RasterExport.h"
#include "scene/SceneEdit.h"
#include "scene/SceneExportSource.h"
#include "scene/StBase.h"

namespace {

const char* const kSection = "saveweb";

// Rows in the order kWebp to kJpeg: a list selection is used directly as the format index.
const char* const kFormatText[SaveWeb::kFormats] = {
    "WebP (recommended: SEO boost!)", "PNG file", "SVG (vector, always crisp and clear)", "JPEG (photo/gradients)"};
// Indexed like kFormatText; Extension guards the index.
const char* const kExt[SaveWeb::kFormats] = {"webp", "png", "svg", "jpeg"};
// Factor reads the leading digits of the chosen row, so each row must begin with its factor.
const char* const kFactorText[] = {"1x (None)", "2x HiDPI Monitors", "3x HiDPI Monitors"};

}  // namespace

// Ties the owner-draw IDC_LINK item to the link member.
SaveWeb::SaveWeb(PqScene* doc) : Dialog(Layout()), doc_(doc) { UseControl(IDC_LINK, &link); }

int SaveWeb::Run(Wnd* parent, PqScene* doc)
{
    SaveWeb dlg(doc);
    // Any result other than ID_OK, including a dialog that could not be shown, is reported as
    // ID_CANCEL.
    return dlg.DoModal(parent) == ID_OK ? ID_OK : ID_CANCEL;
}

DlgTemplate SaveWeb::Layout()
{
    const unsigned tab = STYLE_TABSTOP;
    DlgTemplate t;
    t.caption = "Save Image for Web...";
    t.cx = 185;
    t.cy = 123;
    t.font = {"MS Shell Dlg", 8};
    t.items = {
        {CtlKind::OwnerDraw, IDC_LINK, "File Format: which is better for a Web logo?", {7, 7, 171, 10}, tab},
        {CtlKind::DropList, IDC_FORMAT, "", {7, 19, 171, 70}, tab},
        {CtlKind::Static, -1, "HI-DPI Support:", {7, 38, 58, 8}},
        {CtlKind::DropList, IDC_HIDPI, "", {68, 37, 110, 60}, tab},
        {CtlKind::CheckBox, IDC_TRANSPARENT, "Transparent Background", {7, 55, 96, 10}, tab},
        {CtlKind::Static, -1, "", {7, 73, 171, 1}, STATIC_ETCHEDLINE},
        {CtlKind::PushButton, ID_OK, "Save...", {72, 102, 50, 14}, tab | BUTTON_DEFAULT},
        {CtlKind::PushButton, ID_CANCEL, "Cancel", {128, 102, 50, 14}, tab},
    };
    return t;
}

// An index out of range gives "webp": Extension(7) and Extension(-1) both do.
const char* SaveWeb::Extension(int format) { return format >= 0 && format < kFormats ? kExt[format] : kExt[0]; }

int SaveWeb::Factor(const std::string& text)
{
    int f = 0;
    // Reads digits until a non-digit or until f exceeds 4: "2x HiDPI Monitors" stops at 'x' with f
    // = 2.
    for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && f <= 4; ++i) f = f * 10 + (text[i] - '0');
    // No leading digit gives 0, clamped to 1; so an empty text gives factor 1.
    return f < 1 ? 1 : f > 4 ? 4 : f;
}

std::string SaveWeb::FileName(const std::string& path)
{
    // Only '/' separates folders; a path without one is its own file name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SaveWeb::FileTitle(const std::string& path)
{
    const std::string name = FileName(path);
    const size_t dot = name.find_last_of('.');
    // A leading dot is kept as part of the name: ".logo" stays ".logo", while "a.b.png" gives
    // "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string SaveWeb::FallbackPath(const std::string& path)
{
    const std::string name = FileName(path);
    // "/x/logo.webp" gives "/x/" + "logo" + "_fb.png", that is "/x/logo_fb.png".
    return path.substr(0, path.size() - name.size()) + FileTitle(path) + "_fb.png";
}

bool SaveWeb::OnInitDialog()
{
    const bool r = Dialog::OnInitDialog();
    // The open document may still be null; OnOK and the checkbox below test for that.
    if (!doc_) doc_ = StBase::gscene;
    ComboBox* format = Item<ComboBox>(IDC_FORMAT);
    ComboBox* factor = Item<ComboBox>(IDC_HIDPI);
    // Without both lists nothing is filled and the enabled states are left as they are.
    if (!format || !factor) return r;
    for (const char* text : kFormatText) format->AddString(text);
    const int ext = Settings::GetInt(kSection, "ext", kWebp);
    // A damaged setting falls back to the first format rather than to none.
    format->SetCurSel(ext >= 0 && ext < kFormats ? ext : kWebp);
    for (const char* text : kFactorText) factor->AddString(text);
    const int dpi = Settings::GetInt(kSection, "dpi", 2);
    // Stored factor 1 or less selects row 0, 2 selects row 1, 3 selects row 2.
    if (dpi <= 1) factor->SetCurSel(0);
    else if (dpi <= 3) factor->SetCurSel(dpi - 1);
    if (Button* box = Item<Button>(IDC_TRANSPARENT)) box->SetCheck(doc_ && doc_->transparent != 0);
    // Run once here so the enabled states match the restored format before the user changes
    // anything.
    UpdateControls();
    return r;
}

void SaveWeb::UpdateControls()
{
    const ComboBox* format = Item<ComboBox>(IDC_FORMAT);
    const int sel = format ? format->GetCurSel() : -1;
    // With no format selected the enabled states are left alone.
    if (sel < 0) return;
    if (Wnd* w = GetItem(IDC_HIDPI)) w->Enable(sel != kSvg);
    if (Wnd* w = GetItem(IDC_TRANSPARENT)) w->Enable(sel != kJpeg);
}

bool SaveWeb::OnCommand(int id, unsigned code, WndHandle control)
{
    if (id == IDC_LINK && code == BUTTON_CLICKED) {
        if (LogoApp* app = LogoApp::Get()) app->OpenWebPage("webp");
    }
    // Every notification from these four controls refreshes the enabled states and is consumed;
    // only a click on the link also opens the page.
    if (id == IDC_LINK || id == IDC_FORMAT || id == IDC_HIDPI || id == IDC_TRANSPARENT) {
        UpdateControls();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

bool SaveWeb::ChooseFile(const std::string& ext, std::string& path)
{
    FileDialogRequest req;
    req.save = true;
    req.title = "Save Image As...";
    // For ext "png" the filter is "png files (*.png)|*.png||".
    req.filter = ext + " files (*." + ext + ")|*." + ext + "||";
    req.defaultExt = ext;
    req.flags = FILE_HIDEREADONLY | FILE_OVERWRITEPROMPT | FILE_NOCHANGEDIR;
    req.owner = Handle();
    req.kind = FileKind::Image;
    // The dialog starts in the folder of the current project when the application is reachable.
    if (LogoApp* app = LogoApp::Get()) req.projectDir = FolderOf(app->mwnd.ProjectPath());
    // The dialog asks about the file named; a WebP also writes its fallback PNG beside it,
    // which may be the user's own: asked about too, and on No the user names another file.
    for (;;) {
        FileDialogResult res;
        if (!RunFileDialog(req, res)) return false;
        const std::string fallback = FallbackPath(res.path);
        // Only a WebP save checks for an existing fallback; answering No reopens the file dialog
        // with the same request.
        if (ext == "webp" && FileExists(fallback) &&
            ShowMessage(FileName(fallback) + " already exists.\nDo you want to replace it?", MsgYesNo,
                        MsgIconWarning) != IdYes)
            continue;
        path = res.path;
        return true;
    }
}

// The raster file (and for WebP its fallback), then the snippet. False leaves the dialog open:
// the export has said why.
bool SaveWeb::SaveRaster(int format, int f, const std::string& path)
{
    // One source feeds both exports, so the fallback is drawn from the same scene at the same
    // factor.
    SceneExportSource source(*doc_);
    RasterExport job(path);
    // ShowOutcome has already reported a failure; false keeps this dialog open.
    if (!ShowOutcome(job.Export(source, this, static_cast<float>(f)))) return false;
    const std::string ext = Extension(format);
    std::string fbname = FileTitle(path);
    if (format == kWebp) {
        RasterExport fallback(FallbackPath(path));
        if (!ShowOutcome(fallback.Export(source, this, static_cast<float>(f)))) return false;
        fbname += "_fb.png";
    }
    // The snippet gets the exported size divided by the factor: an 800 by 400 export at factor 2
    // becomes width 400 and height 200.
    SaveWebHtm htm(job.w / f, job.h / f, ext, FileName(path), fbname);
    // The snippet dialog's own result is ignored; the save has already happened.
    htm.DoModal(this);
    return true;
}

void SaveWeb::OnOK()
{
    // With no document OK does nothing and the dialog stays open.
    if (!doc_) return;
    const Button* box = Item<Button>(IDC_TRANSPARENT);
    const int transparent = box && box->GetCheck() ? 1 : 0;
    if (transparent != doc_->transparent) {
        // The canvas shows the transparency; as before, it is no undo step of its own.
        SceneEdit edit(*doc_, SceneEdit::kNoStep);
        doc_->transparent = transparent;
    }
    const ComboBox* format = Item<ComboBox>(IDC_FORMAT);
    // No selection falls back to WebP.
    const int sel = format && format->GetCurSel() >= 0 ? format->GetCurSel() : kWebp;
    Settings::WriteInt(kSection, "ext", sel);
    // The factor is read from the chosen row's text and stored even for SVG, whose factor list is
    // disabled.
    const int f = Factor(GetItemText(IDC_HIDPI));
    Settings::WriteInt(kSection, "dpi", f);

    const std::string ext = Extension(sel);
    // A picture too large for its format is refused before the user names a file for it.
    if (sel != kSvg) {
        SceneExportSource source(*doc_);
        // "." + ext forms a name like ".jpeg" so the type follows the extension; it uses the
        // transparency just written to the document above.
        if (!ShowOutcome(RasterExport::CheckSize(source, RasterExport::TypeFromPath("." + ext, doc_->transparent),
                                                 static_cast<float>(f))))
            return;
    }
    std::string path;
    if (!ChooseFile(ext, path)) {
        // Cancelling the file dialog still closes this one with ID_OK; the settings and the
        // transparency flag written above remain.
        EndDialog(ID_OK);
        return;
    }
    if (sel == kSvg) {
        // SVG is written by the scene itself, with no factor and no snippet dialog.
        if (!ShowOutcome(doc_->ExportVector(path))) return;
    } else if (!SaveRaster(sel, f, path)) {
        return;
    }
    EndDialog(ID_OK);
}
