/*
 * Keeps one table of command rows, each joining a command to its menu and menu row, label, icon,
 * shortcut key, enabled test and action on the main window. The lookups search that table by
 * command, by menu position or by key. The enabled tests read the current document through
 * StBase::gscene and report false while there is none. FromKey tries rows with Alt before the
 * others, so an Alt row takes a key combination that a Ctrl row would also take, and KeyName turns
 * a row's key into its shortcut text.
 */
#include "app/Commands.h"

#include "app/AppMsg.h"
#include "app/LogoApp.h"
#include "app/MainWnd.h"
#include "platform/window/VirtualKey.h"
#include "scene/ClipFormat.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <iterator>

namespace {

// The document can be null, so every enabled test below checks it before asking anything.
const PqScene* Doc() { return StBase::gscene; }

bool CanUndo() { return Doc() && Doc()->CanUndo(); }
bool CanRedo() { return Doc() && Doc()->CanRedo(); }
// Copy takes the whole document when nothing is selected, so only an empty one has nothing
// to copy.
bool CanCopy() { return Doc() && Doc()->GetCount() > 0; }
// CanPaste gives a value that is compared with zero here, to fit the bool() test a row holds.
bool CanPasteNow() { return CanPaste() != 0; }
bool CanBringCloser() { return Doc() && Doc()->CanBringForward(); }
bool CanSendFarther() { return Doc() && Doc()->CanSendBackward(); }
bool CanBringToFront() { return Doc() && Doc()->CanBringToFront(); }
bool CanSendToBack() { return Doc() && Doc()->CanSendToBack(); }
bool CanGroup() { return Doc() && Doc()->CanGroup(); }
// CanUngroup gives a number, and any value above zero enables the row.
bool CanUngroup() { return Doc() && Doc()->CanUngroup() > 0; }

// The window is not used, and nothing opens while there is no application object.
void OpenHelp(MainWnd*)
{
    if (LogoApp* app = LogoApp::Get()) app->WinHelp();
}

// The page is a template argument, so each page becomes its own plain function that a row can hold
// as its action. The argument must be a character array with static storage, like kHomePage.
template <const char* kPage>
void OpenSitePage(MainWnd*)
{
    if (LogoApp* app = LogoApp::Get()) app->OpenWebPage(kPage);
}
constexpr char kHomePage[] = "home", kUpdatesPage[] = "last";

// Rows keep only the c_str() of these strings. They are defined above kRows in this file, so they
// are built before the table reads them and outlive it.
const std::string kHomeText = std::string(LogoApp::kAppName) + " Home Page...";
const std::string kAboutText = std::string("About ") + LogoApp::kAppName + "...";

// A vkey of 0 means no shortcut: Takes never matches it and KeyName gives an empty name.
constexpr CommandKey kNoKey{};
// Ctrl plus the key, with Alt and the last field false.
constexpr CommandKey Ctrl(unsigned vkey) { return {vkey, true, false, false}; }

using C = Command;
using M = CommandMenu;

// Within one pass of FromKey the first matching row wins, so the order of rows matters. Rows of
// M::None all have menu row 0.
const CommandRow kRows[] = {
    {C::FileSaveAs, M::File, FILE_SAVEAS, "Save As...", "disk_2.png", kNoKey, nullptr,
     [](MainWnd* w) { w->FileSaveAs(); }},
    {C::FileSaveWeb, M::File, FILE_SAVEWEB, "Save for Web...", "disk_2.png", kNoKey, nullptr,
     [](MainWnd* w) { w->FileSaveWeb(); }},
    {C::FileSaveForPrint, M::File, FILE_SAVEPRINT, "Save for Print...", "disk_2.png", kNoKey, nullptr,
     [](MainWnd* w) { w->FileSaveForPrint(); }},
    {C::FileTemplates, M::File, FILE_TEMPLATES, "Template Library...", nullptr, kNoKey, nullptr,
     [](MainWnd* w) { w->FileTemplates(); }},
    {C::FileNew, M::File, FILE_NEW, "New...", "page.png", kNoKey, nullptr, [](MainWnd* w) { w->FileNew(); }},
    {C::FileOpen, M::File, FILE_OPEN, "Open Project...", "page_refresh.png", kNoKey, nullptr,
     [](MainWnd* w) { w->FileOpen(); }},
    {C::FileSave, M::File, FILE_SAVE, "Save Project", "page_save.png", kNoKey, nullptr,
     [](MainWnd* w) { w->FileSave(); }},
    // Ctrl+Alt+P opens the project save dialog, and then goes on as a Ctrl key (Ctrl+P is none).
    {C::FileSaveProjectAs, M::File, FILE_SAVEPROJAS, "Save Project As...", nullptr, {'P', true, true, true},
     nullptr, [](MainWnd* w) { w->FileSaveProjectAs(); }},
    {C::FileImport, M::File, FILE_IMPORT, "Import...", "image_add.png", kNoKey, nullptr,
     [](MainWnd* w) { w->EditImport(); }},
    {C::FilePrint, M::File, FILE_PRINT, "Print...", "printer_2.png", kNoKey, nullptr,
     [](MainWnd* w) { w->FilePrint(); }},
    {C::FilePrintSetup, M::File, FILE_PRINTSETUP, "Print Setup...", nullptr, kNoKey, nullptr,
     [](MainWnd* w) { w->FilePrintSetup(); }},
    {C::FileExit, M::File, FILE_EXIT, "Exit", nullptr, kNoKey, nullptr, [](MainWnd* w) { w->FileExit(); }},

    {C::EditNewText, M::Edit, EDIT_NEWTEXT, "New Text...", "table_edit.png", kNoKey, nullptr,
     [](MainWnd* w) { w->EditNewText(); }},
    {C::EditNewShape, M::Edit, EDIT_NEWSHAPE, "New Shape...", "shape_square_add.png", kNoKey, nullptr,
     [](MainWnd* w) { w->EditNewShape(); }},
    {C::EditImport, M::Edit, EDIT_IMPORT, "Import Image...", "image_add.png", kNoKey, nullptr,
     [](MainWnd* w) { w->EditImport(); }},
    {C::EditUndo, M::Edit, EDIT_UNDO, "Undo#Ctrl+Z", "arrow_circle_225.png", Ctrl('Z'), &CanUndo,
     [](MainWnd* w) { w->EditUndo(); }},
    {C::EditRedo, M::Edit, EDIT_REDO, "Redo#Ctrl+Y", "arrow_circle_double_135.png", Ctrl('Y'), &CanRedo,
     [](MainWnd* w) { w->EditRedo(); }},
    {C::EditCopy, M::Edit, EDIT_COPY, "Copy", "page_copy.png", kNoKey, &CanCopy, [](MainWnd* w) { w->EditCopy(); }},
    {C::EditPaste, M::Edit, EDIT_PASTE, "Paste", "page_paste.png", kNoKey, &CanPasteNow,
     [](MainWnd* w) { w->EditPaste(); }},
    {C::EditImageOptions, M::Edit, EDIT_IMGOPT, "Image Options...", nullptr, kNoKey, nullptr,
     [](MainWnd* w) { w->EditImageOptions(); }},

    // Help opens the help page of the program folder, as F1 does; the other rows open pages of the site.
    {C::HelpHelp, M::Help, HELP_HELP, "Help...", "help.png", {VKEY_F1, false, false, false}, nullptr, &OpenHelp},
    {C::HelpFonts, M::Help, HELP_FONTS, "Install Additional Fonts...", nullptr, kNoKey, nullptr,
     [](MainWnd* w) { w->HelpInstallFonts(); }},
    {C::HelpHome, M::Help, HELP_HOME, kHomeText.c_str(), "house.png", kNoKey, nullptr, &OpenSitePage<kHomePage>},
    {C::HelpUpdates, M::Help, HELP_UPDATES, "Check for Updates...", "application_go.png", kNoKey, nullptr,
     &OpenSitePage<kUpdatesPage>},
    {C::HelpAbout, M::Help, HELP_ABOUT, kAboutText.c_str(), nullptr, kNoKey, nullptr,
     [](MainWnd* w) { w->HelpAbout(); }},

    {C::SceneBringCloser, M::None, 0, "Bring Closer#Ctrl+C", "shape_move_front.png", Ctrl('C'), &CanBringCloser,
     [](MainWnd*) { MainWnd::SceneBringCloser(); }},
    {C::SceneSendFarther, M::None, 0, "Send Farther#Ctrl+F", "shape_move_back.png", Ctrl('F'), &CanSendFarther,
     [](MainWnd*) { MainWnd::SceneSendFarther(); }},
    {C::SceneBringToFront, M::None, 0, "Bring to Front", nullptr, kNoKey, &CanBringToFront,
     [](MainWnd*) { MainWnd::SceneBringToFront(); }},
    {C::SceneSendToBack, M::None, 0, "Send to Back", nullptr, kNoKey, &CanSendToBack,
     [](MainWnd*) { MainWnd::SceneSendToBack(); }},
    {C::SceneGroup, M::None, 0, "Group", "shape_handles.png", Ctrl('G'), &CanGroup,
     [](MainWnd*) { MainWnd::SceneGroup(); }},
    {C::SceneUngroup, M::None, 0, "Ungroup", "shape_group.png", Ctrl('U'), &CanUngroup,
     [](MainWnd*) { MainWnd::SceneUngroup(); }},
    {C::SceneRemove, M::None, 0, "Remove#Ctrl+Del", "cross_circle.png", Ctrl(VKEY_DELETE), nullptr,
     [](MainWnd*) { MainWnd::SceneRemove(); }},
    {C::SceneDuplicate, M::None, 0, "Duplicate#Ctrl+D", "books.png", Ctrl('D'), nullptr,
     [](MainWnd*) { MainWnd::SceneDuplicate(); }},

    // The style dialog on the first page it lists.
    {C::EditStyles, M::None, 0, "Edit Styles...", nullptr, Ctrl('S'), nullptr,
     [](MainWnd* w) { w->PostMsg(WMU_EDITSTYLES, static_cast<WParam>(-1)); }},
    // Alt+S wins over Ctrl+S: Ctrl+Alt+S saves a style.
    {C::SaveStyle, M::None, 0, "Save Style...#Alt+S", nullptr, {'S', false, true, false}, nullptr,
     [](MainWnd* w) { w->SaveStyleTemplate(); }},
};

// A row without modifiers takes only the bare key. A row with modifiers takes the key when at
// least its own modifiers are down, and extras are allowed. For Ctrl+Alt+S, the Save Style row
// ({'S', no Ctrl, Alt}) gives (true) && (alt = true), and Ctrl('S') also matches.
bool Takes(const CommandKey& k, unsigned vkey, bool ctrl, bool alt)
{
    if (k.vkey == 0 || k.vkey != vkey) return false;
    if (!k.ctrl && !k.alt) return !ctrl && !alt;
    return (!k.ctrl || ctrl) && (!k.alt || alt);
}

}  // namespace

