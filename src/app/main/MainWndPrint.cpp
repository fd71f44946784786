// The File menu's printing commands.
#include "app/main/MainWnd.h"

#include "app/dialogs/PrintDlg2.h"
#include "imaging/Veri.h"
#include "scene/StBase.h"

// Opens the printer setup dialog, and the print dialog for the current scene.
void MainWnd::FilePrintSetup() { VERI_T("pd.Setup(this)", PrintDlg2::Setup(this)); }

void MainWnd::FilePrint() { PrintDlg2::GetPrinter(this, StBase::gscene); }
