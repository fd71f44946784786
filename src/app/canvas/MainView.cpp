// The canvas's life and its message table.
#include "app/canvas/MainView.h"

#include "controls/CtrlMsg.h"
#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

MainView::MainView() = default;

MainView::~MainView()
{
    // A gesture still open leaves no live edit behind in the document, which outlives the canvas.
    if (gesture && StBase::gscene) StBase::gscene->CancelSel();
    gesture.reset();
    menu.reset();
    Destroy();
}

int MainView::Create(Wnd* parent, const Rect& rect, int id)
{
    WndClass cls;
    cls.style = CLASS_DBLCLKS;
    cls.cursor = CURSOR_ARROW;
    if (!CreateChild(parent, rect, id, cls, true)) return 0;
    // Every tick advances the phase; at 100 ms a tick and 10 phases, the selection frame's dashes
    // go once round each second.
    SetTimer(kFrameTimer, kFramePeriodMs);
    return 1;
}

void MainView::UpdateView(int reset)
{
    if (reset) {
        // Freeing bi and clearing built makes the next MakeBackground rebuild it, whatever size
        // and colour it was built for.
        bi.Free();
        built = false;
        if (StBase::gscene) StBase::gscene->Invalidate();
        ResetScroll();
    }
    if (StBase::gscene) StBase::gscene->InvalidateView();
    RequestFrame(true);
}

void MainView::ResetScroll()
{
    if (hscr) hscr->SetPos(0);
    if (vscr) vscr->SetPos(0);
}

void MainView::PostToMain(unsigned msg, WParam w, LParam l)
{
    Wnd* prnt = GetParent();
    // Without a parent the message is dropped.
    if (!VERI_T("prnt!=NULL", prnt != nullptr)) return;
    prnt->PostMsg(msg, w, l);
}

// The selection frame's dashes run round; the caret blinks with the same phase.
void MainView::OnTimer()
{
    // The phase runs 0 to 9 on every tick, selection or not; only a selection is given it and
    // redrawn.
    phase = (phase + 1) % kFramePhases;
    PqScene* doc = StBase::gscene;
    if (!doc || !doc->IsSel()) return;
    doc->SetPhase(phase);
    RequestFrame(true);
}

// The rulers mark where the mouse is over the canvas.
void MainView::MarkRulers(int x, int y)
{
    if (hrul) hrul->SetMarker(x);
    if (vrul) vrul->SetMarker(y);
}

void MainView::OnMouseLeave()
{
    buttondown = false;
    tracking = false;
    MarkRulers(-1, -1);
}

LResult MainView::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SIZE:
    case WMU_SCROLL:
        // A new size or scroll position moves everything on the canvas, so the document is
        // invalidated and the frame drawn at once.
        if (StBase::gscene) StBase::gscene->Invalidate();
        RequestFrame(true);
        return 0;
    case MSG_PAINT:
        Paint();
        return 0;
    case MSG_ERASEBKGND:
        // Answered as done, so the window is not cleared; Paint fills it from the canvas image.
        return 1;
    case MSG_MOUSEACTIVATE:
        return MOUSEACT_NOACTIVATE;
    case MSG_KEYDOWN:
    case MSG_CHAR:
        return OnKey(msg, w, l);
    case MSG_TIMER:
        // Other timers are swallowed here, not passed on to the default handling.
        if (w == kFrameTimer) OnTimer();
        return 0;
    case MSG_MOUSEMOVE:
        // Leave tracking is armed once per entry; OnMouseLeave clears tracking, so the next entry
        // arms it again.
        if (!tracking) {
            TrackLeave();
            tracking = true;
        }
        if (OnMouseMove(static_cast<unsigned>(w), ParamX(l), ParamY(l))) RequestFrame();
        return 0;
    case MSG_LBUTTONDOWN:
        OnLeftDown(static_cast<unsigned>(w), ParamPoint(l));
        return 0;
    case MSG_LBUTTONUP:
        OnLeftUp(static_cast<unsigned>(w), ParamPoint(l));
        return 0;
    case MSG_CAPTURECHANGED:
        OnCaptureLost();
        return 0;
    case MSG_LBUTTONDBLCLK:
        OnDoubleClick();
        return 0;
    case MSG_RBUTTONUP:
        ShowContextMenu(ParamPoint(l));
        return 0;
    case WMU_MENUCMD:
        // l carries the menu that sent the row: a command from any other menu, or while none is
        // held, is ignored.
        if (menu && reinterpret_cast<const SMenu*>(l) == menu.get()) OnMenuCommand(static_cast<int>(w));
        return 0;
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS:
        // The caret shows only while the canvas has the focus.
        if (StBase::gscene && StBase::gscene->GetEditText()) {
            StBase::gscene->InvalidateView();
            RequestFrame();
        }
        return 0;
    case MSG_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    default:
        return Wnd::WndProc(msg, w, l);
    }
}
