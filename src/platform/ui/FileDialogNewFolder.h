// The file dialogs' "New Folder" question: a name, and the folder made in the folder shown.
// A name that cannot be made (taken, not allowed, refused by the system) is reported and the
// question stays, so the user can mend it.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class NewFolderDlg : public Dialog {
public:
    enum : int { ID_FOLDERNAME = 1160 };

    explicit NewFolderDlg(std::string parent);
    // The folder made, once the dialog ended with ID_OK.
    const std::string& Made() const { return made_; }

protected:
    void OnOK() override;

private:
    std::string parent_, made_;
};

// Makes the folder name in parent. Answers the new folder's path, or "" with the reason
// (written for the user) in why.
std::string MakeNewFolder(const std::string& parent, const std::string& name, std::string& why);
