// The menu bar's menus and the zoom menu, and the commands of their rows.
#include "app/MainWnd.h"

#include "app/AppMsg.h"
#include "app/LogoApp.h"
#include "imaging/Veri.h"

#include <string>

namespace {

// One menu row: id is what the menu reports when the row is picked and what MenuFile, MenuEdit or
// MenuHelp receive; -1 adds a separator.
struct Row {
    int id;  // -1: a separator
    const char* text;
    const char* icon;
};

// The ids, not the positions, are what MenuFile switches on: Exit is 13 though it is the last row.
const Row kFileRows[] = {
    {16, "Save As...", "disk_2.png"}, {14, "Save for Web...", "disk_2.png"}, {15, "Save for Print...", "disk_2.png"},
    {-1, nullptr, nullptr},           {3, "Template Library...", nullptr},   {-1, nullptr, nullptr},
    {2, "New...", "page.png"},        {4, "Open Project...", "page_refresh.png"},
    {5, "Save Project", "page_save.png"}, {6, "Save Project As...", nullptr}, {-1, nullptr, nullptr},
    {9, "Import...", "image_add.png"}, {-1, nullptr, nullptr},               {12, "Print...", "printer_2.png"},
    {11, "Print Setup...", nullptr},  {-1, nullptr, nullptr},                {13, "Exit", nullptr},
};

const Row kEditRows[] = {
    {1, "New Text...", "table_edit.png"}, {2, "New Shape...", "shape_square_add.png"},
    {3, "Import Image...", "image_add.png"}, {-1, nullptr, nullptr},
    {4, "Undo#Ctrl+Z", "arrow_circle_225.png"}, {5, "Redo#Ctrl+Y", "arrow_circle_double_135.png"},
    {-1, nullptr, nullptr}, {6, "Copy", "page_copy.png"}, {8, "Paste", "page_paste.png"},
    {-1, nullptr, nullptr}, {7, "Image Options...", nullptr},
};

// Defined before kHelpRows: within one file they are built in order, so the c_str() pointers below
// point into finished strings that last as long as the program.
const std::string kHomeRow = std::string(LogoApp::kAppName) + " Home Page...";
const std::string kAboutRow = std::string("About ") + LogoApp::kAppName + "...";

const Row kHelpRows[] = {
    {1, "Help...", "help.png"}, {-1, nullptr, nullptr}, {10, "Install Additional Fonts...", nullptr},
    {-1, nullptr, nullptr},     {2, kHomeRow.c_str(), "house.png"}, {4, "Check for Updates...", "application_go.png"},
    {-1, nullptr, nullptr},     {5, kAboutRow.c_str(), nullptr},
};

template <size_t N>
void AddRows(SMenu& menu, const Row (&rows)[N], bool edit)
{
    for (const Row& r : rows) {
        // Only the Edit menu asks EditRowEnabled; a row it refuses is shown disabled, while File
        // and Help rows are always enabled.
        if (r.id < 0) menu.Separator();
        else menu.AddText(r.id, r.text, r.icon, edit && !MainWnd::EditRowEnabled(r.id) ? MenuButton::kDisabled : 0);
    }
}

}  // namespace

// A click opens the bar's menu; moving over another bar button while a bar menu is open
// switches to that button's menu.
int MainWnd::MainMenu(int id, int hover)
{
    // Bar buttons have consecutive ids from IDC_BARBTN0; any other id does nothing.
    const int n = id - IDC_BARBTN0;
    if (n < 0 || n >= kBarButtons) return 1;
    const bool anyOpen = mmenu && mmenu->open;
    // Hovering only switches menus while one is open, and the button whose menu is already open
    // changes nothing.
    if (hover && !anyOpen) return 1;
    if (anyOpen && n == nmenu) return 1;
    nmenu = n;
    // The old menu is held until the new one exists: it is marked keepopen before the new menu
    // opens, closed after, and freed when old goes out of scope.
    std::unique_ptr<SMenu> old = std::move(mmenu);
    mmenu = std::make_unique<SMenu>();
    if (n == 0) AddRows(*mmenu, kFileRows, false);
    else if (n == 1) AddRows(*mmenu, kEditRows, true);
    else AddRows(*mmenu, kHelpRows, false);
    if (old) old->keepopen = 1;
    VERI_T("mmenu->Create(this,&bbar[nmenu])", mmenu->Create(this, &bbar[nmenu]));
    if (old && old->open) VERI_T("old_menu->Close()", old->Close());
    return 1;
}

