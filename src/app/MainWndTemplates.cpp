// File > Template Library, also what start-up opens when no project is named.
#include "app/MainWnd.h"

#include "app/TzTmpLib.h"
#include "platform/MessageBox.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

int MainWnd::TemplateLibrary()
{
    if (CloseQuery() == IdCancel) return 1;
    ResetScale();
    EnableAll(false);
    int opened = 0;
    {
        TzTmpLib dlg(this);
        dlg.DoModal();
        opened = dlg.Opened();
    }
    EnableAll(true);
    // A template starts a new project: saving it must not overwrite the file that was open,
    // and a template not changed yet is no work to ask about when the next one replaces it.
    if (opened) {
        DocumentReplaced("", "");
        return 1;
    }
    // The document stays; the canvas and the title show it again from the top, as they do
    // for one that replaced it.
    SceneEdit edit(StBase::gscene, SceneEdit::kNoStep);
    edit.Replaced();
    PostMsg(WMU_REFRESHRECENT);
    return 1;
}
