// The main window's floating panels: where they open, their size limits, and the calls that
// act on all of them with the window.
#include "app/MainWnd.h"

#include "controls/UiEnv.h"
#include "imaging/Veri.h"

int MainWnd::CreateTools()
{
    const Rect client = GetClientRect();
    const Rect rc(ClientToScreen(client.TopLeft()), client.GetSize());
    const int cell = UiEnv::T(8) + UiEnv::T(35);
    const int top = rc.top + UiEnv::T(40) + 25, bottom = rc.bottom - 30;
    const Rect r1(rc.left + 25, top, rc.left + 25 + 5 * (cell + 8), bottom);
    VERI_T("tobjs.Create(this,r1)", tobjs.Create(this, r1));
    tobjs.SetLimits(4 * cell + 40, 300, 1000, 4000);
    const int sw = UiEnv::T(200);
    const Rect r3(rc.right - 25 - sw, top, rc.right - 25, bottom);
    VERI_T("tstyles.Create(this,r3)", tstyles.Create(this, r3));
    tstyles.SetLimits(sw, 300, 1000, 4000);
    const int ew = 20 + 3 * UiEnv::T(110), eh = 10 + 2 * UiEnv::T(30) + UiEnv::T(25);
    const int el = rc.left + rc.Width() / 2 - ew / 2, et = rc.top + UiEnv::T(40) / 2;
    const Rect r2(el, et, el + ew, et + eh);
    VERI_T("tedit.Create(this,r2)", tedit.Create(this, r2));
    return 1;
}

void MainWnd::EnableAll(bool on)
{
    Enable(on);
    tobjs.Enable(on);
    tedit.Enable(on);
    tstyles.Enable(on);
    view.Enable(on);
}

// A moved panel keeps its own image; what it uncovered is all there is to paint.
void MainWnd::RedrawAll()
{
    tobjs.UpdateNow();
    tedit.UpdateNow();
    tstyles.UpdateNow();
    UpdateNow();
}
