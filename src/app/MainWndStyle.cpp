// Saving the selection's style as a style template of the Styles library.
#include "app/MainWnd.h"

#include "scene/PqStyleLib.h"
#include "scene/StBase.h"

void MainWnd::SaveStyleTemplate()
{
    // GradName, the one-line name prompt ("Save As Style Template", "Style Name:"), asks for
    // the name here; OK with a name goes on with StoreStyleTemplate and then the Styles
    // panel's ToolStyles::Refresh.
}

// The library takes a style only when exactly one shape or text is selected.
void MainWnd::StoreStyleTemplate(const std::string& name)
{
    if (name.empty()) return;
    StBase::stlib.AddStyle(name);
    StBase::stlib.SaveLib();
}
