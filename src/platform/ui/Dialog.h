// Dialogs built from a template: modal (DoModal runs a nested message loop until EndDialog),
// modeless (Create; optionally deleting itself once its window is gone) and child dialogs
// (borderless panels inside another window that hold controls of their own, with an optional
// vertical scroll bar). A dialog creates its controls from the template, maps dialog units
// to pixels with its font, exchanges data with edits and check boxes, and handles the keys of
// a dialog: Tab and Shift+Tab through the tab stops, Enter for the default button and Escape
// for Cancel. The close box means Cancel. A dialog whose template says DIALOG_RESIZABLE can be
// resized by the user down to its template's size; its anchored controls follow the edges.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/DlgTemplate.h"

class DataExchange;
class ScrollBar;

class Dialog : public Wnd {
public:
    // Which edges of a control follow the dialog's right and bottom edges when it is resized;
    // the other edges keep their place.
    enum : unsigned {
        ANCHOR_LEFT = 0x1, ANCHOR_TOP = 0x2, ANCHOR_RIGHT = 0x4, ANCHOR_BOTTOM = 0x8,
        ANCHOR_STRETCH_X = ANCHOR_RIGHT, ANCHOR_STRETCH_Y = ANCHOR_BOTTOM,
        ANCHOR_MOVE_X = ANCHOR_LEFT | ANCHOR_RIGHT, ANCHOR_MOVE_Y = ANCHOR_TOP | ANCHOR_BOTTOM,
    };

    explicit Dialog(DlgTemplate t = {});
    ~Dialog() override;

    // Runs the dialog modally over owner (may be null) and answers the EndDialog result, or -1
    // when the window could not be made or was destroyed without one.
    int DoModal(Wnd* owner);
    // A modeless dialog over owner; shown unless hidden is asked for.
    bool Create(Wnd* owner, bool visible = true);
    // A child dialog on parent at (x, y) in parent client pixels, of the template's size.
    bool CreateAsChild(Wnd* parent, Point at, int id = 0);
    // Ends a modal dialog with the result; destroys a modeless or child one.
    void EndDialog(int result);
    // Modeless dialogs: delete the object once the window is gone.
    void SetAutoDelete(bool on) { autoDelete_ = on; }

    const DlgTemplate& Template() const { return tmpl_; }
    DlgTemplate& Template() { return tmpl_; }
    std::shared_ptr<const UiFont> Font() const { return font_; }

    // Dialog units to pixels with this dialog's font (and the other way for sizes).
    Rect MapDialogRect(const DlgRect& r) const;
    void MapDialogRect(Rect& r) const;
    Size BaseUnits() const { return base_; }
    static Size BaseUnitsOf(const UiFont& font) { return {font.AverageCharWidth(), font.Height()}; }

    // Controls by id (direct children).
    Wnd* GetItem(int id) const;
    template <class T>
    T* Item(int id) const { return dynamic_cast<T*>(GetItem(id)); }
    std::string GetItemText(int id) const;
    void SetItemText(int id, const std::string& text);
    // Uses obj for the template item with this id instead of a standard control (call before
    // the window is made); obj stays the caller's.
    void UseControl(int id, Control* obj) { custom_.push_back({id, obj}); }
    // Lets the control with this id follow the dialog's edges as it is resized (ANCHOR_* bits).
    void Anchor(int id, unsigned edges) { anchors_.push_back({id, edges}); }
    // The default push button, nullptr when none.
    Control* DefaultButton() const;

    // Moves the focus to the next (or previous) tab stop; answers false when there is none.
    bool NextTabStop(bool backwards);

    // Reads (save) or fills the controls through DoDataExchange; false when a value was refused.
    bool UpdateData(bool save = true);

    // Child dialogs with a vertical scroll bar: range min..max, a page, and the position. The
    // bar hides itself while the page covers the range; ViewRect is the client area left of
    // it. ScrollContent moves every control by dy pixels.
    void SetScrollInfo(int min, int max, int page, int pos);
    int GetScrollPos() const;
    void SetScrollPos(int pos);
    void ScrollContent(int dy);
    Rect ViewRect() const;
    // Scrolls the view (through MSG_VSCROLL) so that the child lies inside it; Tab does this
    // for the control it moves the focus to.
    void ScrollIntoView(const Wnd& child);

    // An owner's chance to take keys before the dialog's own navigation.
    std::function<bool(Msg& m)> preTranslateHook;

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    bool PreTranslateMsg(Msg& m) override;
    void OnDestroyed() override;

protected:
    // Where a dialog of size s opens: centred over the owner's window while it shows, else
    // on the desktop's work area; kept on the screen.
    static Point CentredOrigin(Wnd* owner, Size s);
    // The window a dialog over owner belongs to: owner's top-level window, or the one a popup
    // owner stands for; nullptr when owner is gone.
    static Wnd* OwnerWindow(Wnd* owner);
    // Called once the controls exist; answer true to focus the first tab stop.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx) { (void)dx; }
    // Enter / the OK button: UpdateData and end with ID_OK. Escape, Cancel, the close box: end
    // with ID_CANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    // Commands from controls; answer true when handled.
    virtual bool OnCommand(int id, unsigned code, WndHandle control);
    virtual void PaintBackground(Dc& dc);
    // Escape (without Ctrl or Alt) presses Cancel, as in every dialog: for dialogs that take
    // the keys from the dialog's own navigation. Answers true when it did.
    bool HandleEscape(const Msg& m);

private:
    bool MakeWindow(const WndCreate& c);
    bool MakeOwnedWindow(Wnd* owner, bool modal);
    void ShowAndFocus();
    void CreateControls();
    Control* CustomFor(int id) const;
    bool HandleKey(Msg& m);
    void FocusFirst();
    void PressDefault();
    void PressCancel();
    void FollowSize(Size now);

    DlgTemplate tmpl_;
    std::shared_ptr<const UiFont> font_;
    Size base_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<std::pair<int, Control*>> custom_;
    std::vector<std::pair<int, unsigned>> anchors_;
    Size minSize_, laidOut_;  // the template's size in pixels; the size the controls are placed for
    std::unique_ptr<ScrollBar> vbar_;
    bool modal_ = false, autoDelete_ = false, focusFirst_ = false;
};

// Tab order of the controls in a window: enabled, visible tab stops in creation order, looking
// into child dialogs. Plain popups that hold controls call HandleTabKey from PreTranslateMsg.
std::vector<Control*> TabStops(Wnd* container);
bool MoveTabFocus(Wnd* container, bool backwards);
// Answers true (and moves the focus) for Tab and Shift+Tab key-downs inside container.
bool HandleTabKey(Wnd* container, const Msg& m);
