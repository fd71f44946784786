// File > Template Library, also what start-up opens when no project is named.
#include "app/main/MainWnd.h"

#include "app/dialogs/ShowOutcome.h"
#include "app/dialogs/TzTmpLib.h"
#include "platform/MessageBox.h"
#include "scene/CutTexts.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

// The question about unsaved work is asked once, on the way in: the template, New and Open
// chosen in the library all replace the document it was asked for.
int MainWnd::TemplateLibrary()
{
    if (CloseQuery() == IdCancel) return 1;
    ResetScale();
    EnableAll(false);
    TzTmpLib::Choice chosen = TzTmpLib::kNothing;
    PqSceneHolder fresh;
    {
        TzTmpLib dlg(this);
        dlg.DoModal();
        chosen = dlg.Chosen();
        if (chosen == TzTmpLib::kTemplate) dlg.Template().CopyScene(&fresh);
    }
    EnableAll(true);
    // A template starts a new project: saving it must not overwrite the file that was open,
    // and a template not changed yet is no work to ask about when the next one replaces it.
    if (chosen == TzTmpLib::kTemplate) {
        // A template is read as a whole collection, not as a project is opened: what it
        // brings is checked here, and said once it is the document.
        const std::string cut = CutTextsNotice(fresh);
        DocumentReplaced(fresh, "", "");
        ShowOutcome(Outcome::Noted(cut));
        return 1;
    }
    if (chosen == TzTmpLib::kNew && NewAnswered()) return 1;
    if (chosen == TzTmpLib::kLoad && OpenAnswered()) return 1;
    // The document stays; the canvas and the title show it again from the top, as they do
    // for one that replaced it.
    SceneEdit edit(StBase::gscene, SceneEdit::kNoStep);
    edit.Replaced();
    PostMsg(WMU_REFRESHRECENT);
    return 1;
}
