// One row of a popup menu: a text (label, optionally '#' and a shortcut, with an icon), a
// separator, a slider with its label row above it, or the font list with its own scroll bar.
// Rows report to their menu, which reports to its owner.
#pragma once

#include "controls/BaseButton.h"
#include "controls/VScrollCtrl.h"
#include "platform/ui/NoticePopup.h"

#include <memory>
#include <string>

class MenuButton : public BaseButton {
public:
    enum Kind { kUnset = -1, kText = 0, kSeparator = 1, kSlider = 3, kFontList = 4 };
    // Text row flags.
    enum Flags { kNormal = 0, kSliderLabel = 1, kToggle = 2, kDisabled = 3, kCaption = 4 };

    explicit MenuButton(int id);
    ~MenuButton() override;

    // Each resets the base state and sets the kind, flags and vertical extent in the menu.
    void InitText(const char* text, int flags, int top, int height);
    void InitSlider(int top, int height);
    void InitSeparator(int top);
    void InitFontList(int top, int height);
    // The row's window inside menu at the place its kind gives for a menu of this width.
    int Create(Wnd* menu, const SImage* bsi, int width, int wid);
    void SetText(const char* t);
    void SetSPos(int pos);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    void Draw(PaintDc& dc, const Rect& client) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnMouseLeave() override;

    // The horizontal extent of a row of this kind in a menu of width w.
    Rect Extent(int w) const;
    // Font list: the first font and how many a list of height h shows at scroll position t,
    // and the font at client y (-1 when none).
    static void VisibleFonts(int n, int rowh, int h, float t, int& first, int& count);
    int FontAt(int y) const;
    // The label and the shortcut of a text ("Undo#Ctrl+Z"): split at the first '#'.
    static void SplitShortcut(const std::string& text, std::string& label, std::string& shortcut);
    // Font list: the notice beside it of the selected texts the chosen font draws only in part.
    const NoticePopup& Notice() const { return notice; }

    int kind = kUnset;
    int flags = 0;
    int id;
    std::unique_ptr<VScrollCtrl> scroll;  // font list only
    std::string hoverfont;
    std::string text;
    int top = 0, bottom = 0;
    int spos = 0;

private:
    void Reset(int k, int top, int bottom);
    void DrawText(SImage& si);
    void DrawSlider(SImage& si);
    void DrawFontList(SImage& si);
    // How far the font list scrolls, in pixels; 0 when every font fits.
    float FontTravel() const;
    // Scrolls the font list by rows (down when positive), within its ends.
    void ScrollRows(int rows);
    // Scrolls the font list so that its rows start shift pixels down the list.
    void ScrollToShift(long long shift);
    // Scrolls the font list so that the current font's row shows.
    void ShowCurrentFont();
    // Font list: the top of font i in client pixels.
    int FontTop(int i) const;
    int mousey_ = -1;
    NoticePopup notice;
};
