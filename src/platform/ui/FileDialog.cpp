#include "platform/ui/FileDialog.h"

#include <algorithm>
#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Str.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/window/WindowSystem.h"

namespace fs = std::filesystem;

namespace {

FileDialogPresenter& Presenter()
{
    static FileDialogPresenter p;
    return p;
}

DlgTemplate FileTemplate(const FileDialogRequest& r)
{
    DlgTemplate t;
    t.caption = !r.title.empty() ? r.title : r.save ? "Save As" : "Open";
    t.cx = 280;
    t.cy = 178;
    t.font.face = "MS Shell Dlg";
    t.font.pointSize = 8;
    const unsigned edit = STYLE_TABSTOP | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL;
    t.items = {
        DlgItem{CtlKind::Static, -1, "Look in:", {7, 7, 44, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::Edit, FileDialog::ID_PATH, "", {54, 7, 168, 12}, edit},
        DlgItem{CtlKind::PushButton, FileDialog::ID_UP, "Up", {226, 6, 47, 14}, STYLE_TABSTOP},
        DlgItem{CtlKind::ListBox, FileDialog::ID_LIST, "", {7, 24, 266, 104}, STYLE_TABSTOP | STYLE_CLIENTEDGE | LIST_NOTIFY},
        DlgItem{CtlKind::Static, -1, "File name:", {7, 136, 50, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::Edit, FileDialog::ID_NAME, "", {60, 136, 154, 12}, edit},
        DlgItem{CtlKind::Static, -1, "Files of type:", {7, 156, 50, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::DropList, FileDialog::ID_TYPES, "", {60, 155, 154, 80}, STYLE_TABSTOP},
        DlgItem{CtlKind::PushButton, ID_OK, r.save ? "Save" : "Open", {220, 135, 53, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {220, 155, 53, 14}, STYLE_TABSTOP},
    };
    return t;
}

std::string Normal(const std::string& path)
{
    std::string s = fs::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? "/" : s;
}

std::string Absolute(const std::string& folder, const std::string& name)
{
    return Normal(!name.empty() && name[0] == '/' ? name : JoinPath(folder, name));
}

}  // namespace

bool RunFileDialog(const FileDialogRequest& request, FileDialogResult& result)
{
    if (Presenter()) return Presenter()(request, result);
    if (!WindowSystem::Get()) return false;
    FileDialog dlg(request);
    Wnd* owner = request.owner ? Wnd::FromHandle(request.owner) : Wnd::GetActive();
    if (dlg.DoModal(owner) != ID_OK) return false;
    result = dlg.Result();
    return true;
}

void SetFileDialogPresenter(FileDialogPresenter presenter) { Presenter() = std::move(presenter); }

FileDialog::FileDialog(FileDialogRequest request)
    : Dialog(FileTemplate(request)), req_(std::move(request)), filters_(ParseFileFilters(req_.filter))
{
    std::error_code ec;
    folder_ = Normal(!req_.initialDir.empty() ? req_.initialDir : fs::current_path(ec).string());
}

bool FileDialog::OnInitDialog()
{
    auto* types = Item<ComboBox>(ID_TYPES);
    for (const FileFilter& f : filters_) types->AddString(f.name);
    const int index = std::clamp(req_.filterIndex, 1, std::max(1, static_cast<int>(filters_.size())));
    result_.filterIndex = index;
    if (!filters_.empty()) types->SetCurSel(index - 1);
    SetItemText(ID_NAME, req_.initialName);
    Refresh();
    GetItem(ID_NAME)->SetFocus();
    return false;
}

const FileFilter* FileDialog::CurrentFilter() const
{
    const int i = Item<ComboBox>(ID_TYPES)->GetCurSel();
    return i >= 0 && i < static_cast<int>(filters_.size()) ? &filters_[static_cast<size_t>(i)] : nullptr;
}

void FileDialog::Navigate(const std::string& folder)
{
    if (!IsDirectory(folder)) return;
    folder_ = Normal(folder);
    Refresh();
}

void FileDialog::Refresh()
{
    SetItemText(ID_PATH, folder_);
    auto* list = Item<ListBox>(ID_LIST);
    list->ResetContent();
    if (folder_ != "/") list->SetItemData(list->AddString(".."), ENTRY_PARENT);
    std::vector<std::string> folders, files;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;  // hidden entries stay hidden
        std::error_code e2;
        if (it->is_directory(e2)) folders.push_back(name);
        else if (it->is_regular_file(e2)) files.push_back(name);
    }
    auto byName = [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    for (const std::string& f : folders) list->SetItemData(list->AddString(f + "/"), ENTRY_FOLDER);
    const FileFilter* filter = CurrentFilter();
    for (const std::string& f : files) {
        const bool shown = !pattern_.empty() ? MatchFilePattern(f, pattern_) : !filter || MatchFileFilter(f, *filter);
        if (shown) list->SetItemData(list->AddString(f), ENTRY_FILE);
    }
}

void FileDialog::Activate(int index)
{
    auto* list = Item<ListBox>(ID_LIST);
    const intptr_t kind = list->GetItemData(index);
    std::string text = list->GetItemText(index);
    if (kind == ENTRY_PARENT) Navigate(FolderOf(folder_).empty() ? "/" : FolderOf(folder_));
    else if (kind == ENTRY_FOLDER) Navigate(JoinPath(folder_, text.substr(0, text.size() - 1)));
    else if (kind == ENTRY_FILE) {
        SetItemText(ID_NAME, text);
        OnOK();
    }
}

bool FileDialog::OnCommand(int id, unsigned code, WndHandle control)
{
    auto* list = Item<ListBox>(ID_LIST);
    if (id == ID_LIST && code == LIST_SELCHANGE) {
        const int i = list->GetCurSel();
        if (list->GetItemData(i) == ENTRY_FILE) SetItemText(ID_NAME, list->GetItemText(i));
        return true;
    }
    if (id == ID_LIST && code == LIST_DBLCLK) {
        Activate(list->GetCurSel());
        return true;
    }
    if (id == ID_UP && code == BUTTON_CLICKED) {
        Navigate(FolderOf(folder_).empty() ? "/" : FolderOf(folder_));
        return true;
    }
    if (id == ID_TYPES && code == COMBO_SELCHANGE) {
        pattern_.clear();
        result_.filterIndex = Item<ComboBox>(ID_TYPES)->GetCurSel() + 1;
        if (IsWindow() && GetItem(ID_LIST)) Refresh();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

void FileDialog::OnOK()
{
    // Enter in the path field goes to the folder typed there.
    if (Wnd::GetFocus() == GetItem(ID_PATH)) {
        const std::string typed = Absolute(folder_, GetItemText(ID_PATH));
        if (IsDirectory(typed)) Navigate(typed);
        else SetItemText(ID_PATH, folder_);
        return;
    }
    auto* list = Item<ListBox>(ID_LIST);
    if (Wnd::GetFocus() == list && list->GetCurSel() >= 0 && list->GetItemData(list->GetCurSel()) != ENTRY_FILE) {
        Activate(list->GetCurSel());
        return;
    }
    std::string typed = GetItemText(ID_NAME);
    const size_t a = typed.find_first_not_of(' '), b = typed.find_last_not_of(' ');
    typed = a == std::string::npos ? std::string() : typed.substr(a, b - a + 1);
    if (typed.empty()) return;
    if (Accept(typed)) EndDialog(ID_OK);
}

bool FileDialog::Accept(const std::string& typed)
{
    if (typed.find_first_of("*?") != std::string::npos) {
        pattern_ = typed;  // a wildcard lists the files it matches
        Refresh();
        return false;
    }
    std::string path = Absolute(folder_, typed);
    if (IsDirectory(path)) {
        Navigate(path);
        SetItemText(ID_NAME, "");
        return false;
    }
    path = WithDefaultExtension(path, req_.defaultExt);
    const std::string folder = FolderOf(path).empty() ? "/" : FolderOf(path);
    if ((req_.flags & FILE_PATHMUSTEXIST) && !IsDirectory(folder)) {
        ShowMessage(folder + "\nPath does not exist.\nCheck the path and try again.", MsgOk, MsgIconWarning);
        return false;
    }
    if (!req_.save && (req_.flags & FILE_FILEMUSTEXIST) && !FileExists(path)) {
        ShowMessage(FileName(path) + "\nFile not found.\nCheck the file name and try again.", MsgOk, MsgIconWarning);
        return false;
    }
    if (req_.save && (req_.flags & FILE_OVERWRITEPROMPT) && FileExists(path) &&
        ShowMessage(FileName(path) + " already exists.\nDo you want to replace it?", MsgYesNo, MsgIconWarning) != IdYes)
        return false;
    result_.path = path;
    result_.fileName = FileName(path);
    result_.fileTitle = FileTitle(path);
    return true;
}
