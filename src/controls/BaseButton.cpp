/*
 * Carries out the button base: WndProc hands enabled mouse input to MouseMsg, which updates hover,
 * pressed and capture, posts the control messages and then calls the virtual handler, whose result
 * decides a redraw. A held auto-repeat button posts further clicks from the repeat timer. Painting
 * fixes drawnhot and drawnpressed from the mouse state or from forced before calling Draw.
 * Releasing the button, disabling it and losing the capture all end a press the same way.
 */
#include "controls/BaseButton.h"

#include "controls/UiEnv.h"
#include "imaging/ResManager.h"
#include "imaging/Veri.h"
#include "platform/ui/Dc.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace {

// The focus frame: dark on the light faces the owner-drawn buttons have.
constexpr uint32_t kFocusMarkColor = 0xff202020;

}  // namespace

BaseButton::BaseButton() { Init(); }

BaseButton::~BaseButton()
{
    // Destroyed here, while this is still a BaseButton, so that the window's last messages
    // reach a whole object.
    Destroy();
}

void BaseButton::Init()
{
    icon.Free();
    iconshown = 1;
    bsi = nullptr;
    nx = ny = 0;
    hover = drawnhot = pressed = drawnpressed = captured = 0;
    param1 = param2 = 0;
    created = 0;
    autorepeat = 0;
    enabled = 1;
    rtimer = 0;
    ticks = 0;
    // -1 lets hot and pressed follow the mouse; ShowPressed sets 1.
    forced = -1;
    lastcursor = Point();
}

int BaseButton::Create(Wnd* parent, const Rect& r, int id, int p1, int p2)
{
    param1 = p1;
    // Stored before the window exists, so the first paint already sees the direction or
    // orientation.
    param2 = p2;
    created = 1;
    return CreateChild(parent, r, id, cls_, true);
}

void BaseButton::RegisterWndClass(unsigned style, Cursor cursor)
{
    cls_.style = style;
    // Only recorded; it takes effect when Create makes the window with cls_.
    cls_.cursor = cursor;
}

void BaseButton::StopRepeat()
{
    if (rtimer) KillTimer(rtimer);
    rtimer = 0;
}

void BaseButton::Enable(int on)
{
    // Normalised so that Enable(5) on an enabled control returns early rather than redrawing.
    on = on ? 1 : 0;
    if (on == enabled) return;
    if (!on) {
        StopRepeat();
        // Cleared before the release, so the capture notice that follows is no release.
        if (captured) {
            captured = 0;
            if (GetCapture() == this) ReleaseCapture();
        }
        pressed = 0;
        hover = 0;
    }
    enabled = on;
    RedrawNow();
}

int BaseButton::LoadIcon(const char* name)
{
    // A null name leaves the current icon and still reports success.
    if (!name) return 1;
    icon.Free();
    if (const ResManager* res = UiEnv::Res()) {
        // A missing picture is reported by the manager; the icon then stays empty.
        if (!res->GetImage(name, icon)) icon.Free();
    }
    if (icon.IsValid()) icon.Dim();
    iconshown = 1;
    return 1;
}

int BaseButton::ShowIcon(int show)
{
    iconshown = show;
    if (IsWindow()) RedrawNow();
    return 1;
}

void BaseButton::SetBackground(const SImage* b) { bsi = b; }

int BaseButton::DrawBackground(SImage& si) const
{
    // Without a background set it fails; an empty background image succeeds and leaves si as it
    // was.
    if (!VERI(bsi != nullptr)) return 0;
    if (!bsi->IsValid()) return 1;
    const Rect r = GetPlacement();
    // Shifting by minus the control's place in its parent puts the background pixel under the
    // control's top-left at (0, 0): a control at (40, 10) copies from background pixel (40, 10)
    // onward.
    bsi->Copy(si, Point(-r.left, -r.top));
    return 1;
}

void BaseButton::ShowPressed()
{
    forced = 1;
    RedrawNow();
}

void BaseButton::ShowNormal()
{
    forced = -1;
    RedrawNow();
}

void BaseButton::RedrawNow()
{
    if (IsWindow()) Redraw();
}

