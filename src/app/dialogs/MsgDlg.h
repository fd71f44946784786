// A plain dialog of a given template over a parent: it adds nothing to Dialog but the parent
// it opens over.
#pragma once

#include "platform/ui/Dialog.h"

class MsgDlg : public Dialog {
public:
    MsgDlg(DlgTemplate t, Wnd* parent) : Dialog(std::move(t)), parent_(parent) {}

    int DoModal() { return Dialog::DoModal(parent_); }
    Wnd* Parent() const { return parent_; }

private:
    Wnd* parent_;
};
