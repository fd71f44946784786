// The File menu's Save for Web.
#include "app/main/MainWnd.h"

#include "app/dialogs/SaveWeb.h"

// A change of the document's transparency there tells the canvas by the change notice.
void MainWnd::FileSaveWeb() { SaveWeb::Run(this); }
