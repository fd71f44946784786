// The base of the effect forms: a borderless child dialog with a vertical scroll bar that
// stacks rows of form controls (FcCtrl), each bound to one property path of the selected
// objects ("styles.outshad.size", "text.font"). It fills every row from the document when
// the row is made and whenever the page is shown again, writes each change the user makes
// into the document, tells the main window that the scene changed, and then lets the
// concrete form enable or disable dependent rows. It reaches scene objects only through the
// document's GetParam and SetParam.
//
// Rows post their changes (WMU_FORMVALUE) rather than calling the form, so the document is
// written after a row's own notification handling has finished, one value at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/FcCtrl.h"
#include "platform/ui/Dialog.h"

class VeForm : public Dialog {
public:
    static constexpr int kMaxRows = 100;
    static constexpr int kFirstId = 2000;  // the first child id of every form
    static constexpr int kLineStep = 5;    // pixels per line of scrolling

    VeForm();
    ~VeForm() override;

    // Creates the (hidden) form as a child of parent and builds its rows; 0 on failure.
    int Create(Wnd* parent);

    // Starts a new row n row units high, below the last one, and grows the form to hold it.
    void NextRow(int n);
    // Places, creates, registers and fills one row; width in horizontal dialog units, below 1
    // to stretch to the right edge.
    int AddCtrl(std::unique_ptr<FcCtrl> c, int width, const char* key);
    // A new row of units row units holding c: NextRow, then AddCtrl.
    void AddRow(std::unique_ptr<FcCtrl> c, const char* key, int width = 0, int units = 1)
    {
        NextRow(units);
        AddCtrl(std::move(c), width, key);
    }
    // The first row whose name (the key's last part) equals name, ignoring case.
    FcCtrl* FindCtrl(const std::string& name) const;
    intptr_t GetCtrlValue(const std::string& name);
    // Shows the value in the named row and writes it to the document, within the edit under
    // way when there is one.
    void SetCtrlValue(const std::string& name, intptr_t value);
    // Enables or disables each row of a comma-separated list of names.
    void EnableCtrls(const std::string& list, int enable);
    // Reads every row with a path back from the document.
    void ReloadValues();
    // Offers (id, code) to every row in order: 0 at the first that handled it, else 1.
    int RouteToCtrls(int id, unsigned code);
    // The run every form's edits extend (SceneEdit::kRun): the changes made while the style
    // dialog is open are one undo step, which its Cancel takes back.
    static const void* EditRun();

    // Row names compare without regard to case.
    static bool NameIs(const std::string& name, const char* want);
    // Splits a comma-separated list into at most kMaxRows names.
    static std::vector<std::string> SplitNames(const std::string& list);

    int RowCount() const { return static_cast<int>(ctrl.size()); }
    FcCtrl* Row(int n) const { return ctrl[static_cast<size_t>(n)].get(); }
    int Margin() const { return margin; }
    int RowUnit() const { return rowunit; }
    int Szx() const { return szx; }
    int PageHeight() const { return hcur; }
    int ContentHeight() const { return hmax; }
    int NextId() const { return cid; }
    const std::shared_ptr<const UiFont>& FormFont() const { return font1; }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    virtual void BuildCtrls() {}
    // After a row value changed: name is the key's last part, user 1 when the user made the
    // change and 0 when it came from ReloadValues.
    virtual void OnValueChanged(const std::string& name, intptr_t value, int user);

    bool OnInitDialog() override;

private:
    static DlgTemplate Layout();
    void OnFormValue(const char* key, intptr_t value);
    LResult OnSize(int w, int h);
    LResult OnScroll(unsigned code, int thumb);

    std::vector<std::unique_ptr<FcCtrl>> ctrl;
    int hcur = 10, hmax = 10;
    int margin = 0, rowunit = 0;
    int rowtop = 0, rowheight = 0;
    int szx = 0;
    int cid = kFirstId;
    std::shared_ptr<const UiFont> font1;
};