namespace Commands {

// These let a range-for walk every row in table order.
const CommandRow* Table::begin() const { return std::begin(kRows); }
const CommandRow* Table::end() const { return std::end(kRows); }

// Returns the first row for c. Each command passed in must have a row, because the result of
// find_if is dereferenced without a check.
const CommandRow& Row(Command c)
{
    return *std::find_if(std::begin(kRows), std::end(kRows), [c](const CommandRow& r) { return r.command == c; });
}

// Gives null when no row has that menu and row. A menu row of 0 with M::None gives the first scene
// row.
const CommandRow* FromMenu(CommandMenu menu, int menuRow)
{
    for (const CommandRow& r : kRows)
        if (r.menu == menu && r.menuRow == menuRow) return &r;
    return nullptr;
}

// The first pass takes only rows whose key has Alt and the second only the rest, so Ctrl+Alt+S
// finds Save Style before Edit Styles. Null means no row takes the key.
const CommandRow* FromKey(unsigned vkey, bool ctrl, bool alt)
{
    for (bool altKeys : {true, false})
        for (const CommandRow& r : kRows)
            if (r.key.alt == altKeys && Takes(r.key, vkey, ctrl, alt)) return &r;
    return nullptr;
}

// A row without an enabled test is always enabled.
bool Enabled(Command c)
{
    const CommandRow& r = Row(c);
    return !r.enabled || r.enabled();
}

// Ctrl comes before Alt in the name. Ctrl('Z') gives "Ctrl+Z" and {'S', false, true} gives
// "Alt+S". Function keys count up from VKEY_F1 for twelve keys, so VKEY_F1 + 2 gives "F3". Other
// keys print as their own character, as the letter keys of the table do.
std::string KeyName(const CommandKey& key)
{
    if (key.vkey == 0) return "";
    std::string s = key.ctrl ? "Ctrl+" : "";
    if (key.alt) s += "Alt+";
    if (key.vkey == VKEY_DELETE) return s + "Del";
    if (key.vkey >= VKEY_F1 && key.vkey < VKEY_F1 + 12) return s + "F" + std::to_string(key.vkey - VKEY_F1 + 1);
    return s + static_cast<char>(key.vkey);
}

}  // namespace Commands
