/*
 * Keeps a picture and a tinted hover copy. While the button is hovered, a timer rebuilds the copy
 * from the picture with a tint that follows a sine. Draw starts the timer on a hovered paint, and
 * WndProc stops it once hover ends or the window is destroyed.
 */
#include "controls/ImgLinkButton.h"

#include "controls/UiEnv.h"
#include "imaging/ResManager.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cmath>

int ImgLinkButton::SetImage(const char* name)
{
    img1.Free();
    img2.Free();
    const ResManager* res = UiEnv::Res();
    // A missing name or resource leaves both images empty but still answers 1.
    if (!name || !res || !res->GetImage(name, img1)) return 1;
    img1.Copy(&img2);
    img2.ColorShift(Vec3(119.5f, 60.0f, 120.0f), 0.8f);
    return 1;
}

void ImgLinkButton::Pulse(double t)
{
    if (!img1.IsValid()) return;
    const float v = float(std::sin(t));
    // The copy is made fresh from the picture on each tick, so the shifts never build up.
    img1.Copy(&img2);
    if (img1.w == 145) img2.ColorShift(Vec3(119.5f, 120.0f, 100.0f - 20.0f * v), 1.0f);
    else img2.ColorShift(Vec3(119.5f, 120.0f + 60.0f * v, 120.0f), std::min(1.0f, 1.0f + 0.2f * v));
}

void ImgLinkButton::StopPulse()
{
    if (timerid != -1) KillTimer(unsigned(timerid));
    timerid = -1;
}

LResult ImgLinkButton::WndProc(unsigned msg, WParam w, LParam l)
{
    if (msg == MSG_TIMER && w == kPulseTimer) {
        // Hover ended between ticks, so the timer stops here.
        if (!hover) {
            StopPulse();
            return BaseButton::WndProc(msg, w, l);
        }
        WindowSystem* ws = WindowSystem::Get();
        const uint64_t now = ws ? ws->Now() : 0;
        if (!pulsestarted) {
            pulsestarted = 1;
            pulsestart = now;
        }
        // Milliseconds since the hover began, divided by 100, so one sine cycle takes about 628
        // ms.
        Pulse(double(now - pulsestart) * 10.0 / 1000.0);
        RedrawNow();
        return 0;
    }
    if (msg == MSG_DESTROY) StopPulse();
    return BaseButton::WndProc(msg, w, l);
}

void ImgLinkButton::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFFFFFFF);
    if (VERI_T("bgi!=NULL", bgi != nullptr)) bgi->Copy(si, offset);
    if (hover) {
        // The pulse begins with the first paint of a hover and ends with it.
        if (timerid == -1) {
            timerid = int(kPulseTimer);
            SetTimer(kPulseTimer, kPulseMs);
        }
        if (img2.IsValid()) VERI(si.Overlay(img2, Point(0, 0), 0));
    } else {
        // The next hover starts its pulse clock afresh.
        pulsestarted = 0;
        if (img1.IsValid()) VERI(si.Overlay(img1, Point(0, 0), 0));
    }
    Present(dc, si);
}
