// The File menu's commands: new documents, the template library, project files, exports and
// the question asked before a modified document is dropped.
#include "app/main/MainWnd.h"

#include "app/commands/AppMsg.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/main/LogoApp.h"
#include "app/main/Recovery.h"
#include "app/dialogs/ShowOutcome.h"
#include "platform/FileSystem.h"
#include "platform/ImageFormat.h"
#include "platform/MessageBox.h"
#include "platform/Str.h"
#include "platform/ui/FileDialog.h"
#include "scene/PqScene.h"
#include "scene/IRound.h"
#include "scene/RasterExport.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include <cmath>

namespace {

bool IsProjectPath(const std::string& path) { return HasExtension(path, "ql4"); }

bool IsSvgPath(const std::string& path) { return ImageKindOf(path) == ImageKind::Svg; }

bool IsImagePath(const std::string& path) { return ImageKindOf(path) != ImageKind::None; }

// The save dialog's filter over the first count formats.
std::string ImageFilter(int count)
{
    std::string f;
    for (int i = 0; i < count; ++i) f += std::string(kImageFormats[i].filterName) + "|*." + kImageFormats[i].ext + "|";
    return f + "|";
}

// The dialogs that open and save project files.
FileDialogRequest ProjectDialog(bool save, WndHandle owner, const std::string& project)
{
    FileDialogRequest req;
    req.save = save;
    req.kind = FileKind::Project;
    req.projectDir = FolderOf(project);
    req.defaultExt = "ql4";
    req.owner = owner;
    if (save) {
        req.flags = FILE_OVERWRITEPROMPT | FILE_HIDEREADONLY | FILE_NOCHANGEDIR;
        req.filter = "Quillane Project (*.ql4)|*.ql4||";
        req.title = "Save Project As";
    } else {
        req.flags = FILE_HIDEREADONLY | FILE_PATHMUSTEXIST | FILE_FILEMUSTEXIST;
        req.filter = "Quillane Project File (*.ql4)|*.ql4; *.ql8; *.json||";
        req.title = "Open Quillane Project File";
    }
    return req;
}

}  // namespace

int MainWnd::CloseQuery()
{
    if (!StBase::gscene || !StBase::gscene->IsModified()) return IdNo;
    // The question is about the document: it stands over the main window, whichever of the
    // program's windows (a panel the user clicked last) is active.
    MessageRequest q;
    q.text = std::string(LogoApp::kAppName) + " Project file was not saved. Would you like to save changes?";
    q.buttons = MsgYesNoCancel;
    q.owner = Handle();
    const int answer = ShowMessage(q);
    // Given up when asked: a recovered copy of it has no more use.
    if (answer == IdNo) SettleRecovered();
    if (answer != IdYes) return answer;
    // A save that failed or was cancelled keeps the document: the work is still not on disk.
    return FileSave() ? IdNo : IdCancel;
}

void MainWnd::FileNew()
{
    if (CloseQuery() != IdCancel) NewAnswered();
}

bool MainWnd::NewAnswered()
{
    PqScene* doc = StBase::gscene;
    if (ImgOptDlg::Run(this) != ID_OK) return false;
    // An empty document of the canvas just chosen. A new document is not the project that
    // was open: saving it asks for a file instead of writing over that project.
    PqSceneHolder fresh;
    doc->CopyHeader(&fresh);
    DocumentReplaced(fresh, "", "");
    return true;
}

void MainWnd::DocumentReplaced(PqSceneHolder& fresh, const std::string& path, const std::string& name,
                               bool saved)
{
    PqScene* doc = StBase::gscene;
    SetProject(path, name);
    SetRecovered("", "");
    SceneEdit edit(doc, SceneEdit::kNoStep);
    if (doc) doc->Replace(fresh);
    ResetScale();
    if (doc && saved) doc->MarkSaved();
    edit.Replaced();
    // The recent styles are the new document's.
    PostMsg(WMU_REFRESHRECENT);
}

void MainWnd::SetRecovered(const std::string& copy, const std::string& origin)
{
    recoveredCopy_ = copy;
    recoveredOrigin_ = origin;
}

void MainWnd::SettleRecovered()
{
    if (!recoveredCopy_.empty()) Recovery::Discard(recoveredCopy_);
    SetRecovered("", "");
}

void MainWnd::FileTemplates() { TemplateLibrary(); }

void MainWnd::FileOpen()
{
    if (CloseQuery() != IdCancel) OpenAnswered();
}

// A project that cannot be read is reported here; the document stays as it was: the work,
// its undo history, its view and the file it belongs to.
bool MainWnd::OpenAnswered()
{
    FileDialogResult res;
    if (!RunFileDialog(ProjectDialog(false, Handle(), projpath), res)) return false;
    PqSceneHolder fresh;
    if (!ShowOutcome(StBase::gscene->ReadInto(res.path, fresh, this))) return false;
    DocumentReplaced(fresh, res.path, res.fileTitle);
    return true;
}