void MainWnd::StepMenu(int dir, const SMenu* menu)
{
    if (!menu || menu != mmenu.get() || !mmenu->open) return;
    // Adding kBarButtons-1 instead of subtracting 1 keeps the sum non-negative, so stepping left
    // from the first button wraps to the last, and right from the last wraps to the first.
    const int n = (nmenu + (dir < 0 ? kBarButtons - 1 : 1)) % kBarButtons;
    VERI_T("MainMenu(IDC_BARBTN0+n,0)", MainMenu(IDC_BARBTN0 + n, 0));
    // The first row is highlighted so the keyboard can go on in the new menu.
    if (mmenu && mmenu->open) mmenu->HighlightFirst();
}

int MainWnd::ScaleMenu()
{
    mscale = std::make_unique<SMenu>();
    // Row ids are indexes into kScales; the current scale, nscale, gets the mark icon.
    for (int n = 0; n < kScaleCount; ++n) {
        const std::string str = std::to_string(kScales[n]) + "%";
        VERI_T("mscale->AddText(n,str,(scales[n]==nscale)?isel:NULL)",
               mscale->AddText(n, str.c_str(), kScales[n] == nscale ? "160.png" : nullptr));
    }
    VERI_T("mscale->Create(this,&vscale,0)", mscale->Create(this, &vscale, 0));
    return 1;
}

void MainWnd::OnMenuCommand(int row, const SMenu* menu)
{
    if (menu && menu == mscale.get()) {
        // A row outside kScales does nothing.
        if (row >= 0 && row < kScaleCount) ScaleClick(kScales[row]);
        return;
    }
    // A menu other than the current bar menu, such as one already replaced, is ignored; nmenu then
    // picks the handler.
    if (!menu || menu != mmenu.get()) return;
    if (nmenu == 0) VERI_T("MenuFile(wParam)", MenuFile(row));
    else if (nmenu == 1) VERI_T("MenuEdit(wParam)", MenuEdit(row));
    else if (nmenu == 2) VERI_T("MenuHelp(wParam)", MenuHelp(row));
}

// Every row of the three menus leads to one member; other numbers do nothing.
int MainWnd::MenuFile(int command)
{
    switch (command) {
    case FILE_NEW: FileNew(); break;
    case FILE_TEMPLATES: FileTemplates(); break;
    case FILE_OPEN: FileOpen(); break;
    case FILE_SAVE: FileSave(); break;
    case FILE_SAVEPROJAS: FileSaveProjectAs(); break;
    // The File menu's Import runs the same command as the Edit menu's.
    case FILE_IMPORT: EditImport(); break;
    case FILE_PRINTSETUP: FilePrintSetup(); break;
    case FILE_PRINT: FilePrint(); break;
    case FILE_EXIT: FileExit(); break;
    case FILE_SAVEWEB: FileSaveWeb(); break;
    case FILE_SAVEPRINT: FileSaveForPrint(); break;
    case FILE_SAVEAS: FileSaveAs(); break;
    default: break;
    }
    return 1;
}

int MainWnd::MenuEdit(int command)
{
    switch (command) {
    case EDIT_NEWTEXT: EditNewText(); break;
    case EDIT_NEWSHAPE: EditNewShape(); break;
    case EDIT_IMPORT: EditImport(); break;
    case EDIT_UNDO: EditUndo(); break;
    case EDIT_REDO: EditRedo(); break;
    case EDIT_COPY: EditCopy(); break;
    case EDIT_IMGOPT: EditImageOptions(); break;
    case EDIT_PASTE: EditPaste(); break;
    default: break;
    }
    return 1;
}

// Help opens the help page of the program folder, as F1 does; the other rows open pages of the site.
int MainWnd::MenuHelp(int command)
{
    LogoApp* app = LogoApp::Get();
    switch (command) {
    case HELP_HELP:
        // Without an application object the help and web rows do nothing; About and the font
        // installer do not need it.
        if (app) app->WinHelp();
        break;
    case HELP_HOME:
        if (app) app->OpenWebPage("home");
        break;
    case HELP_UPDATES:
        if (app) app->OpenWebPage("last");
        break;
    case HELP_ABOUT: HelpAbout(); break;
    case HELP_FONTS: HelpInstallFonts(); break;
    default: break;
    }
    return 1;
}
