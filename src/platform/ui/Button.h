// Buttons: push and default push buttons, automatic check boxes, group boxes and owner-drawn
// buttons. A click (mouse released over the button, or Space while it has the focus) sends
// BUTTON_CLICKED to the parent; a check box toggles first. An owner-drawn button hands its
// drawing to DrawItemNow, which by default asks the parent with MSG_DRAWITEM; classes built
// on it override DrawItemNow or the window procedure.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/DlgTemplate.h"

class Button : public Control {
public:
    explicit Button(CtlKind kind = CtlKind::PushButton) : kind_(kind) {}

    CtlKind Kind() const { return kind_; }
    bool IsDefault() const { return kind_ == CtlKind::PushButton && HasStyle(BUTTON_DEFAULT); }
    // Check boxes: 0 or 1. Setting sends nothing.
    int GetCheck() const { return checked_ ? 1 : 0; }
    void SetCheck(bool on);
    // As if the user clicked: toggles a check box and notifies.
    void Click();
    bool IsTabStop() const override;
    bool Pushed() const { return pushed_; }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;
    virtual void DrawItemNow(DrawItem& item);

private:
    void PaintPush(Dc& dc);
    void PaintCheck(Dc& dc);
    void PaintGroup(Dc& dc);

    CtlKind kind_;
    bool checked_ = false;
    bool pushed_ = false;    // drawn pressed
    bool tracking_ = false;  // the left button went down here
};
