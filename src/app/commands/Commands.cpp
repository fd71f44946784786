/*
 * Holds the program's commands in one static table, kRows, and answers everything about them from
 * it: a row by its command, by its menu and row number, or by its key, whether it can run now, how
 * it runs, and what message it posts. Each row carries its label, icon, key, an optional enabled
 * predicate, an action and a post. The action's scope decides what it runs on: the application
 * object, a main window, or the global scene inside a SceneEdit. Menus are built with AddToMenu,
 * keys resolve through FromKey, and the main window and canvas dispatch through Run or Post.
 */
#include "app/commands/Commands.h"

#include "app/commands/AppMsg.h"
#include "app/main/LogoApp.h"
#include "app/main/MainWnd.h"
#include "controls/SMenu.h"
#include "platform/window/VirtualKey.h"
#include "scene/ClipFormat.h"
#include "imaging/Mat4.h"
#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <algorithm>
#include <iterator>

namespace {

// The global scene may be null, so every predicate below checks it first and reports false without
// a document.
const PqScene* Doc() { return StBase::gscene; }

bool CanUndo() { return Doc() && Doc()->CanUndo(); }
bool CanRedo() { return Doc() && Doc()->CanRedo(); }
// Copy takes the whole document when nothing is selected, so only an empty one has nothing
// to copy.
bool CanCopy() { return Doc() && Doc()->GetCount() > 0; }
// The table's predicates return bool, so CanPaste's int result is read as nonzero.
bool CanPasteNow() { return CanPaste() != 0; }
bool CanBringCloser() { return Doc() && Doc()->CanBringForward(); }
bool CanSendFarther() { return Doc() && Doc()->CanSendBackward(); }
bool CanBringToFront() { return Doc() && Doc()->CanBringToFront(); }
bool CanSendToBack() { return Doc() && Doc()->CanSendToBack(); }
bool CanGroup() { return Doc() && Doc()->CanGroup(); }
// CanUngroup returns a count; any count above zero enables the row.
bool CanUngroup() { return Doc() && Doc()->CanUngroup() > 0; }

void OpenHelp(LogoApp& app) { app.WinHelp(); }

// Each page name gives a separate plain function taking LogoApp&, so it fits OnApp's function
// pointer. The names are namespace-scope arrays so they can serve as template arguments.
template <const char* kPage>
void OpenSitePage(LogoApp& app)
{
    app.OpenWebPage(kPage);
}
constexpr char kHomePage[] = "home", kUpdatesPage[] = "last";

// kRows keeps c_str() pointers into these strings. Within this file, statics are built in
// declaration order, so these must stay above kRows.
const std::string kHomeText = std::string(LogoApp::kAppName) + " Home Page...";
const std::string kAboutText = std::string("About ") + LogoApp::kAppName + "...";

// A key of vkey 0 means no key: Takes never matches it and KeyName returns an empty string.
constexpr CommandKey kNoKey{};
constexpr CommandKey Ctrl(unsigned vkey) { return {vkey, true, false, false}; }

// Each helper fills only the function pointer that matches its scope. Run calls the pointer chosen
// by that scope, so the other pointers stay null.
constexpr CommandAction OnApp(void (*f)(LogoApp&)) { return {CommandScope::Application, f, nullptr, nullptr}; }
constexpr CommandAction OnWindow(void (*f)(MainWnd&)) { return {CommandScope::Window, nullptr, f, nullptr}; }
constexpr CommandAction OnDoc(void (*f)(PqScene&)) { return {CommandScope::Document, nullptr, nullptr, f}; }
constexpr CommandAction OnSelection(void (*f)(PqScene&))
{
    // The fifth member is the step flag. With false here, Run opens its SceneEdit with kNoStep, so
    // a selection change makes no undo step; OnDoc leaves the member's default.
    return {CommandScope::Document, nullptr, nullptr, f, false};
}

// An edit of the selected objects: every cached rendering goes.
template <void (*Op)(PqScene&)>
void Redrawn(PqScene& d)
{
    // The edit runs first and only then are cached renderings invalidated, so the next frame draws
    // the edited objects anew.
    Op(d);
    d.Invalidate();
}

// Nothing is selected afterwards and no text holds the caret.
void RemoveSelected(PqScene& d)
{
    d.DeleteSelected();
    d.SetSelFlag(0);
    d.ClearEditText();
}

// The selection centred on the document origin, one move.
void CenterSelection(PqScene& d)
{
    // With nothing selected, nothing moves and no scene update is made.
    if (!d.IsSel()) return;
    // Update comes first so the selection rectangle is measured on the current geometry. For
    // example, a selection centred at (30,-10) is moved by (-30,10), then committed as one move.
    VERI_EC_T("StBase::gscene->Update()", d.Update());
    const Point c = d.GetSelRect().CenterPoint();
    d.MoveSel(Point(-c.x, -c.y));
    d.CommitSel();
}

// The style pages the messages ask for: the first the dialog lists, the one that fits the
// selection (its fill when shapes or texts are selected), the text page.
WParam FirstPage() { return static_cast<WParam>(-1); }
// For example, one selected text and no shapes gives n = 1 and the fill page; an empty selection
// or no document gives the general page.
WParam SelectionPage()
{
    const PqScene* d = Doc();
    const int n = d ? d->CountSelected(PQO_TEXT) + d->CountSelected(PQO_SHAPE) : 0;
    return static_cast<WParam>(n < 1 ? PqScene::kPageGeneral : PqScene::kPageFill);
}
WParam TextPage() { return static_cast<WParam>(PqScene::kPageText); }
WParam FillPage() { return static_cast<WParam>(PqScene::kPageFill); }

// A new text line, selected alone.
void NewTextLine(PqScene& d)
{
    // Invalidated before the new object is made; when CreateObj returns null, nothing is selected
    // or changed after that.
    d.Invalidate();
    PqObj* o = d.CreateObj(PQO_TEXT);
    if (!o) return;
    static_cast<PqText*>(o)->text = "New Text";
    d.SelectOnly(o);
}

// The library's first shape (item 1 of the first category) at the size of a new shape,
// selected alone; a library without it adds nothing.
void NewLibraryShape(PqScene& d)
{
    // A null library shape returns before the scene is touched.
    PqObj* shape = StBase::slib.GetShape(0, 1);
    if (!shape) return;
    d.Invalidate();
    PqObj* o = d.CreateObj(PQO_SHAPE);
    if (!o) return;
    // The library shape is copied into the new object, then its matrix is replaced by a scale of
    // 100, so the copied shape's own placement is not kept.
    shape->CopyTo(o);
    d.SelectOnly(o);
    o->matrix = Mat4::Scale(100);
}

// A window action that posts its own command's message back to the window. The message's parameter
// comes from the row's post entry, so the style rows reach their page that way.
template <Command kCommand>
void PostToSelf(MainWnd& w)
{
    Commands::Post(w, kCommand);
}

using C = Command;
using M = CommandMenu;

// A post with msg 0 (kNoPost) makes Post return false without posting anything.
constexpr CommandPost kFilePost{WMU_MENUFILE}, kEditPost{WMU_MENUEDIT}, kNoPost{};

// Row and FromMenu return the first matching row, and FromKey the first in its pass. The order of
// rows with the same key therefore decides which one a key press runs.
const CommandRow kRows[] = {
    {C::FileSaveAs, M::File, FILE_SAVEAS, "Save As...", "disk_2.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FileSaveAs(); }), kFilePost},
    {C::FileSaveWeb, M::File, FILE_SAVEWEB, "Save for Web...", "disk_2.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FileSaveWeb(); }), kFilePost},
    {C::FileSaveForPrint, M::File, FILE_SAVEPRINT, "Save for Print...", "disk_2.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FileSaveForPrint(); }), kFilePost},
    {C::FileTemplates, M::File, FILE_TEMPLATES, "Template Library...", nullptr, kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FileTemplates(); }), kFilePost},
    {C::FileNew, M::File, FILE_NEW, "New...", "page.png", kNoKey, nullptr, OnWindow([](MainWnd& w) { w.FileNew(); }),
     kFilePost},
    {C::FileOpen, M::File, FILE_OPEN, "Open Project...", "page_refresh.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FileOpen(); }), kFilePost},
    {C::FileSave, M::File, FILE_SAVE, "Save Project", "page_save.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FileSave(); }), kFilePost},
    // Ctrl+Alt+P opens the project save dialog, and then goes on as a Ctrl key (Ctrl+P is none).
    {C::FileSaveProjectAs, M::File, FILE_SAVEPROJAS, "Save Project As...", nullptr, {'P', true, true, true},
     nullptr, OnWindow([](MainWnd& w) { w.FileSaveProjectAs(); }), kFilePost},
    {C::FileImport, M::File, FILE_IMPORT, "Import...", "image_add.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.EditImport(); }), kFilePost},
    {C::FilePrint, M::File, FILE_PRINT, "Print...", "printer_2.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FilePrint(); }), kFilePost},
    {C::FilePrintSetup, M::File, FILE_PRINTSETUP, "Print Setup...", nullptr, kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.FilePrintSetup(); }), kFilePost},
    {C::FileExit, M::File, FILE_EXIT, "Exit", nullptr, kNoKey, nullptr, OnWindow([](MainWnd& w) { w.FileExit(); }),
     kFilePost},

    {C::EditNewText, M::Edit, EDIT_NEWTEXT, "New Text...", "table_edit.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.EditNewText(); }), kEditPost},
    {C::EditNewShape, M::Edit, EDIT_NEWSHAPE, "New Shape...", "shape_square_add.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.EditNewShape(); }), kEditPost},
    {C::EditImport, M::Edit, EDIT_IMPORT, "Import Image...", "image_add.png", kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.EditImport(); }), kEditPost},
    {C::EditUndo, M::Edit, EDIT_UNDO, "Undo#Ctrl+Z", "arrow_circle_225.png", Ctrl('Z'), &CanUndo,
     OnWindow([](MainWnd& w) { w.EditUndo(); }), kEditPost},
    {C::EditRedo, M::Edit, EDIT_REDO, "Redo#Ctrl+Y", "arrow_circle_double_135.png", Ctrl('Y'), &CanRedo,
     OnWindow([](MainWnd& w) { w.EditRedo(); }), kEditPost},
    {C::EditCopy, M::Edit, EDIT_COPY, "Copy", "page_copy.png", kNoKey, &CanCopy,
     OnWindow([](MainWnd& w) { w.EditCopy(); }), kEditPost},
    {C::EditPaste, M::Edit, EDIT_PASTE, "Paste", "page_paste.png", kNoKey, &CanPasteNow,
     OnWindow([](MainWnd& w) { w.EditPaste(); }), kEditPost},
    {C::EditImageOptions, M::Edit, EDIT_IMGOPT, "Image Options...", nullptr, kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.EditImageOptions(); }), kEditPost},

    // Help opens the help page of the program folder, as F1 does; the other rows open pages of the site.
    {C::HelpHelp, M::Help, HELP_HELP, "Help...", "help.png", {VKEY_F1, false, false, false}, nullptr,
     OnApp(&OpenHelp), kNoPost},
    {C::HelpFonts, M::Help, HELP_FONTS, "Install Additional Fonts...", nullptr, kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.HelpInstallFonts(); }), kNoPost},
    {C::HelpHome, M::Help, HELP_HOME, kHomeText.c_str(), "house.png", kNoKey, nullptr, OnApp(&OpenSitePage<kHomePage>),
     kNoPost},
    {C::HelpUpdates, M::Help, HELP_UPDATES, "Check for Updates...", "application_go.png", kNoKey, nullptr,
     OnApp(&OpenSitePage<kUpdatesPage>), kNoPost},
    {C::HelpAbout, M::Help, HELP_ABOUT, kAboutText.c_str(), nullptr, kNoKey, nullptr,
     OnWindow([](MainWnd& w) { w.HelpAbout(); }), kNoPost},

