// The horizontal value slider of the effect forms and the gradient editor: a groove with a
// triangular pointer and, above it, the value text. The user moves it by steps (index × step
// + min); a value the program sets between two steps is kept, shown and pointed at as it is,
// so the text always agrees with the number field beside the slider.
//
// Every change the user makes (a drag step, an arrow key, a typed number) is posted to the
// owner twice: MSG_COMMAND with the slider's id (code 0) and handle, then WMU_CLICK with its
// id. Keys report too, so a value stepped with the arrows reaches the form and the document
// and not only the slider's picture. Values set by the program post nothing.
#pragma once

#include "platform/ui/Button.h"

#include <cstdint>
#include <memory>
#include <string>

class UiFont;

class Slider2 : public Button {
public:
    static constexpr uint64_t kTypingMs = 2000;  // digits closer than this build one number

    Slider2() : Button(CtlKind::OwnerDraw) {}

    // A visible tab-stop child of parent at r with the caption (a text with "%d" shows the
    // value in it), the range and the value text's font. The step per index follows from the
    // range and the width (1, 2, 5 or 10). p1 and p2 are kept for the forms, which pass 1, 0.
    bool Create(const std::string& caption, int vmin, int vmax, std::shared_ptr<const UiFont> font, int p1,
                int p2, const Rect& r, Wnd* parent, int id);
    // The step Create picks for a range on a slider of this width.
    static int StepFor(int range, int width);

    // Moves to v (clamped to the range) and redraws; posts nothing.
    void SetValue(int v);
    int GetValue() const { return exact ? value : index * step + min; }
    // The value text: the window text with "%d" replaced by the value ("%%" by "%").
    std::string ValueText() const;
    // The number of index steps from min to max.
    int MaxIndex() const;
    // Where the value text is drawn in a client of w by h pixels: above the groove, whose
    // top is GrooveTop.
    static Rect TextRect(int w, int h);
    static int GrooveTop(int h);
    // The height that holds a value text in font above the groove and the pointer.
    static int HeightFor(const UiFont& font);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    bool PreTranslateMsg(Msg& m) override;

    int dragging = 0;
    int step = 1;
    int index = 0;
    int value = 0;  // the value SetValue was given, while exact is set
    int exact = 0;  // 0 once the user moves the slider by steps again
    int min = 0, max = 100;
    std::shared_ptr<const UiFont> font;  // no value text without one
    uint64_t lastdigit = 0;              // window-system time of the last typed digit
    int typed = 0;                       // the number built from quickly typed digits
    int param1 = 0, param2 = 0;

protected:
    void DrawItemNow(DrawItem& item) override;

private:
    // The pixel inset of the groove's ends (5 at scale 1), and the width of its lines.
    static int Margin();
    static int Line();
    void DragTo(int x);
    void TypeDigit(int d, uint64_t now);
    // Posts the change pair to the owner (else the parent).
    void Report();
};
