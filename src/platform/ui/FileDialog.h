// Open and save dialogs built from the standard controls: the current folder in a path field
// (type a folder and press Enter to go there) with a button to its parent, a list of the
// sub-folders and of the files that match the chosen filter (double-click a folder to enter
// it), the file-name field and the filter list. Names typed without an extension get the
// default one; the dialog checks that the path (and for opening, the file) exists and asks
// before a save replaces a file, as the request's flags say.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/FileFilter.h"

enum : unsigned {
    FILE_PATHMUSTEXIST = 0x1,
    FILE_FILEMUSTEXIST = 0x2,
    FILE_OVERWRITEPROMPT = 0x4,
    FILE_HIDEREADONLY = 0x8,  // accepted for the callers' sake: there is no read-only box
    FILE_NOCHANGEDIR = 0x10,  // likewise: the dialog never changes the process's folder
};

struct FileDialogRequest {
    bool save = false;
    std::string title;        // empty: "Open" or "Save As"
    std::string filter;       // "Name|*.a;*.b|Name|*.c||"
    int filterIndex = 1;      // 1-based
    std::string defaultExt;   // "ql4", "*.*" for none
    std::string initialDir;   // empty: the current folder
    std::string initialName;
    unsigned flags = 0;
    uint32_t owner = 0;       // window handle; 0: the active window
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
    enum : int { ID_PATH = 1152, ID_UP = 1153, ID_LIST = 1120, ID_NAME = 1148, ID_TYPES = 1136 };

    explicit FileDialog(FileDialogRequest request);
    const FileDialogResult& Result() const { return result_; }
    const std::string& Folder() const { return folder_; }
    void Navigate(const std::string& folder);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;

private:
    enum Entry : intptr_t { ENTRY_PARENT = 1, ENTRY_FOLDER = 2, ENTRY_FILE = 3 };
    void Refresh();
    void Activate(int index);
    bool Accept(const std::string& typed);
    const FileFilter* CurrentFilter() const;

    FileDialogRequest req_;
    std::vector<FileFilter> filters_;
    std::string folder_;
    std::string pattern_;  // a wildcard typed into the name field, in place of the filter
    FileDialogResult result_;
};
