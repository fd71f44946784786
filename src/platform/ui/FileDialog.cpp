/*
 * Builds and runs the open and save dialog. FileTemplate lays out the controls in dialog units,
 * and the constructor picks the start folder and anchors the controls for resizing. OnInitDialog
 * fills the filter and place lists, then Navigate reads a folder into entries_, sorts it and has
 * FillList show it. User actions arrive through OnCommand and OnOK and pass through Navigate,
 * GoUp, SortBy, Activate and Accept. Accept checks a typed name and fills result_, which
 * RunFileDialog copies out when the dialog ends with ID_OK. List rows carry an Entry kind as item
 * data, and NameAt parses their text back, so RowText and NameAt must agree on the row format.
 */
#include "platform/ui/FileDialog.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Str.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogNewFolder.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

namespace {

FileDialogPresenter& Presenter()
{
    // A function-local static, so it is built on first use. An empty std::function tests false,
    // which lets RunFileDialog fall back to the real dialog.
    static FileDialogPresenter p;
    return p;
}

DlgTemplate FileTemplate(const FileDialogRequest& r)
{
    DlgTemplate t;
    // A title given in the request wins over the defaults.
    t.caption = !r.title.empty() ? r.title : r.save ? "Save As" : "Open";
    t.cx = 360;
    t.cy = 197;
    t.font.face = "MS Shell Dlg";
    t.font.pointSize = 8;
    t.style = DIALOG_RESIZABLE;
    // With EDIT_AUTOHSCROLL, a long path or name scrolls within the field instead of being
    // refused.
    const unsigned edit = STYLE_TABSTOP | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL;
    const unsigned list = STYLE_TABSTOP | STYLE_CLIENTEDGE;
    // The column headings are placed over their columns once the font is known.
    t.items = {
        DlgItem{CtlKind::Static, -1, r.save ? "Save in:" : "Look in:", {7, 7, 40, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::Edit, FileDialog::ID_PATH, "", {48, 7, 198, 12}, edit},
        DlgItem{CtlKind::PushButton, FileDialog::ID_UP, "Up", {250, 6, 44, 14}, STYLE_TABSTOP},
        DlgItem{CtlKind::PushButton, FileDialog::ID_NEWFOLDER, "New Folder", {298, 6, 55, 14}, STYLE_TABSTOP},
        DlgItem{CtlKind::Static, FileDialog::ID_HEADPLACES, "Places", {9, 26, 66, 9}},
        DlgItem{CtlKind::ListBox, FileDialog::ID_PLACES, "", {7, 36, 70, 114}, list},
        DlgItem{CtlKind::Static, FileDialog::ID_HEADNAME, "", {84, 26, 60, 9}, STATIC_NOTIFY},
        DlgItem{CtlKind::Static, FileDialog::ID_HEADSIZE, "", {150, 26, 40, 9}, STATIC_RIGHT | STATIC_NOTIFY},
        DlgItem{CtlKind::Static, FileDialog::ID_HEADTIME, "", {200, 26, 60, 9}, STATIC_NOTIFY},
        DlgItem{CtlKind::ListBox, FileDialog::ID_LIST, "", {82, 36, 271, 114}, list | LIST_NOTIFY},
        DlgItem{CtlKind::Static, FileDialog::ID_NAMELABEL, "File name:", {7, 158, 50, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::Edit, FileDialog::ID_NAME, "", {60, 158, 222, 12}, edit},
        DlgItem{CtlKind::Static, FileDialog::ID_TYPESLABEL, "Files of type:", {7, 177, 50, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::DropList, FileDialog::ID_TYPES, "", {60, 177, 222, 80}, STYLE_TABSTOP},
        DlgItem{CtlKind::PushButton, ID_OK, r.save ? "Save" : "Open", {290, 157, 63, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {290, 176, 63, 14}, STYLE_TABSTOP},
    };
    return t;
}

// One row of the file list: name, size and time, in the list's columns.
std::string RowText(const FolderEntry& e)
{
    // A folder gets a trailing "/" and an empty size cell. The two tabs keep its time in the third
    // column. NameAt strips the "/" again.
    if (e.folder) return e.name + "/\t\t" + FormatFileTime(e.mtime);
    return e.name + "\t" + FormatFileSize(e.size) + "\t" + FormatFileTime(e.mtime);
}

}  // namespace

bool RunFileDialog(const FileDialogRequest& request, FileDialogResult& result)
{
    // An installed presenter answers in place of the dialog. Without a window system, the call
    // fails as a cancel would.
    if (Presenter()) return Presenter()(request, result);
    if (!WindowSystem::Get()) return false;
    FileDialog dlg(request);
    // An owner handle of 0 means the active window.
    Wnd* owner = request.owner ? Wnd::FromHandle(request.owner) : Wnd::GetActive();
    if (dlg.DoModal(owner) != ID_OK) return false;
    result = dlg.Result();
    return true;
}

void SetFileDialogPresenter(FileDialogPresenter presenter) { Presenter() = std::move(presenter); }

FileDialog::FileDialog(FileDialogRequest request)
    : Dialog(FileTemplate(request)), req_(std::move(request)), filters_(ParseFileFilters(req_.filter))
{
    // folder_ must be set here, because OnInitDialog's Navigate reads it.
    folder_ = StartFolder(req_.kind, req_.initialDir, req_.projectDir);
    // The column headings are placed with the columns (LayOutColumns).
    const std::pair<int, unsigned> anchors[] = {
        {ID_PATH, ANCHOR_STRETCH_X},
        {ID_UP, ANCHOR_MOVE_X},
        {ID_NEWFOLDER, ANCHOR_MOVE_X},
        {ID_PLACES, ANCHOR_STRETCH_Y},
        {ID_LIST, ANCHOR_STRETCH_X | ANCHOR_STRETCH_Y},
        {ID_NAMELABEL, ANCHOR_MOVE_Y},
        {ID_NAME, ANCHOR_MOVE_Y | ANCHOR_STRETCH_X},
        {ID_TYPESLABEL, ANCHOR_MOVE_Y},
        {ID_TYPES, ANCHOR_MOVE_Y | ANCHOR_STRETCH_X},
        {ID_OK, ANCHOR_MOVE_X | ANCHOR_MOVE_Y},
        {ID_CANCEL, ANCHOR_MOVE_X | ANCHOR_MOVE_Y},
    };
    for (const auto& [id, edges] : anchors) Anchor(id, edges);
}

LResult FileDialog::WndProc(unsigned msg, WParam w, LParam l)
{
    const LResult r = Dialog::WndProc(msg, w, l);
    // The base handler runs first so the anchored list already has its new size. The check skips
    // the layout while the window or the list does not exist.
    if (msg == MSG_SIZE && IsWindow() && GetItem(ID_LIST)) LayOutColumns();
    return r;
}

bool FileDialog::OnInitDialog()
{
    auto* types = Item<ComboBox>(ID_TYPES);
    for (const FileFilter& f : filters_) types->AddString(f.name);
    // Clamps the 1-based index to the filters that exist. With 3 filters, 0 becomes 1 and 7
    // becomes 3. With no filters it stays 1 and nothing is selected.
    const int index = std::clamp(req_.filterIndex, 1, std::max(1, static_cast<int>(filters_.size())));
    result_.filterIndex = index;
    if (!filters_.empty()) types->SetCurSel(index - 1);
    SetItemText(ID_NAME, req_.initialName);

    places_ = FilePlaces(req_.projectDir);
    auto* places = Item<ListBox>(ID_PLACES);
    for (const FilePlace& p : places_) places->AddString(p.name);
    // The place's index in the list is its index in places_, because both are filled in the same
    // order.
    places->onSelChange = [this](int i) { Navigate(places_[static_cast<size_t>(i)].path); };
    for (int id : {ID_PLACES, ID_LIST})
        Item<ListBox>(id)->keyHook = [this](unsigned vkey, unsigned) { return ListKey(vkey); };
    LayOutColumns();
    MarkSort();

    // Runs after the filters are set, because FillList reads the current filter.
    Navigate(folder_);
    GetItem(ID_NAME)->SetFocus();
    return false;
}

// The size and time columns keep the widths their longest texts need (the scroll bar's room
// kept free, so that they stay put when it shows); the name has the rest. The headings stand
// over their columns.
void FileDialog::LayOutColumns()
{
    auto* list = Item<ListBox>(ID_LIST);
    const auto font = list->Font();
    const int gap = UiScaled(8);
    const int sizeW = std::max(font->TextWidth("999 bytes"), font->TextWidth("999.9 MB")) + gap;
    const int timeW = font->TextWidth("2000-00-00 00:00") + gap;
    const Rect at = list->GetPlacement();
    const int inset = 2;  // the list's client edge
    // Worked example: a list 400 px wide with a 16 px scroll bar gives inner = 400 - 4 - 16 = 380.
    // With timeW 110, timeLeft is 270, and with sizeW 70, sizeLeft is 200.
    const int inner = at.Width() - 2 * inset - ScrollBar::Thickness();
    const int timeLeft = inner - timeW, sizeLeft = timeLeft - sizeW;
    list->SetColumns({{0, false}, {sizeLeft, true}, {timeLeft, false}});

    // A row of the list in this dialog's coordinates: the headings take its columns' cells.
    const Rect row{at.left + inset, 0, at.left + inset + inner, 1};
    const int ids[] = {ID_HEADNAME, ID_HEADSIZE, ID_HEADTIME};
    for (size_t i = 0; i < std::size(ids); ++i) {
        Wnd* head = GetItem(ids[i]);
        const Rect cell = list->ColumnCell(i, row), r = head->GetPlacement();
        head->Move({cell.left, r.top, cell.right, r.bottom});
    }
}

// A click on the heading the list is sorted by turns the order round; another heading sorts
// by its column, rising. The item selected stays selected.
void FileDialog::SortBy(FileSortKey key)
{
    // The same key flips the direction, and a new key starts rising. Name rising clicked on Name
    // becomes Name falling; clicked on Size it becomes Size rising.
    sortDown_ = key == sortKey_ && !sortDown_;
    sortKey_ = key;
    auto* list = Item<ListBox>(ID_LIST);
    const int sel = list->GetCurSel();
    // The row text is kept because FillList rebuilds the list. If the row is not found again, at
    // is -1 and the selection is cleared.
    const std::string chosen = sel >= 0 ? list->GetItemText(sel) : std::string();
    SortFolderEntries(entries_, sortKey_, sortDown_);
    FillList();
    if (!chosen.empty()) {
        const int at = list->FindStringExact(-1, chosen);
        list->SetCurSel(at);
        if (at >= 0) list->EnsureVisible(at);
    }
    MarkSort();
}

// The heading the list is sorted by carries an arrow: up for rising, down for falling.
void FileDialog::MarkSort()
{
    const std::pair<int, FileSortKey> heads[] = {
        {ID_HEADNAME, FileSortKey::Name}, {ID_HEADSIZE, FileSortKey::Size}, {ID_HEADTIME, FileSortKey::Time}};
    const char* const names[] = {"Name", "Size", "Modified"};
    for (size_t i = 0; i < std::size(heads); ++i) {
        const bool sorted = heads[i].second == sortKey_;
        // Only the sorted heading gets the arrow, so the others lose theirs.
        SetItemText(heads[i].first, std::string(names[i]) + (sorted ? (sortDown_ ? " \u25BC" : " \u25B2") : ""));
    }
}

const FileFilter* FileDialog::CurrentFilter() const
{
    const int i = Item<ComboBox>(ID_TYPES)->GetCurSel();
    // Null when nothing is chosen or the index is out of range. FillList then shows every file.
    return i >= 0 && i < static_cast<int>(filters_.size()) ? &filters_[static_cast<size_t>(i)] : nullptr;
}

bool FileDialog::Navigate(const std::string& folder)
{
    const std::string to = NormalPath(folder);
    std::vector<FolderEntry> entries;
    std::string why;
    // ReadFolder runs only on an existing folder. On failure it fills why for the message.
    const bool read = IsDirectory(to) && ReadFolder(to, entries, why);
    if (!read) {
        ShowMessage(to + (IsDirectory(to) ? "\nThe folder could not be read: " + why + "."
                                          : "\nThere is no such folder.\nCheck the path and try again."),
                    MsgOk, MsgIconWarning);
        // On failure the path field goes back to the folder still shown, so the field, the list
        // and folder_ stay in agreement.
        SetItemText(ID_PATH, folder_);
        MarkPlace();
        return false;
    }
    folder_ = to;
    entries_ = std::move(entries);
    // A new folder keeps the order the user last chose.
    SortFolderEntries(entries_, sortKey_, sortDown_);
    SetItemText(ID_PATH, folder_);
    FillList();
    MarkPlace();
    return true;
}

void FileDialog::FillList()
{
    auto* list = Item<ListBox>(ID_LIST);
    list->ResetContent();
    // The root has no ".." row.
    if (folder_ != "/") list->SetItemData(list->AddString(".."), ENTRY_PARENT);
    const FileFilter* filter = CurrentFilter();
    for (const FolderEntry& e : entries_) {
        // Folders always show. A typed wildcard replaces the filter, and with neither every file
        // shows.
        const bool shown = e.folder || (!pattern_.empty() ? MatchFilePattern(e.name, pattern_)
                                                           : !filter || MatchFileFilter(e.name, *filter));
        if (shown) list->SetItemData(list->AddString(RowText(e)), e.folder ? ENTRY_FOLDER : ENTRY_FILE);
    }
}

// The place the folder shown is, if it is one, stands selected.
void FileDialog::MarkPlace()
{
    int at = -1;
    // The first place with this path is chosen. With none, -1 clears the selection.
    for (size_t i = 0; i < places_.size() && at < 0; ++i)
        if (places_[i].path == folder_) at = static_cast<int>(i);
    Item<ListBox>(ID_PLACES)->SetCurSel(at);
}

// The folder left stays selected, so that Enter goes back into it.
void FileDialog::GoUp()
{
    if (folder_ == "/") return;
    // Example: leaving "/home/ann/docs" gives the child "docs/", which matches the row NameAt
    // reads as "docs" once "/" is added back.
    const std::string child = FileName(folder_) + "/";
    if (!Navigate(ParentFolder(folder_))) return;
    auto* list = Item<ListBox>(ID_LIST);
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItemData(i) == ENTRY_FOLDER && NameAt(i) + "/" == child) list->SetCurSel(i);
}

bool FileDialog::ListKey(unsigned vkey)
{
    // Any key other than Backspace gives false.
    if (vkey != VKEY_BACK) return false;
    GoUp();
    return true;
}

void FileDialog::NewFolder()
{
    NewFolderDlg ask(folder_);
    if (ask.DoModal(this) != ID_OK) return;
    // The new folder is entered, and the name field takes the focus for the file's name.
    if (Navigate(ask.Made())) GetItem(ID_NAME)->SetFocus();
}

std::string FileDialog::NameAt(int index) const
{
    const std::string text = Item<ListBox>(ID_LIST)->GetItemText(index);
    // The name ends at the first tab. The ".." row has no tab, so it is taken whole. "docs/"
    // becomes "docs", while a lone "/" stays as it is.
    std::string name = text.substr(0, text.find('\t'));
    if (!name.empty() && name.back() == '/' && name.size() > 1) name.pop_back();
    return name;
}

void FileDialog::Activate(int index)
{
    const intptr_t kind = Item<ListBox>(ID_LIST)->GetItemData(index);
    // A parent row goes up, a folder row is entered, and a file row fills the name field and is
    // then accepted.
    if (kind == ENTRY_PARENT) GoUp();
    else if (kind == ENTRY_FOLDER) Navigate(JoinPath(folder_, NameAt(index)));
    else if (kind == ENTRY_FILE) {
        SetItemText(ID_NAME, NameAt(index));
        if (Accept(NameAt(index))) EndDialog(ID_OK);
    }
}

bool FileDialog::OnCommand(int id, unsigned code, WndHandle control)
{
    auto* list = Item<ListBox>(ID_LIST);
    if (id == ID_LIST && code == LIST_SELCHANGE) {
        const int i = list->GetCurSel();
        // Only file rows copy their name into the name field. Selecting a folder leaves what was
        // typed.
        if (list->GetItemData(i) == ENTRY_FILE) SetItemText(ID_NAME, NameAt(i));
        return true;
    }
    if (id == ID_LIST && code == LIST_DBLCLK) {
        Activate(list->GetCurSel());
        return true;
    }
    if ((id == ID_HEADNAME || id == ID_HEADSIZE || id == ID_HEADTIME) && code == STATIC_CLICKED) {
        SortBy(id == ID_HEADNAME ? FileSortKey::Name : id == ID_HEADSIZE ? FileSortKey::Size : FileSortKey::Time);
        return true;
    }
    if (id == ID_UP && code == BUTTON_CLICKED) {
        GoUp();
        return true;
    }
    if (id == ID_NEWFOLDER && code == BUTTON_CLICKED) {
        NewFolder();
        return true;
    }
    if (id == ID_TYPES && code == COMBO_SELCHANGE) {
        pattern_.clear();
        // The combo index is 0-based and the result is 1-based. Clearing pattern_ lets the new
        // filter apply instead of a typed wildcard.
        result_.filterIndex = Item<ComboBox>(ID_TYPES)->GetCurSel() + 1;
        if (IsWindow() && GetItem(ID_LIST)) FillList();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

// Enter acts on the field that has the focus: the path field goes to the folder typed, a
// list enters the folder or place chosen, anything else takes the name field.
void FileDialog::OnOK()
{
    Wnd* focus = Wnd::GetFocus();
    if (focus == GetItem(ID_PATH)) {
        // The path typed is resolved against the folder shown, so "../old" and "~/Pictures" both
        // work.
        Navigate(TypedPath(folder_, Trimmed(GetItemText(ID_PATH))));
        return;
    }
    auto* places = Item<ListBox>(ID_PLACES);
    if (focus == places) {
        const int i = places->GetCurSel();
        // The file list takes the focus only when the place could be read.
        if (i >= 0 && Navigate(places_[static_cast<size_t>(i)].path)) GetItem(ID_LIST)->SetFocus();
        return;
    }
    auto* list = Item<ListBox>(ID_LIST);
    // A selected file row is not activated here. It falls through to the name field, which the
    // selection has already filled.
    if (focus == list && list->GetCurSel() >= 0 && list->GetItemData(list->GetCurSel()) != ENTRY_FILE) {
        Activate(list->GetCurSel());
        return;
    }
    const std::string typed = Trimmed(GetItemText(ID_NAME));
    // An empty or all-blank name does nothing.
    if (!typed.empty() && Accept(typed)) EndDialog(ID_OK);
}

bool FileDialog::Accept(const std::string& typed)
{
    // Example: "*.png" becomes pattern_, FillList shows only the matching files, and the dialog
    // stays open.
    if (typed.find_first_of("*?") != std::string::npos) {
        pattern_ = typed;  // a wildcard lists the files it matches
        FillList();
        return false;
    }
    std::string path = TypedPath(folder_, typed);
    // A folder typed is entered rather than chosen. The name field is cleared only when that
    // succeeds.
    if (IsDirectory(path)) {
        if (Navigate(path)) SetItemText(ID_NAME, "");
        return false;
    }
    path = WithDefaultExtension(path, req_.defaultExt);
    const std::string folder = ParentFolder(path);
    // No file can be opened or saved in a folder that is not there.
    if (!IsDirectory(folder)) {
        ShowMessage(folder + "\nPath does not exist.\nCheck the path and try again.", MsgOk, MsgIconWarning);
        return false;
    }
    // For opening with FILE_FILEMUSTEXIST, the file itself must exist. The folder check above has
    // already passed.
    if (!req_.save && (req_.flags & FILE_FILEMUSTEXIST) && !FileExists(path)) {
        ShowMessage(FileName(path) + "\nFile not found.\nCheck the file name and try again.", MsgOk, MsgIconWarning);
        return false;
    }
    // The prompt appears only when saving with FILE_OVERWRITEPROMPT over an existing file. Any
    // answer but Yes keeps the dialog open.
    if (req_.save && (req_.flags & FILE_OVERWRITEPROMPT) && FileExists(path) &&
        ShowMessage(FileName(path) + " already exists.\nDo you want to replace it?", MsgYesNo, MsgIconWarning) != IdYes)
        return false;
    result_.path = path;
    result_.fileName = FileName(path);
    result_.fileTitle = FileTitle(path);
    // Where the user found or put the file is where the next dialog of its kind starts; not
    // keeping it costs only that convenience.
    (void)RememberFolder(req_.kind, folder);
    return true;
}
