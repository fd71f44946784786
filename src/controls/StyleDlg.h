// The modeless "Shape & Text Styles" dialog: the effect forms as pages, one shown at a time,
// chosen from a list that offers only the pages that apply to the selection. Every edit goes
// straight into the document; the dialog takes an undo snapshot when it opens, so Cancel
// returns the document to the state it had then. Close, and activating a window outside the
// dialog and the windows it opened (the colour picker, the gradient editor, a message),
// keep the changes and tell the main window with WMU_REFRESHRECENT; Escape keeps them
// silently. The dialog deletes itself when its window is gone. Pages are named by their ids,
// PqScene::EffectPage, which WMU_EDITSTYLES carries.
#pragma once

#include "controls/FoEmboss.h"
#include "controls/FoGeneral.h"
#include "controls/FoGlitter.h"
#include "controls/FoGradient.h"
#include "controls/FoInGlow.h"
#include "controls/FoInShad.h"
#include "controls/FoOutGlow.h"
#include "controls/FoOutShad.h"
#include "controls/FoReflect.h"
#include "controls/FoStroke.h"
#include "controls/FoText.h"
#include "platform/ui/Dialog.h"

class ComboBox;

class StyleDlg : public Dialog {
public:
    enum : int { IDD = 132, IDC_STYLE_LIST = 1315, IDC_STYLE_PLACE = 1318, IDC_STYLE_CLOSE = 1340, IDC_STYLE_CANCEL = 1350 };
    // While an owned window is active, how often the dialog looks whether activation left it.
    static constexpr unsigned kWatchTimer = 1, kWatchMs = 100;

    // Opens the dialog over parent on page (0: the page last asked for, -1: the first page
    // listed). Only one is open at a time: asking again shows the page in the open one.
    // The dialog deletes itself; the result is valid until it closes.
    static StyleDlg* Open(Wnd* parent, int page);
    // The open dialog, or null.
    static StyleDlg* Current();
    // The page last asked for with a nonzero id (1 when the program starts).
    static int RememberedPage();
    static void SetRememberedPage(int page);
    // Where the dialog goes: its stored centre when that keeps it on the screen with a
    // margin, else three quarters across and a third down.
    static Point Placement(Point centre, Size dlg, Size screen);

    // The page shown, and the ids of the pages listed, in order.
    VeForm* CurrentForm() const { return cur; }
    int CurrentPage() const;
    std::vector<int> ListedPages() const;
    // Shows the listed page with this id; false when it is not listed.
    bool SelectPage(int page);

    FoEmboss emboss;
    FoOutShad outshad;
    FoInShad inshad;
    FoGradient grad;
    FoGeneral general;
    FoStroke stroke;
    FoOutGlow outglow;
    FoInGlow inglow;
    FoText text;
    FoReflect reflect;
    FoGlitter glitter;

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;
    // Escape and the close box: keep the changes, notify nobody.
    void OnCancel() override;
    void OnOK() override { OnBtnClose(); }

private:
    StyleDlg(Wnd* parent, int page);
    static DlgTemplate Layout();
    ComboBox* List() const;
    int AddForm(VeForm* form, int sid, const char* title);
    VeForm* FormOf(int sid);
    void OnSelChange();
    void ShowForm(VeForm* form);
    void OnBtnClose();
    void OnBtnCancel();
    void Place();
    // True for this dialog and every window it holds or owns, however deep.
    bool InTree(WndHandle h) const;
    // Whether activation going to window to ends the dialog.
    bool Leaving(WndHandle to) const;
    void CloseKeeping();

    WndHandle parent_ = 0;
    VeForm* cur = nullptr;
    int active = 0;
};