    {C::SceneBringCloser, M::None, 0, "Bring Closer#Ctrl+C", "shape_move_front.png", Ctrl('C'), &CanBringCloser,
     OnDoc(&Redrawn<[](PqScene& d) { d.BringForward(); }>), kNoPost},
    {C::SceneSendFarther, M::None, 0, "Send Farther#Ctrl+F", "shape_move_back.png", Ctrl('F'), &CanSendFarther,
     OnDoc(&Redrawn<[](PqScene& d) { d.SendBackward(); }>), kNoPost},
    {C::SceneBringToFront, M::None, 0, "Bring to Front", nullptr, kNoKey, &CanBringToFront,
     OnDoc(&Redrawn<[](PqScene& d) { d.BringToFront(); }>), kNoPost},
    {C::SceneSendToBack, M::None, 0, "Send to Back", nullptr, kNoKey, &CanSendToBack,
     OnDoc(&Redrawn<[](PqScene& d) { d.SendToBack(); }>), kNoPost},
    {C::SceneGroup, M::None, 0, "Group", "shape_handles.png", Ctrl('G'), &CanGroup,
     OnDoc(&Redrawn<[](PqScene& d) { d.GroupSelected(d.zoom); }>), kNoPost},
    {C::SceneUngroup, M::None, 0, "Ungroup", "shape_group.png", Ctrl('U'), &CanUngroup,
     OnDoc(&Redrawn<[](PqScene& d) { d.Ungroup(); }>), kNoPost},
    {C::SceneRemove, M::None, 0, "Remove#Ctrl+Del", "cross_circle.png", Ctrl(VKEY_DELETE), nullptr,
     OnDoc(&Redrawn<&RemoveSelected>), kNoPost},
    {C::SceneDuplicate, M::None, 0, "Duplicate#Ctrl+D", "books.png", Ctrl('D'), nullptr,
     OnDoc(&Redrawn<[](PqScene& d) { d.DuplicateSelected(); }>), kNoPost},
    {C::SceneCenter, M::None, 0, "Center", nullptr, kNoKey, nullptr, OnDoc(&CenterSelection), kNoPost},
    {C::SceneSelectAll, M::None, 0, "Select All...", nullptr, kNoKey, nullptr,
     OnSelection([](PqScene& d) { d.SelectAll(1); }), kNoPost},
    {C::SceneNewLine, M::None, 0, "New Line", nullptr, kNoKey, nullptr, OnDoc(&NewTextLine), kNoPost},
    {C::StyleToNewShape, M::None, 0, "Apply to New Shape", "shape_square_key.png", kNoKey, nullptr,
     OnDoc(&NewLibraryShape), kNoPost},
    {C::StyleToNewText, M::None, 0, "Apply to New Text", "shape_square_edit.png", kNoKey, nullptr,
     OnDoc(&NewTextLine), kNoPost},

