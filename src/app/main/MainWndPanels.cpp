// The main window's floating panels: where they open, their size limits, and the calls that
// act on all of them with the window.
#include "app/main/MainWnd.h"

#include "controls/UiEnv.h"
#include "imaging/Veri.h"

#include <algorithm>

namespace {

// The side panels open 30 pixels above the client's foot; one whose foot is within this of
// it reaches down to the foot.
constexpr int kPanelFootReach = 60;

} // namespace

int MainWnd::CreateTools()
{
    const Rect client = GetClientRect();
    const Rect rc(ClientToScreen(client.TopLeft()), client.GetSize());
    const int cell = UiEnv::T(8) + UiEnv::T(35);
    Rect r2 = EditPanelRect(rc.Width());
    const int top = rc.top + SidePanelTop(rc.Width()), bottom = rc.bottom - 30;
    const Rect r1(rc.left + 25, top, rc.left + 25 + 5 * (cell + 8), bottom);
    VERI_T("tobjs.Create(this,r1)", tobjs.Create(this, r1));
    tobjs.SetLimits(4 * cell + 40, 300, 1000, 4000);
    const int sw = UiEnv::T(200);
    const Rect r3(rc.right - 25 - sw, top, rc.right - 25, bottom);
    VERI_T("tstyles.Create(this,r3)", tstyles.Create(this, r3));
    tstyles.SetLimits(sw, 300, 1000, 4000);
    r2.OffsetRect(rc.TopLeft());
    VERI_T("tedit.Create(this,r2)", tedit.Create(this, r2));
    panelsClient = rc;
    return 1;
}

int MainWnd::SidePanelTop(int w)
{
    // An edit panel that found no room in the band sits below it: the other panels start
    // below it instead of going under it.
    const Rect edit = EditPanelRect(w);
    const int below = edit.top >= UiEnv::T(40) ? edit.bottom + 10 : 0;
    return std::max(UiEnv::T(40) + 25, below);
}

void MainWnd::FollowClient()
{
    if (panelsClient.IsRectEmpty()) return;
    const Rect client = GetClientRect();
    const Rect rc(ClientToScreen(client.TopLeft()), client.GetSize());
    const Point d = rc.TopLeft() - panelsClient.TopLeft();
    const int dw = rc.Width() - panelsClient.Width(), dh = rc.Height() - panelsClient.Height();
    // The edit panel goes where the band's layout moves its place (clear of the zoom buttons).
    const Point de = EditPanelRect(rc.Width()).TopLeft() - EditPanelRect(panelsClient.Width()).TopLeft();
    // Side panels that reach down to the client's foot keep their gap to it, so that a window
    // restored from maximised does not leave them hanging below it (down to their least height).
    const int foot = panelsClient.bottom + d.y - kPanelFootReach;
    // Side panels at their opening height follow the edit panel into the band and out of it
    // (the window may be laid out at its normal size before the manager maximises it).
    const int top = panelsClient.top + SidePanelTop(panelsClient.Width());
    const int dt = SidePanelTop(rc.Width()) - SidePanelTop(panelsClient.Width());
    panelsClient = rc;
    if (d == Point() && dw == 0 && dh == 0) return;
    const struct { BaseToolWnd* panel; Point by; bool side; } panels[] = {
        {&tobjs, d, true}, {&tedit, d + de, false}, {&tstyles, d + Point(dw, 0), true}};
    for (const auto& [panel, by, side] : panels) {
        if (!panel->IsWindow()) continue;
        Rect r = panel->GetWindowRect();
        if (side && dt != 0 && r.top == top) {
            r.top += dt;
            r.bottom = std::max(r.bottom, r.top + panel->minh);
        }
        r.OffsetRect(by);
        if (side && dh != 0 && r.bottom >= foot) r.bottom = std::max(r.top + panel->minh, r.bottom + dh);
        if (r != panel->GetWindowRect()) panel->Move(r, false);
    }
}

void MainWnd::ShowPanels()
{
    for (BaseToolWnd* panel : {static_cast<BaseToolWnd*>(&tobjs), static_cast<BaseToolWnd*>(&tedit),
                               static_cast<BaseToolWnd*>(&tstyles)})
        if (panel->IsWindow() && !panel->IsVisible()) panel->Show(SHOW_NOACTIVATE);
}

Rect MainWnd::EditPanelRect(int w)
{
    const Layout L = ComputeLayout(w, kMinHeight);  // the band does not depend on the height
    const int ew = 20 + 3 * UiEnv::T(110), eh = 10 + 2 * UiEnv::T(30) + UiEnv::T(25);
    constexpr int kGap = 10;
    const int lo = std::max(L.scale1.right, L.scale2.right) + kGap, hi = L.logo.left - kGap;
    int el = w / 2 - ew / 2, et = L.band / 2;
    if (hi - lo >= ew) el = std::clamp(el, lo, hi - ew);
    else et = L.band + kGap / 2;
    return Rect(el, et, el + ew, et + eh);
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
