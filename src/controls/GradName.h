// The one-line name prompt: a label, an edit field, Save and Cancel. The gradient editor asks
// for a preset's name with it and the main window for a style template's name; each gives its
// own caption and label text.
#pragma once

#include "platform/ui/Dialog.h"

#include <string>

enum : int { IDC_GRADNAME_EDIT = 1343, IDC_GRADNAME_LABEL = 1352 };

class GradName : public Dialog {
public:
    GradName(Wnd* parent, const std::string& caption, const std::string& label);

    // Runs the prompt modally over the parent; ID_OK when Save ended it. name holds the text
    // entered (and, before the run, the text the field starts with).
    int Run();
    static DlgTemplate Layout();

    std::string name;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    Wnd* parent_;
    std::string label_;
};
