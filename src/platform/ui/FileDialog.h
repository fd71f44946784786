// Open and save dialogs built from the standard controls, in the manner of the desktop's own:
// the folder shown in a path field with buttons to its parent and for a new folder, the user's
// places beside the list of the folder's sub-folders and of the files that match the chosen
// filter (each with its size and time), the file-name field and the filter list.
//
// The dialog opens in the folder last used for the request's kind of file and keeps the folder
// a file was chosen in for the next time. Names and paths typed into the name or path field
// ("logo", "../old/logo.ql4", "~/Pictures", "/tmp") are taken from the folder shown; a folder
// typed is entered. Names typed without an extension get the default one; the dialog checks
// that the folder (and for opening, the file) exists and asks before a save replaces a file,
// as the request's flags say. Keys: Tab and Shift+Tab move between the fields, Enter enters the
// folder or accepts the file, Backspace in a list goes up to the parent folder. A click on a
// column heading sorts the files by it (again: the other way), folders first. The dialog can
// be made larger: the lists take the room, the rows below them and the buttons keep to the
// edges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialogFolders.h"
#include "platform/ui/FileDialogListing.h"
#include "platform/ui/FileFilter.h"

enum : unsigned {
    FILE_PATHMUSTEXIST = 0x1, // accepted for the callers' sake: a missing folder is always refused
    FILE_FILEMUSTEXIST = 0x2,
    FILE_OVERWRITEPROMPT = 0x4,
    FILE_HIDEREADONLY = 0x8,  // likewise: there is no read-only box
    FILE_NOCHANGEDIR = 0x10,  // likewise: the dialog never changes the process's folder
};

struct FileDialogRequest {
    bool save = false;
    std::string title;        // empty: "Open" or "Save As"
    std::string filter;       // "Name|*.a;*.b|Name|*.c||"
    int filterIndex = 1;      // 1-based
    std::string defaultExt;   // "ql4", "*.*" for none
    std::string initialDir;   // empty: the folder last used for kind (see StartFolder)
    std::string initialName;
    unsigned flags = 0;
    uint32_t owner = 0;       // window handle; 0: the active window
    FileKind kind = FileKind::None;
    std::string projectDir;   // the open project's folder, offered among the places; may be empty
};

struct FileDialogResult {
    std::string path;       // full path
    std::string fileName;   // "logo.ql4"
    std::string fileTitle;  // "logo"
    int filterIndex = 1;
};

// Runs the dialog (or the installed presenter); true when the user chose a file.
bool RunFileDialog(const FileDialogRequest& request, FileDialogResult& result);
using FileDialogPresenter = std::function<bool(const FileDialogRequest& request, FileDialogResult& result)>;
// Tests answer file dialogs with a presenter; nullptr restores the dialog.
void SetFileDialogPresenter(FileDialogPresenter presenter);

class FileDialog : public Dialog {
public:
    enum : int {
        ID_PATH = 1152, ID_UP = 1153, ID_NEWFOLDER = 1154, ID_PLACES = 1155, ID_LIST = 1120, ID_NAME = 1148,
        ID_TYPES = 1136, ID_HEADPLACES = 1170, ID_HEADNAME = 1171, ID_HEADSIZE = 1172, ID_HEADTIME = 1173,
        ID_NAMELABEL = 1090, ID_TYPESLABEL = 1089,
    };

    explicit FileDialog(FileDialogRequest request);
    const FileDialogResult& Result() const { return result_; }
    const std::string& Folder() const { return folder_; }
    const std::vector<FilePlace>& Places() const { return places_; }
    // Shows folder; false, after telling the user why, when it cannot be read.
    bool Navigate(const std::string& folder);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

private:
    enum Entry : intptr_t { ENTRY_PARENT = 1, ENTRY_FOLDER = 2, ENTRY_FILE = 3 };
    void LayOutColumns();
    void SortBy(FileSortKey key);
    void MarkSort();
    void FillList();
    void MarkPlace();
    void GoUp();
    void NewFolder();
    void Activate(int index);
    std::string NameAt(int index) const;
    bool Accept(const std::string& typed);
    bool ListKey(unsigned vkey);
    const FileFilter* CurrentFilter() const;

    FileDialogRequest req_;
    std::vector<FileFilter> filters_;
    std::vector<FilePlace> places_;
    std::string folder_;
    std::vector<FolderEntry> entries_;  // of folder_, as last read
    FileSortKey sortKey_ = FileSortKey::Name;
    bool sortDown_ = false;
    std::string pattern_;  // a wildcard typed into the name field, in place of the filter
    FileDialogResult result_;
};
