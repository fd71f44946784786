// The owner-drawn popup menu of the whole interface. The owner fills it with rows, opens it
// under a button or at a screen point, and hears the choice as WMU_MENUCMD (row id, menu);
// slider rows report WMU_MENUSLIDER (row id, position) on every drag step. The menu acts on
// the press of the left button, stays open for labels, toggles, sliders and the font list,
// and closes on a plain choice, on Escape, on a press outside it (but on the button it hangs
// from) or when it loses activation, unless the owner keeps it open. Up and Down highlight the
// rows that can be chosen, Enter chooses the highlighted one, and Left and Right ask the owner
// for the neighbouring menu (WMU_MENUSTEP). Closing posts WMU_MENUCLOSED and deletes the rows:
// the owner builds them again each time.
#pragma once

#include "controls/MenuButton.h"
#include "imaging/SImage.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <vector>

class SMenu : public Wnd {
public:
    static constexpr int kMaxItems = 1000;
    static constexpr int kFontListId = 2;

    SMenu() = default;
    ~SMenu() override;

    // Building; each returns 1. Rows past the 1000th are ignored.
    int AddText(int id, const char* text, const char* icon = nullptr, int flags = 0);
    int AddSlider(int id, const char* label);
    int Separator();
    int AddFontList(int width, int height);

    // Opens under btn (its bottom-left corner), at least 100 wide and 55 high, joined to the
    // button unless flags is 0; the button shows pressed while the menu is open.
    int Create(Wnd* owner, BaseButton* btn, int flags = 1);
    // Opens at a screen point, at least 100 by 105.
    int Create(Wnd* owner, Point pt);
    // Opens over r in screen pixels.
    int Create(Wnd* owner, const Rect& r);
    int Close();

    // The row with this id, or with prev the row before it (a slider's label); never id -1.
    MenuButton* GetItem(int id, int prev = 0);
    void SetSPos(int id, int pos);
    void SetText(int id, const char* text);
    void ShowIcon(int show);
    // Highlights the first row that can be chosen, as a menu opened from the keyboard does.
    void HighlightFirst();

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    // Text-row height: T(20 × UI scale).
    static int RowHeight();
    // r moved left and up to end inside bounds, and cut to the height of screen (when
    // screen is not empty) so that the whole menu stays on it.
    static Rect Place(Rect r, const Rect& bounds, const Rect& screen);

    std::vector<std::unique_ptr<MenuButton>> items;
    int nitm = 0;
    int mszx = 0;
    int nexty = 5;
    SImage si;
    int open = 0;
    int keepopen = 0;
    BaseButton* button = nullptr;
    int joined = 0;
    int scrolly = 0;  // how far the rows are scrolled up in a menu cut to the screen
    int hot = -1;     // the highlighted row (keyboard or pointer), -1 when none

private:
    MenuButton* Add(int id);
    void Grow(int width);
    void OnPaint();
    void Choose(int n);
    void Scroll(int dy);
    bool Choosable(int n) const;
    void SetHot(int n);
    void StepHot(int dir);
    bool OnKey(unsigned vkey, unsigned mods);
    Rect Bounds() const;
};
