// The base of the standard controls: a child window with a control id, style bits, a font
// (the dialog's unless set), painting through a drawing context, and notifications to the
// parent. A disabled control draws greyed and gives up a mouse capture it holds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Dc.h"
#include "platform/ui/UiMsg.h"
#include "platform/window/Wnd.h"

class UiFont;

class Control : public Wnd {
public:
    // Creates the control on parent at rect (parent client pixels).
    bool Create(Wnd* parent, const Rect& rect, int id, const std::string& text = {}, unsigned style = 0);

    unsigned Style() const { return style_; }
    bool HasStyle(unsigned bits) const { return (style_ & bits) == bits; }
    void SetFont(std::shared_ptr<const UiFont> font);
    // The control's font, else its parent's dialog font, else the default interface font.
    std::shared_ptr<const UiFont> Font() const;

    // Dialog navigation: whether Tab stops here, and whether the control handles a key itself
    // rather than leaving it to the dialog (Enter in a multi-line edit, arrows in a list).
    virtual bool IsTabStop() const;
    virtual bool WantsKey(unsigned vkey) const { (void)vkey; return false; }
    // Called when Tab brings the focus here (edits select their text).
    virtual void OnTabFocus() { SetFocus(); }

    // Sends MSG_COMMAND with this control's id and code to the parent.
    void Notify(unsigned code);

    // Keys reach this hook before the control handles them; answering true swallows the key.
    // An up-down uses it to take the arrow keys of its buddy.
    std::function<bool(unsigned vkey, unsigned mods)> keyHook;

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    virtual void Paint(Dc& dc) = 0;
    virtual void OnCreated() {}
    // Window class bits (CLASS_DBLCLKS for controls that take double clicks).
    virtual unsigned ClassStyle() const { return 0; }
    bool HasFocus() const { return GetFocus() == this; }
    // A one-pixel sunken field frame (border or client edge) around the inside; answers the
    // inside rectangle.
    Rect DrawFieldFrame(Dc& dc, const Rect& r);
    uint32_t TextColorFor(SysColor normal) const { return GetSysColor(IsEnabled() ? normal : COLOR_GRAYTEXT); }

    unsigned style_ = 0;

private:
    std::shared_ptr<const UiFont> font_;
};

// Raised and sunken bevels shared by the controls.
void DrawRaised(Dc& dc, const Rect& r, bool pressed = false);
void DrawSunken(Dc& dc, const Rect& r);
// A small triangle arrow pointing in the direction (0 up, 1 down, 2 left, 3 right).
void DrawArrow(Dc& dc, const Rect& r, int direction, uint32_t color);
