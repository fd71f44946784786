// Saving the selection's style as a style template of the Styles library.
#include "app/dialogs/ShowOutcome.h"
#include "app/main/MainWnd.h"

#include "controls/GradName.h"
#include "scene/PqStyleLib.h"
#include "scene/StBase.h"

void MainWnd::SaveStyleTemplate()
{
    GradName dlg(this, "Save As Style Template", "Style Name:");
    if (dlg.Run() != ID_OK || dlg.name.empty()) return;
    StoreStyleTemplate(dlg.name);
    tstyles.Refresh();
}

// The library takes a style only when exactly one shape or text is selected.
void MainWnd::StoreStyleTemplate(const std::string& name)
{
    if (name.empty()) return;
    StBase::stlib.AddStyle(name);
    ShowOutcome(StBase::stlib.SaveLib());
}