    {C::EditStyles, M::None, 0, "Edit Styles...", "application_view_detail.png", Ctrl('S'), nullptr,
     OnWindow(&PostToSelf<C::EditStyles>), {WMU_EDITSTYLES, &FirstPage}},
    {C::EditSelectionStyles, M::None, 0, "Edit Styles...", nullptr, kNoKey, nullptr,
     OnWindow(&PostToSelf<C::EditSelectionStyles>), {WMU_EDITSTYLES, &SelectionPage}},
    {C::EditTextStyles, M::None, 0, "Edit Text...", nullptr, kNoKey, nullptr,
     OnWindow(&PostToSelf<C::EditTextStyles>), {WMU_EDITSTYLES, &TextPage}},
    {C::EditFillStyles, M::None, 0, "Advanced...", "lightning.png", kNoKey, nullptr,
     OnWindow(&PostToSelf<C::EditFillStyles>), {WMU_EDITSTYLES, &FillPage}},
    // Alt+S wins over Ctrl+S: Ctrl+Alt+S saves a style.
    {C::SaveStyle, M::None, 0, "Save Style...#Alt+S", nullptr, {'S', false, true, false}, nullptr,
     OnWindow([](MainWnd& w) { w.SaveStyleTemplate(); }), {WMU_SAVESTYLE}},
};

