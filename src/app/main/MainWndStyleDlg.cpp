// The main window's entry to the style dialog: WMU_EDITSTYLES from the menus, the shortcut
// and the canvas opens it over the main window on the page asked for (or shows that page in
// the dialog already open). The edit panel's Styles menu opens it itself.
#include "app/main/MainWnd.h"

#include "controls/StyleDlg.h"

int MainWnd::EditStyles(int page)
{
    StyleDlg::Open(this, page);
    return 1;
}
