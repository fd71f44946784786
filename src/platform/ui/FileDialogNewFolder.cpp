/*
 * Asks for a folder name in a small modal dialog and creates that folder inside the parent given
 * to the constructor. OnOK trims the typed name and passes it to MakeNewFolder, which rejects "/",
 * "." and "..", creates the directory and words any failure for the user. On failure the dialog
 * stays open with the edit field focused; on success it ends with ID_OK and Made holds the new
 * path.
 */
#include "platform/ui/FileDialogNewFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Str.h"

namespace {

DlgTemplate NewFolderTemplate()
{
    DlgTemplate t;
    t.caption = "New Folder";
    t.cx = 180;
    t.cy = 58;
    t.font.face = "MS Shell Dlg";
    t.font.pointSize = 8;
    t.items = {
        DlgItem{CtlKind::Static, -1, "Name of the new folder:", {7, 7, 166, 8}},
        DlgItem{CtlKind::Edit, NewFolderDlg::ID_FOLDERNAME, "", {7, 18, 166, 12},
                STYLE_TABSTOP | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {69, 37, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {123, 37, 50, 14}, STYLE_TABSTOP},
    };
    return t;
}

}  // namespace

std::string MakeNewFolder(const std::string& parent, const std::string& name, std::string& why)
{
    if (name.find('/') != std::string::npos) {
        why = "A folder name cannot contain \"/\".";
        return "";
    }
    if (name == "." || name == "..") {
        why = "\"" + name + "\" is not a name a folder can have.";
        return "";
    }
    const std::string path = JoinPath(parent, name);
    std::error_code ec;
    // When create_directory answers false with ec clear, the name is reported as taken; when ec is
    // set, the system's own message is passed on.
    if (std::filesystem::create_directory(path, ec)) return path;
    why = ec ? "The folder \"" + name + "\" could not be created in " + parent + ": " + ec.message() + "."
             : "A folder or file named \"" + name + "\" is already there.";
    return "";
}

NewFolderDlg::NewFolderDlg(std::string parent) : Dialog(NewFolderTemplate()), parent_(std::move(parent)) {}

void NewFolderDlg::OnOK()
{
    const std::string name = Trimmed(GetItemText(ID_FOLDERNAME));
    // A blank or all-space name leaves the dialog open without a message.
    if (name.empty()) return;
    std::string why;
    made_ = MakeNewFolder(parent_, name, why);
    if (made_.empty()) {
        ShowMessage(why, MsgOk, MsgIconWarning);
        GetItem(ID_FOLDERNAME)->SetFocus();
        return;
    }
    EndDialog(ID_OK);
}
