// The template library: the window a new user meets first. On the left the template
// categories, on the right the wall of the chosen category's templates; a click on a
// template copies it out for the document and closes the library. Two buttons close it to open
// a saved project or to start a blank one (the main window does either next, without asking
// about unsaved work a second time), and three set
// the wall's layout. The category and the layout are remembered. From the keyboard Tab and
// Shift+Tab move the focus between the categories, the layout buttons, the project buttons and
// the wall (marked with a dotted frame once Tab was used), Space and Enter press the focused
// button; on the categories the arrows choose a category, on the wall they frame a template
// and Enter opens it.
#pragma once

#include "controls/DlgButton.h"
#include "controls/ImgLinkButton.h"
#include "controls/TmcButton.h"
#include "controls/TzTmpView.h"
#include "controls/ViewScroll.h"
#include "imaging/SImage.h"
#include "platform/ui/Dialog.h"
#include "scene/PqSceneHolder.h"

#include <string>

class TzTmpLib : public Dialog {
public:
    enum : int {
        IDC_TMP_VIEW = 1369,
        IDC_TMP_SCROLL = 1370,
        IDC_TMP_SCALE1 = 1371,
        IDC_TMP_SCALE2 = 1372,
        IDC_TMP_SCALE3 = 1373,
        IDC_TMP_NEW = 1374,
        IDC_TMP_LOAD = 1375,
        IDC_TMP_CAT1 = 1376,
        IDC_TMP_LOGO = 1400,
    };
    static constexpr int kMaxCategories = 20;
    static constexpr int kCategories = 11;
    static constexpr int kMargin = 10;
    // Where the keyboard focus can be, in Tab order.
    enum Stop : int { STOP_CATEGORIES, STOP_LAYOUT3, STOP_LAYOUT2, STOP_LAYOUT1, STOP_LOAD, STOP_NEW, STOP_WALL, kStops };

    // Where every child goes in a client area of w by h at the present interface scale.
    struct Layout {
        int header = 0, bar = 0, left = 0;  // header height, bottom bar height, left column width
        Rect view, scr, scale1, scale2, scale3, loadprj, newprj, logo;
        Rect cat0;  // the first category tab; the others follow below it without gaps
    };
    static Layout ComputeLayout(int w, int h);
    // The window's size on a screen of w by h pixels.
    static Size WindowSize(int w, int h);

    explicit TzTmpLib(Wnd* parent);

    // Runs the library modally over the parent; 0 when a button closed it, ID_CANCEL for the
    // close box.
    int DoModal() { return Dialog::DoModal(parent_); }

    // Sets the layout buttons' down flags, remembers the mode and lays the wall out with it.
    void SetViewSize(int down1, int down2, int down3, int mode);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    // The library moves its own focus (see above); Escape closes it as its close box does.
    bool PreTranslateMsg(Msg& m) override;

    // Background pictures built so far (one per client size).
    int BackgroundBuilds() const { return builds; }
    int Category() const { return cat; }
    // What closed the library: nothing yet (the close box), a template, or a project button.
    enum Choice : int { kNothing, kTemplate, kLoad, kNew };
    Choice Chosen() const { return choice; }
    // 1 once a template was copied out; it is then in Template(), for the document.
    int Opened() const { return choice == kTemplate ? 1 : 0; }
    PqSceneHolder& Template() { return tmpl; }
    Stop Focused() const { return stop; }

    DlgButton scale1, scale2, scale3, loadprj, newprj;
    TzTmpView view;
    ViewScroll scr;
    SImage bgi;
    TmcButton bcat[kMaxCategories];
    ImgLinkButton logo;
    std::string titles[kMaxCategories], codes[kMaxCategories];
    int ncat = kCategories;

protected:
    bool OnInitDialog() override;

private:
    void CreateChildren(const Layout& L);
    void BuildBackground(int w, int h);
    void Paint();
    void OnClick(int id);
    void SelectCategory(int n);
    bool OnWheel(WParam w, LParam l);
    // Arrows frame a template, Enter opens the framed one; true when the key was used.
    bool OnKey(unsigned key);
    void MoveFocus(bool backwards);
    void MarkFocus();
    void PressFocused();
    BaseButton* FocusedButton();

    Wnd* parent_;
    int cat = 0;
    int builds = 0;
    Choice choice = kNothing;
    PqSceneHolder tmpl;
    Stop stop = STOP_WALL;  // the arrows frame templates as soon as the library opens
    bool marked = false;    // the focus is shown once the keyboard moved it
};
