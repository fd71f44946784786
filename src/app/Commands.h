// The application's commands, one row each: what the bar menus, the shortcuts, the canvas menu
// and the edit panel show and run. A surface lists commands; the row gives the text, the icon,
// the key, whether it can run now and what it does, so every surface agrees.
#pragma once

#include <string>

class MainWnd;

enum class Command {
    FileSaveAs, FileSaveWeb, FileSaveForPrint, FileTemplates, FileNew, FileOpen, FileSave,
    FileSaveProjectAs, FileImport, FilePrint, FilePrintSetup, FileExit,
    EditNewText, EditNewShape, EditImport, EditUndo, EditRedo, EditCopy, EditPaste, EditImageOptions,
    HelpHelp, HelpFonts, HelpHome, HelpUpdates, HelpAbout,
    // The edits of the selection: they need no window, and the caller redraws.
    SceneBringCloser, SceneSendFarther, SceneBringToFront, SceneSendToBack, SceneGroup, SceneUngroup,
    SceneRemove, SceneDuplicate,
    // Only keys reach these.
    EditStyles, SaveStyle,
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
    void (*run)(MainWnd* wnd);  // wnd may be null for the selection edits only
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
// How the menus write a row's key after its '#' ("Ctrl+Z", "Alt+S", "F1"); empty: none.
std::string KeyName(const CommandKey& key);

}  // namespace Commands
