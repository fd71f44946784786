// The File menu's Save for Web.
#include "app/MainWnd.h"

#include "app/AppMsg.h"
#include "app/SaveWeb.h"

// The dialog may change the document's transparency, which the canvas shows.
void MainWnd::FileSaveWeb()
{
    SaveWeb::Run(this);
    PostMsg(WMU_SCENECHANGED, 0);
}
