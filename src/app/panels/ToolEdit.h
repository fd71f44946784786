// The edit panel "Edit Selected Object(s)": six buttons, each opening a popup menu under it —
// Scale and Rotate sliders that transform the selection live, Colors sliders that shift its
// colours, the ordering and grouping commands, the style pages and the text commands. With
// nothing selected the buttons hide and a short hint shows instead.
//
// A menu belongs to the selection it was opened on. When the document changes by another
// route while it is open (undo, redo, a shortcut), the menu closes: the colour references it
// took would point into objects that are gone.
#pragma once

#include "app/panels/BaseToolWnd.h"
#include "controls/BarButton.h"
#include "controls/SMenu.h"
#include "imaging/SImage.h"
#include "imaging/Vec3.h"

#include <memory>
#include <vector>

class PqObj;
enum class Command;

class ToolEdit : public BaseToolWnd {
public:
    static constexpr int TOOLEDIT_BUTTONS = 6;
    enum : int { IDC_EDITBTN0 = 1240 };
    enum Menu : int { MENU_SCALE, MENU_ROTATE, MENU_COLORS, MENU_COMPOSE, MENU_STYLES, MENU_TEXT };

    ToolEdit();
    ~ToolEdit() override;

    int Create(Wnd* parent, const Rect& r);
    // Shows or hides the buttons; also closes a menu whose selection is gone. 1.
    int ShowButtons(int show);
    void CloseMenu();
    // Opens button n's menu, or closes it when it is the one open. 1.
    int ToolMenu(int n);

    int InitMenuScale(SMenu* m);
    int InitMenuRotate(SMenu* m);
    int InitMenuColors(SMenu* m);
    int InitMenuCompose(SMenu* m);
    int InitMenuStyles(SMenu* m);
    int InitMenuText(SMenu* m);
    int ClickMenuScale(int id);
    int ClickMenuRotate(int id);
    int ClickMenuColors(int id);
    int ClickMenuCompose(int id);
    int ClickMenuStyles(int id);
    int ClickMenuText(int id);
    // Slider handlers: position 0..200, 100 neutral. 1.
    int Scale(int id, int p);
    int Rotate(int id, int p);
    int Colors(int id, int p);
    int DrawBackground(int w, int h);

    // The Scale menu's percentage for a slider position: 1 at 0, 100 at 100, 1000 at 200.
    static int ScalePercent(int p);
    // A saved colour shifted by the Colors menu's amounts: the hue wraps by 239, saturation
    // and lightness stay within 0..240.
    static Vec3 ShiftColor(const Vec3& c, float dh, float ds, float dl);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    BarButton btn[TOOLEDIT_BUTTONS];
    SImage si;
    std::unique_ptr<SMenu> menu;
    int menuindex = -1;
    float wfactor = 1.0f, hfactor = 1.0f;
    float fhangle = 0, fvangle = 0, rotangle = 0;
    float kx = 0, ky = 0;
    int keepprop = 1;
    Point pivot;
    float hshift = 0, sshift = 0, lshift = 0;
    std::vector<Vec3*> clrs;
    std::vector<Vec3> clrs0;

private:
    void SetPivot();
    // The top-level selected objects now, and whether they are still those the open menu
    // was built for (and, for the Colors menu, the colours it took).
    static std::vector<const PqObj*> SelectedNow();
    bool MenuStillValid() const;
    // The history's place now is the open menu's: the step its own edit took moved it.
    void KeepMenuValid();
    void OpenStyles(int page);
    void PostToMain(Command c);
    void SetLabel(int id, const char* fmt, int v);

    std::vector<const PqObj*> menusel;
    // The undo history's place when the menu opened or last edited: every other change of
    // the document takes a step, and undo and redo move the place.
    int menuundo = -1;
    size_t menuundos = 0;
};