// A key with no modifiers matches only a bare press. A key with modifiers needs those modifiers
// and also accepts extra ones. For example, Ctrl('Z') takes Ctrl+Z and also Ctrl+Alt+Z, while F1
// takes only a plain F1.
bool Takes(const CommandKey& k, unsigned vkey, bool ctrl, bool alt)
{
    if (k.vkey == 0 || k.vkey != vkey) return false;
    if (!k.ctrl && !k.alt) return !ctrl && !alt;
    return (!k.ctrl || ctrl) && (!k.alt || alt);
}

}  // namespace

namespace Commands {

// Lets callers walk every row with a range-for over a Table.
const CommandRow* Table::begin() const { return std::begin(kRows); }
const CommandRow* Table::end() const { return std::end(kRows); }

const CommandRow& Row(Command c)
{
    // Returns the first row whose command is c.
    return *std::find_if(std::begin(kRows), std::end(kRows), [c](const CommandRow& r) { return r.command == c; });
}

const CommandRow* FromMenu(CommandMenu menu, int menuRow)
{
    // Returns null when no row has this menu and row number.
    for (const CommandRow& r : kRows)
        if (r.menu == menu && r.menuRow == menuRow) return &r;
    return nullptr;
}

const CommandRow* FromKey(unsigned vkey, bool ctrl, bool alt)
{
    // Rows with Alt are tried before all others. So Ctrl+Alt+S reaches SaveStyle (Alt+S) before
    // EditStyles (Ctrl+S), which would also accept it.
    for (bool altKeys : {true, false})
        for (const CommandRow& r : kRows)
            if (r.key.alt == altKeys && Takes(r.key, vkey, ctrl, alt)) return &r;
    return nullptr;
}

bool Enabled(Command c)
{
    const CommandRow& r = Row(c);
    // A row without a predicate is always enabled.
    return !r.enabled || r.enabled();
}

void Run(const CommandRow& row, MainWnd* wnd)
{
    const CommandAction& a = row.action;
    // Window actions need the window passed in and do nothing when it is null. Document actions do
    // nothing without a global scene.
    switch (a.scope) {
    case CommandScope::Application:
        if (LogoApp* app = LogoApp::Get()) a.app(*app);
        return;
    case CommandScope::Window:
        if (wnd) a.window(*wnd);
        return;
    case CommandScope::Document:
        if (PqScene* doc = StBase::gscene) {
            // The SceneEdit lives exactly as long as the action, so the whole action falls inside
            // one edit.
            SceneEdit edit(*doc, a.step ? SceneEdit::kStep : SceneEdit::kNoStep);
            a.document(*doc);
        }
        return;
    }
}

int AddToMenu(SMenu& menu, int id, Command c, const char* label)
{
    const CommandRow& r = Row(c);
    // A non-null label replaces the table's text. The disabled flag is taken from the predicate as
    // the menu is built and is not updated afterwards.
    return menu.AddText(id, label ? label : r.text, r.icon, Enabled(c) ? 0 : MenuButton::kDisabled);
}

bool Post(Wnd& mainWnd, Command c)
{
    const CommandRow& r = Row(c);
    if (r.post.msg == 0) return false;
    // The parameter is the row's param function when it has one, otherwise its menu row number.
    // For example, FileSave posts WMU_MENUFILE with 5, and EditStyles posts WMU_EDITSTYLES with
    // FirstPage's value.
    mainWnd.PostMsg(r.post.msg, r.post.param ? r.post.param() : static_cast<WParam>(r.menuRow));
    return true;
}

std::string KeyName(const CommandKey& key)
{
    // Modifiers are written in a fixed order, Ctrl+ then Alt+; a key of vkey 0 gives an empty
    // name.
    if (key.vkey == 0) return "";
    std::string s = key.ctrl ? "Ctrl+" : "";
    if (key.alt) s += "Alt+";
    if (key.vkey == VKEY_DELETE) return s + "Del";
    // Twelve function keys are named by their offset from VKEY_F1. For example, VKEY_F1 + 2 gives
    // "F3".
    if (key.vkey >= VKEY_F1 && key.vkey < VKEY_F1 + 12) return s + "F" + std::to_string(key.vkey - VKEY_F1 + 1);
    // Any other key is written as its code taken as a character, so Ctrl('Z') gives "Ctrl+Z".
    return s + static_cast<char>(key.vkey);
}

}  // namespace Commands
