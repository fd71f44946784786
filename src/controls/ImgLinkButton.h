// A picture that works as a link: drawn over the owner's background, it shows a tinted copy
// while the mouse is over it, and that copy pulses gently (a picture 145 pixels wide, the
// banner, pulses in lightness; others in saturation and opacity). The pulse timer runs only
// while the button is hovered, so an idle window does not wake 100 times a second.
#pragma once

#include "controls/BaseButton.h"

#include <cstdint>

class ImgLinkButton : public BaseButton {
public:
    static constexpr unsigned kPulseTimer = 10;
    static constexpr unsigned kPulseMs = 10;

    // Loads the picture and its hover copy; returns 1.
    int SetImage(const char* name);
    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    void Draw(PaintDc& dc, const Rect& client) override;

    // Rebuilds the hover copy for a pulse at time t seconds (sin t sets its phase).
    void Pulse(double t);

    const SImage* bgi = nullptr;  // the owner's background image
    Point offset;                 // where bgi's origin lies in this button's client pixels
    SImage img1, img2;            // the picture and its hover copy
    int timerid = -1;             // the running pulse timer, -1 when none
    int pulsestarted = 0;
    uint64_t pulsestart = 0;      // window-system clock at the first tick of a hover

private:
    void StopPulse();
};
