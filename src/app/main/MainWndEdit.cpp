// The Edit menu's commands and the Help menu's dialogs.
#include "app/main/MainWnd.h"

#include "app/commands/AppMsg.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/dialogs/InstallFonts.h"
#include "app/dialogs/ShowOutcome.h"
#include "app/dialogs/SplashDlg.h"
#include "imaging/Mat4.h"
#include "imaging/Veri.h"
#include "platform/FileSystem.h"
#include "platform/ui/FileDialog.h"
#include "scene/ClipFormat.h"
#include "scene/PictureImport.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

// A command number with no row in the Edit menu counts as enabled; otherwise the row's command
// decides through Commands::Enabled.
bool MainWnd::EditRowEnabled(int command)
{
    const CommandRow* r = Commands::FromMenu(CommandMenu::Edit, command);
    return !r || Commands::Enabled(r->command);
}

void MainWnd::EditNewText()
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    {
        // The block limits the SceneEdit to the changes themselves; the styles message below is
        // posted only after it has ended.
        SceneEdit edit(*doc);
        doc->Invalidate();
        PqText* t = static_cast<PqText*>(doc->CreateObj(PQO_TEXT));
        // If the object cannot be created, the command stops here and no styles page is asked for.
        if (!t) return;
        t->text = "New Text Line";
        doc->SelectOnly(t);
    }
    // Posted rather than handled at once, so the styles page opens after this command has
    // returned.
    PostMsg(WMU_EDITSTYLES, PqScene::kPageText);
}

// The new shape is the library's plain rectangle (item 2 of the first category); a library
// without it adds nothing.
void MainWnd::EditNewShape()
{
    PqScene* doc = StBase::gscene;
    PqObj* item = StBase::slib.GetShape(0, 2);
    if (!doc || !item) return;
    {
        SceneEdit edit(*doc);
        doc->Invalidate();
        PqObj* o = doc->CreateObj(PQO_SHAPE);
        if (!o) return;
        // The copy is made first and the matrix set after it, so whatever transform the library
        // item had is replaced by a uniform scale of 100.
        item->CopyTo(o);
        doc->SelectOnly(o);
        o->matrix = Mat4::Scale(100);
        o->Invalidate();
    }
    PostMsg(WMU_EDITSTYLES, PqScene::kPageFill);
}

// The picture joins the document unselected, so the edit panel keeps what it showed.
void MainWnd::EditImport()
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    FileDialogRequest req;
    req.defaultExt = "*.*";
    // Only existing files can be chosen, so the import is not given a name the user merely typed.
    req.flags = FILE_HIDEREADONLY | FILE_PATHMUSTEXIST | FILE_FILEMUSTEXIST;
    req.filter = "All Formats|*.*|PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg||";
    req.owner = Handle();
    req.kind = FileKind::Image;
    req.projectDir = FolderOf(projpath);
    FileDialogResult res;
    // A cancelled dialog imports nothing and shows no outcome.
    if (!RunFileDialog(req, res)) return;
    ShowOutcome(ImportPicture(*doc, res.path));
}

void MainWnd::EditUndo()
{
    if (!StBase::gscene) return;
    VERI_T("StBase::gscene->Undo()", StBase::gscene->Undo());
}

void MainWnd::EditRedo()
{
    if (!StBase::gscene) return;
    VERI_T("StBase::gscene->Redo()", StBase::gscene->Redo());
}

void MainWnd::EditCopy()
{
    if (StBase::gscene) ShowOutcome(CopyToClipboard(*StBase::gscene));
}

void MainWnd::EditPaste()
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    Outcome pasted;
    {
        // The paste runs inside the SceneEdit; its outcome is shown only once that block has
        // closed.
        SceneEdit edit(*doc);
        pasted = PasteFromClipboard(*doc);
    }
    ShowOutcome(pasted);
}

void MainWnd::EditImageOptions()
{
    // The dialog's answer is not used here.
    ImgOptDlg::Run(this);
}

void MainWnd::HelpAbout()
{
    SplashDlg dlg(this);
    dlg.DoModal();
}

void MainWnd::HelpInstallFonts()
{
    InstallFonts dlg(this);
    dlg.DoModal();
}
