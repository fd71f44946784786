// The application's commands, one row each: what the bar menus, the shortcuts, the canvas menu
// and the edit panel show and run. A surface lists commands; the row gives the text, the icon,
// the key, whether it can run now and what it does, so every surface agrees.
#pragma once

#include "platform/window/Msg.h"

#include <string>

class LogoApp;
class MainWnd;
class PqScene;
class SMenu;
class Wnd;

enum class Command {
    FileSaveAs, FileSaveWeb, FileSaveForPrint, FileTemplates, FileNew, FileOpen, FileSave,
    FileSaveProjectAs, FileImport, FilePrint, FilePrintSetup, FileExit,
    EditNewText, EditNewShape, EditImport, EditUndo, EditRedo, EditCopy, EditPaste, EditImageOptions,
    HelpHelp, HelpFonts, HelpHome, HelpUpdates, HelpAbout,
    // The edits of the selection.
    SceneBringCloser, SceneSendFarther, SceneBringToFront, SceneSendToBack, SceneGroup, SceneUngroup,
    SceneRemove, SceneDuplicate, SceneCenter, SceneSelectAll,
    // New objects selected alone: the edit panel's text line, and the ones the Styles gallery
    // gives the style picked with nothing selected (it applies the style within the same edit).
    SceneNewLine, StyleToNewShape, StyleToNewText,
    // The style dialog: on the first page it lists, on the page that fits the selection, on
    // the text page, on the fill page for the colours beyond the edit panel's sliders; and a
    // style saved from the selection.
    EditStyles, EditSelectionStyles, EditTextStyles, EditFillStyles, SaveStyle,
};

// What a command acts on. An application command needs neither window nor document (help,
// web pages); a window command is a call on the main window (files, dialogs); a document
// command edits the open document, one undoable edit, and needs no window at all.
enum class CommandScope { Application, Window, Document };

struct CommandAction {
    CommandScope scope;
    void (*app)(LogoApp& app) = nullptr;
    void (*window)(MainWnd& wnd) = nullptr;
    void (*document)(PqScene& doc) = nullptr;
    // A document command that changes what is selected and nothing else takes no undo step.
    bool step = true;
};

// How a window command reaches the main window from another window: the message posted, and
// its wParam (null: the command's bar-menu row id). msg 0: it is not posted.
struct CommandPost {
    unsigned msg = 0;
    WParam (*param)() = nullptr;
};

// The bar menu a command is a row of; its row id there is what WMU_MENUFILE and WMU_MENUEDIT
// carry (AppMsg.h), so those numbers are fixed.
enum class CommandMenu { None, File, Edit, Help };

// A key of the main window. A Ctrl key is taken with or without Alt and an Alt key with or
// without Ctrl (the Alt keys are looked at first); a key of neither wants no modifier at all.
struct CommandKey {
    unsigned vkey = 0;
    bool ctrl = false;
    bool alt = false;
    // The key goes on to the focused window after the command has run.
    bool passOn = false;
};

struct CommandRow {
    Command command;
    CommandMenu menu;
    int menuRow;  // 0: in no bar menu
    const char* text;  // "label#shortcut" as the menus show it
    const char* icon;
    CommandKey key;
    bool (*enabled)();  // null: always
    CommandAction action;
    CommandPost post;
};

namespace Commands {

// Every row, for a range-for.
struct Table {
    const CommandRow* begin() const;
    const CommandRow* end() const;
};
inline Table table() { return {}; }
const CommandRow& Row(Command c);
// The row of a bar menu's row id, and the row a key reaches; null when none.
const CommandRow* FromMenu(CommandMenu menu, int menuRow);
const CommandRow* FromKey(unsigned vkey, bool ctrl, bool alt);
bool Enabled(Command c);
// Runs a command: an application command on the application, a window command on wnd, a
// document command on the document as one edit (its step, the view marked stale, the notice).
// A command whose application, window or document is not there does nothing.
void Run(const CommandRow& row, MainWnd* wnd);
inline void Run(Command c, MainWnd* wnd) { Run(Row(c), wnd); }
// Asks the main window to run a window command through the message its other windows post
// (the template library, the canvas); false, with nothing posted, for a command that has none.
bool Post(Wnd& mainWnd, Command c);
// Adds the command as a row of menu with the row id given: its text (or label, where a menu
// names the command its own way), its icon, and disabled when it cannot run now. The menu's
// AddText result.
int AddToMenu(SMenu& menu, int id, Command c, const char* label = nullptr);
// How the menus write a row's key after its '#' ("Ctrl+Z", "Alt+S", "F1"); empty: none.
std::string KeyName(const CommandKey& key);

}  // namespace Commands
