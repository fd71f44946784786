// Data exchange between a dialog's controls and its members: filling the controls from the
// members (UpdateData(false)) or reading them back (UpdateData(true)).
#pragma once

#include <string>

class Dialog;

class DataExchange {
public:
    DataExchange(Dialog& dlg, bool saving) : dlg_(dlg), saving_(saving) {}
    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }

    // The text of an edit (or any control with a text).
    void Text(int id, std::string& value);
    // The state of a check box: 0 or 1.
    void Check(int id, int& value);

private:
    Dialog& dlg_;
    bool saving_;
    bool failed_ = false;
};