void BaseButton::Notify(unsigned msg, LParam l)
{
    // Posted, not sent, so the parent handles it after the current message returns; WParam carries
    // the control id.
    if (Wnd* p = GetParent()) p->PostMsg(msg, static_cast<WParam>(GetControlId()), l);
}

void BaseButton::TrackDrag(int x, int y, int start)
{
    // With no parent there is nowhere to post, and lastcursor stays unchanged.
    if (!VERI_T("prnt!=NULL", GetParent() != nullptr)) return;
    WindowSystem* ws = WindowSystem::Get();
    // Screen coordinates, so the deltas stay right even when the control itself moves during the
    // drag.
    const Point cur = ws ? ws->MessagePos() : Point();
    if (start) {
        // A press only posts a zero drag and records the start point; it never calls OnDrag.
        Notify(WMU_DRAG, 0);
    } else {
        const int dx = cur.x - lastcursor.x, dy = cur.y - lastcursor.y;
        // OnDrag runs only on real movement, but the parent gets WMU_DRAG on every captured move,
        // even with a zero delta.
        if (dx || dy) OnDrag(dx, dy);
        Notify(WMU_DRAG, DragParam(dx, dy));
    }
    lastcursor = cur;
    // A control one pixel wide or high has one position only: its start.
    const Rect c = GetClientRect();
    const int w1 = c.Width() - 1, h1 = c.Height() - 1;
    // Example: a 101-pixel-wide client gives w1 100, so x 50 gives 0.5; x -5 clamps to 0 and x 200
    // to 1.
    nx = w1 > 0 ? float(std::clamp(x, 0, w1)) / float(w1) : 0.0f;
    ny = h1 > 0 ? float(std::clamp(y, 0, h1)) / float(h1) : 0.0f;
}

void BaseButton::CaptureLost()
{
    captured = 0;
    // Clears the same state a release clears, and posts the same WMU_RELEASE, so the owner sees
    // one ending either way.
    pressed = 0;
    StopRepeat();
    Notify(WMU_RELEASE);
    RedrawNow();
}

LResult BaseButton::MouseMsg(unsigned msg, unsigned flags, int x, int y)
{
    int redraw = 0;
    switch (msg) {
    case MSG_MOUSEMOVE:
        Notify(WMU_MOUSEMOVE);
        if (captured) TrackDrag(x, y, 0);
        if (!hover) {
            hover = 1;
            // Leave tracking is requested once per entry; MSG_MOUSELEAVE clears hover again.
            TrackLeave();
        }
        redraw = OnMouseMove(flags, x, y);
        break;
    case MSG_LBUTTONDOWN:
        pressed = 1;
        // A press while the capture is already held does not restart the drag or move its start
        // point.
        if (!captured) {
            SetCapture();
            captured = 1;
            TrackDrag(x, y, 1);
        }
        // The timer starts only when none runs; ticks restart at 0 for the one-second hold in
        // WndProc.
        if (autorepeat && !rtimer) {
            rtimer = kRepeatTimer;
            SetTimer(rtimer, kRepeatMs);
            ticks = 0;
        }
        // The click is posted on the press, not on the release, so repeats follow the first click
        // directly.
        Notify(WMU_CLICK);
        redraw = OnLButtonDown(flags, x, y);
        break;
    case MSG_LBUTTONUP:
        pressed = 0;
        if (autorepeat) StopRepeat();
        if (captured) {
            // Cleared before the release, so the MSG_CAPTURECHANGED it causes does not call
            // CaptureLost and post a second WMU_RELEASE.
            captured = 0;
            if (GetCapture() == this) ReleaseCapture();
            Notify(WMU_RELEASE);
        }
        redraw = OnLButtonUp(flags, x, y);
        break;
    case MSG_LBUTTONDBLCLK:
        Notify(WMU_DBLCLK);
        redraw = OnLButtonDblClk(flags, x, y);
        break;
    case MSG_RBUTTONDOWN:
        Notify(WMU_RBUTTON);
        redraw = OnRButtonDown(flags, x, y);
        break;
    default:
        // Other messages return 0 with no redraw.
        return 0;
    }
    if (redraw) RedrawNow();
    return 0;
}