// A document without a project file yet asks for one; so does a document imported from an
// older project or a JSON file, which would not read back as what its name says.
int MainWnd::FileSave()
{
    if (!IsProjectPath(projpath)) return FileSaveProjectAs();
    if (!ShowOutcome(StBase::gscene->Write(projpath, this))) return 0;
    StBase::gscene->MarkSaved();
    SettleRecovered();
    return 1;
}

int MainWnd::FileSaveProjectAs()
{
    FileDialogResult res;
    FileDialogRequest req = ProjectDialog(true, Handle(), projpath);
    // Recovered work starts where the project it was the work of lies, under its name.
    if (projpath.empty() && !recoveredOrigin_.empty()) {
        req.initialDir = FolderOf(recoveredOrigin_);
        req.initialName = FileName(recoveredOrigin_);
        req.projectDir = req.initialDir;
    }
    if (!RunFileDialog(req, res)) return 0;
    if (!ShowOutcome(StBase::gscene->Write(res.path, this))) return 0;
    SetProject(res.path, res.fileTitle);
    StBase::gscene->MarkSaved();
    SettleRecovered();
    // The title names the file the work now goes to.
    SetText(TitleText());
    return 1;
}

int MainWnd::ExportImage(const std::string& path, float scale)
{
    if (!StBase::gscene) return 0;
    if (IsSvgPath(path)) return ShowOutcome(StBase::gscene->ExportVector(path)) ? 1 : 0;
    RasterExport job(path);
    return ShowOutcome(job.Export(this, scale)) ? 1 : 0;
}

namespace {

// A save dialog over the types given; the path gets the chosen type's extension when the
// name typed has none of ours. Empty when cancelled.
std::string AskImagePath(WndHandle owner, int types, const std::string& project)
{
    FileDialogRequest req;
    req.save = true;
    req.kind = FileKind::Image;
    req.projectDir = FolderOf(project);
    req.flags = FILE_OVERWRITEPROMPT | FILE_HIDEREADONLY | FILE_NOCHANGEDIR;
    req.filter = ImageFilter(types);
    req.title = "Save Image As...";
    req.owner = owner;
    FileDialogResult res;
    if (!RunFileDialog(req, res)) return "";
    if (IsImagePath(res.path)) return res.path;
    const int i = res.filterIndex >= 1 && res.filterIndex <= types ? res.filterIndex - 1 : 0;
    const std::string path = res.path + "." + kImageFormats[i].ext;
    // The dialog asked about the name as typed; the file written is this one.
    if (FileExists(path) &&
        ShowMessage(path + " already exists.\nDo you want to replace it?", MsgYesNo, MsgIconWarning) != IdYes)
        return "";
    return path;
}

}  // namespace

void MainWnd::FileSaveAs()
{
    const std::string path = AskImagePath(Handle(), kNamedFormats, projpath);
    if (!path.empty()) ExportImage(path, 1.0f);
}

// The print form of the image options sets a printing resolution. Content on a canvas that
// follows it is scaled to that resolution in the document. A fixed canvas keeps its pixels and
// its resolution, which give the printed size the user set: the picture is written at print
// resolution ÷ canvas resolution and tagged with the print resolution.
void MainWnd::FileSaveForPrint()
{
    PqScene& d = *StBase::gscene;
    const int canvasDpi = d.Dpi();
    if (ImgOptDlg::RunForPrint(this) != ID_OK) return;
    const std::string path = AskImagePath(Handle(), kRasterFormats, projpath);
    if (d.fixed != 1 || canvasDpi <= 0) {
        if (!path.empty()) ExportImage(path, 1.0f);
        return;
    }
    if (!path.empty()) ExportImage(path, PrintScale(d.Width(), d.Dpi(), canvasDpi));
    // The print resolution served this export only; the canvas keeps its own, as it took no
    // step when the options set it.
    SceneEdit edit(d, SceneEdit::kNoStep);
    d.SetCanvas(d.Width(), d.Height(), canvasDpi);
}

// The canvas rectangle of an export rounds up: the quotient of the resolutions is nudged down
// until a canvas of width pixels comes out at the nearest whole number of print pixels.
float MainWnd::PrintScale(int width, int printDpi, int canvasDpi)
{
    const int to = IROUND(static_cast<double>(width) * printDpi / canvasDpi);
    float s = static_cast<float>(printDpi) / static_cast<float>(canvasDpi);
    if (width <= 0 || to <= 0) return s;
    s = static_cast<float>(to) / static_cast<float>(width);
    while (s > 0 && std::ceil(static_cast<double>(width) * s) > to) s = std::nextafter(s, 0.0f);
    return s;
}

void MainWnd::FileExit()
{
    if (CloseQuery() != IdCancel) Destroy();
}
