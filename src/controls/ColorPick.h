// The popup colour picker. It opens below the control that asked for it (a colour swatch or
// a stop of the gradient editor) and edits that control's colour in place: a palette, the
// colours of the document, hue, saturation and lightness sliders, a read-out in percent, the
// colour typed as RGB(r,g,b) or as #RRGGBB, and Ok and Cancel. Every change posts
// WMU_VALUECHANGED (0, 0) to the asking control at once, so the document follows live. Ok and
// a click outside the popup keep the colour; Cancel restores the colour it opened with.
//
// The owner creates the picker on first use, keeps it for later openings and deletes it with
// itself; deleting an open picker closes it.
#pragma once

#include "controls/ColorGrid.h"
#include "controls/ColorSliderHSL.h"
#include "controls/ColorStatHSL.h"
#include "controls/ColorUseGrid.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/window/Wnd.h"

#include <cstdint>
#include <memory>
#include <string>

class UiFont;

enum : int {
    IDC_CLR_GRID1 = 1405,
    IDC_CLR_GRID2 = 1406,
    IDC_CLR_SAT = 1407,
    IDC_CLR_HUE = 1408,
    IDC_CLR_EDIT1 = 1409,  // RGB(r,g,b)
    IDC_CLR_EDIT2 = 1410,  // #RRGGBB
    IDC_CLR_LIT = 1411,
    IDC_CLR_STAT = 1412,
    IDC_CLR_BTN2 = 1413,   // Ok
    IDC_CLR_BTN1 = 1414,   // Cancel
};

class ColorPick : public Wnd {
public:
    static constexpr int kWidth = 219, kHeight = 291;  // at interface scale 1
    static constexpr unsigned kTimer = 0, kTimerMs = 100;
    // The source of Update for the silent first fill.
    static constexpr int kSilent = 1043;

    ColorPick();
    ~ColorPick() override;

    // Edits *clr, notifying notify. When the picker is open already only the colour and the
    // colour Cancel restores change. Returns 1.
    int Create(Vec3* clr, BaseButton* notify);
    // Closes the popup, keeping the colour. Returns 1.
    int Close();
    // Refreshes every control but the source (the control id that caused the change; 0 for a
    // pick from a grid, kSilent for the first fill, which alone does not notify). value is
    // the colour the source edit typed as 0x00RRGGBB.
    void Update(int source, int value);

    // The first run of decimal digits in text, which keeps only what follows the run; 0 when
    // there are no digits. Signs are not read. A run too long for an int reads as INT_MAX.
    static int ParseNumber(std::string& text);
    // What the edits mean: three numbers, each at most 255, a missing one 0, as 0x00RRGGBB.
    static uint32_t ParseRgbText(const std::string& text);
    // The hexadecimal digits of text: three are doubled as d1 0 d2 0 d3 0; fewer than three
    // give a grey of their value (at most 255). The number saturates at 0x7FFFFFFF, so a run
    // longer than that reads as white. Answers 0x00RRGGBB.
    static uint32_t ParseHexText(const std::string& text);
    // v times the interface scale, rounded half away from zero.
    static int Scaled(int v);
    // Where the popup goes for a control at ctl (screen): below it, or above it when the
    // screen has no room below, kept on the screen.
    static Rect Place(const Rect& ctl, Size size, const Rect& screen);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    bool PreTranslateMsg(Msg& m) override;

    int open = 0;
    BaseButton* notify = nullptr;
    Vec3* clr = nullptr;
    Vec3 saved;
    std::string lastrgb, lasthex;  // the edits' texts as last written or read
    Edit ed, ed2;
    Button bt1, bt2;
    ColorGrid grid;
    ColorUseGrid grid2;
    ColorSliderHSL hue, sat, lit;
    ColorStatHSL stat;

private:
    int Build();
    Rect Sc(int l, int t, int r, int b) const;
    void PostNotice();
    void OnPick(int id, const Vec3* c);
    void OnSlider(int id);
    void ReadEdits();
    void OnCancelBtn();
    void Paint();

    std::shared_ptr<const UiFont> font;
    WndHandle notifyh = 0;  // the notify control's window: notices to a destroyed one drop
};