LResult BaseButton::WndProc(unsigned msg, WParam w, LParam l)
{
    // A parentless window gets only default handling: nothing could receive its notices.
    if (!GetParent()) return DefWndProc(msg, w, l);
    switch (msg) {
    case MSG_PAINT: {
        if (!VERI_T("::IsWindow(GetSafeHwnd())", IsWindow())) return 0;
        PaintDc dc(this);
        // With forced set, both looks take that value, so ShowPressed draws the button hot and
        // pressed whatever the mouse does.
        drawnhot = forced == -1 ? hover : forced;
        drawnpressed = forced == -1 ? pressed : forced;
        const Rect client = dc.Client();
        if (!client.IsRectEmpty()) Draw(dc, client);
        // The mark is inset 2 pixels on each side, so it needs more than 4 pixels each way: a 5 by
        // 5 client leaves a 1 by 1 mark.
        if (focusMark_ && client.Width() > 4 && client.Height() > 4) {
            Rect mark = client;
            mark.DeflateRect(2, 2);
            Dc(dc.Surface()).DrawFocusRect(mark, kFocusMarkColor);
        }
        return 0;
    }
    case MSG_ERASEBKGND:
        // Nothing is erased, since Draw covers the whole client in one blit.
        return 1;
    case MSG_TIMER:
        // At kRepeatMs 100, ticks 11 to 99 each post a click (89 clicks), and tick 101 stops the
        // timer.
        if (rtimer && w == kRepeatTimer) {
            ++ticks;
            // The first second holds still; then about nine seconds of repeats.
            if (ticks > 10 && ticks < 100) Notify(WMU_CLICK);
            if (ticks > 100) StopRepeat();
        } else {
            OnTimer(static_cast<unsigned>(w));
        }
        return 0;
    case MSG_MOUSEMOVE:
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONUP:
    case MSG_LBUTTONDBLCLK:
    case MSG_RBUTTONDOWN:
        // A disabled control swallows mouse input: no notices, no state change.
        if (!enabled) return 0;
        return MouseMsg(msg, static_cast<unsigned>(w), ParamX(l), ParamY(l));
    case MSG_MOUSELEAVE:
        // Leaving ends the press and the repeat but not the capture, so a drag that leaves the
        // control goes on.
        pressed = 0;
        hover = 0;
        StopRepeat();
        if (OnMouseLeave()) RedrawNow();
        return 0;
    case MSG_CAPTURECHANGED:
        // Another window took the capture, or this one was hidden or disabled.
        if (captured && static_cast<WndHandle>(l) != Handle()) CaptureLost();
        return DefWndProc(msg, w, l);
    case WMU_VALUECHANGED:
        // Another window's WMU_VALUECHANGED to the control, such as the colour picker's, goes on
        // to the parent with this control's id, and the control redraws.
        Notify(WMU_VALUECHANGED, 0);
        RedrawNow();
        return 1;
    default:
        return DefWndProc(msg, w, l);
    }
}

void BaseButton::SetFocusMark(bool on)
{
    // An unchanged mark costs no redraw.
    if (focusMark_ == on) return;
    focusMark_ = on;
    if (IsWindow()) RedrawNow();
}

void BaseButton::Draw(PaintDc&, const Rect&) {}
int BaseButton::OnMouseLeave() { return 1; }
// Move, press, release and leave redraw by default; double click and right press do not.
int BaseButton::OnMouseMove(unsigned, int, int) { return 1; }
int BaseButton::OnLButtonDown(unsigned, int, int) { return 1; }
int BaseButton::OnLButtonDblClk(unsigned, int, int) { return 0; }
int BaseButton::OnLButtonUp(unsigned, int, int) { return 1; }
int BaseButton::OnRButtonDown(unsigned, int, int) { return 0; }
void BaseButton::OnDrag(int, int) {}
void BaseButton::OnTimer(unsigned) {}

void BaseButton::DrawIcon(SImage& si, Point p) const
{
    // A failed overlay is reported through VERI and the paint goes on.
    if (iconshown && icon.IsValid()) VERI(si.Overlay(icon, p, 0));
}

int BaseButton::NewImage(SImage& si, const Rect& client, uint32_t color)
{
    // Returns 0 when the image could not be made, so callers can skip drawing.
    return VERI(si.Create(client.Width(), client.Height(), color));
}

void BaseButton::Present(PaintDc& dc, const SImage& si) { VERI(si.ToDevice(dc, 0, 0)); }
