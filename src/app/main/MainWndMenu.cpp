// The menu bar's menus and the zoom menu, and the commands of their rows.
#include "app/main/MainWnd.h"

#include "app/commands/Commands.h"
#include "imaging/Veri.h"
#include "platform/window/WindowSystem.h"

#include <string>

namespace {

// A row of a bar menu: a command, or a separator.
struct Slot {
    bool separator;
    Command command;
};
constexpr Slot kSep{true, Command::FileNew};
constexpr Slot Cmd(Command c) { return {false, c}; }

using C = Command;

const Slot kFileRows[] = {
    Cmd(C::FileSaveAs), Cmd(C::FileSaveWeb), Cmd(C::FileSaveForPrint), kSep, Cmd(C::FileTemplates), kSep,
    Cmd(C::FileNew), Cmd(C::FileOpen), Cmd(C::FileSave), Cmd(C::FileSaveProjectAs), kSep, Cmd(C::FileImport), kSep,
    Cmd(C::FilePrint), Cmd(C::FilePrintSetup), kSep, Cmd(C::FileExit),
};

const Slot kEditRows[] = {
    Cmd(C::EditNewText), Cmd(C::EditNewShape), Cmd(C::EditImport), kSep, Cmd(C::EditUndo), Cmd(C::EditRedo), kSep,
    Cmd(C::EditCopy), Cmd(C::EditPaste), kSep, Cmd(C::EditImageOptions),
};

const Slot kHelpRows[] = {
    Cmd(C::HelpHelp), kSep, Cmd(C::HelpFonts), kSep, Cmd(C::HelpHome), Cmd(C::HelpUpdates), kSep, Cmd(C::HelpAbout),
};

template <size_t N>
void AddRows(SMenu& menu, const Slot (&rows)[N])
{
    for (const Slot& slot : rows) {
        if (slot.separator) {
            menu.Separator();
            continue;
        }
        const CommandRow& r = Commands::Row(slot.command);
        menu.AddText(r.menuRow, r.text, r.icon, Commands::Enabled(r.command) ? 0 : MenuButton::kDisabled);
    }
}

}  // namespace

// A click opens the bar's menu; moving over another bar button while a bar menu is open
// switches to that button's menu. The pointer resting where it was when a click or a key
// opened the menu is no move: the menus a key opens stay.
int MainWnd::MainMenu(int id, int hover)
{
    const int n = id - IDC_BARBTN0;
    if (n < 0 || n >= kBarButtons) return 1;
    const bool anyOpen = mmenu && mmenu->open;
    if (hover && !anyOpen) return 1;
    if (anyOpen && n == nmenu) return 1;
    WindowSystem* ws = WindowSystem::Get();
    if (hover && ws->MessagePos() == menuPointer) return 1;
    if (!hover) menuPointer = ws->CursorPos();
    nmenu = n;
    std::unique_ptr<SMenu> old = std::move(mmenu);
    mmenu = std::make_unique<SMenu>();
    if (n == 0) AddRows(*mmenu, kFileRows);
    else if (n == 1) AddRows(*mmenu, kEditRows);
    else AddRows(*mmenu, kHelpRows);
    if (old) old->keepopen = 1;
    VERI_T("mmenu->Create(this,&bbar[nmenu])", mmenu->Create(this, &bbar[nmenu]));
    if (old && old->open) VERI_T("old_menu->Close()", old->Close());
    return 1;
}

void MainWnd::StepMenu(int dir, const SMenu* menu)
{
    if (!menu || menu != mmenu.get() || !mmenu->open) return;
    const int n = (nmenu + (dir < 0 ? kBarButtons - 1 : 1)) % kBarButtons;
    VERI_T("MainMenu(IDC_BARBTN0+n,0)", MainMenu(IDC_BARBTN0 + n, 0));
    if (mmenu && mmenu->open) mmenu->HighlightFirst();
}

int MainWnd::ScaleMenu()
{
    mscale = std::make_unique<SMenu>();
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
        if (row >= 0 && row < kScaleCount) ScaleClick(kScales[row]);
        return;
    }
    if (!menu || menu != mmenu.get()) return;
    if (nmenu == 0) VERI_T("MenuFile(wParam)", MenuFile(row));
    else if (nmenu == 1) VERI_T("MenuEdit(wParam)", MenuEdit(row));
    else if (nmenu == 2) VERI_T("MenuHelp(wParam)", MenuHelp(row));
}

// The row ids of the three menus are the command numbers other windows post; other numbers
// do nothing.
int MainWnd::RunMenuRow(CommandMenu menu, int row)
{
    if (const CommandRow* r = Commands::FromMenu(menu, row)) Commands::Run(*r, this);
    return 1;
}

int MainWnd::MenuFile(int command) { return RunMenuRow(CommandMenu::File, command); }
int MainWnd::MenuEdit(int command) { return RunMenuRow(CommandMenu::Edit, command); }
int MainWnd::MenuHelp(int command) { return RunMenuRow(CommandMenu::Help, command); }
