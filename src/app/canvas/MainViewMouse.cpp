// The mouse on the canvas: a press and drag selects, moves the selection or draws a rubber
// band; a release ends the gesture; a double click opens the style dialog.
#include "app/canvas/MainView.h"

#include "controls/CtrlMsg.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

namespace {

int Ctrl(unsigned flags) { return (flags & MF_CONTROL) ? 1 : 0; }

}  // namespace

void MainView::OnLeftDown(unsigned flags, Point p)
{
    buttondown = true;
    if (StBase::gscene) StBase::gscene->EndRun(typing.text);
    typing = TypingRun{};
    if (!captured) {
        SetCapture();
        captured = true;
    }
    OnMouseDown(flags, p.x, p.y);
}

void MainView::OnLeftUp(unsigned flags, Point p)
{
    buttondown = false;
    if (captured) {
        // Cleared first: the release below reports the capture's end to this window.
        captured = false;
        ReleaseCapture();
    }
    if (OnMouseUp(flags, p.x, p.y)) RequestFrame(true);
}

// A capture taken away in the middle of a gesture (another window grabbed the mouse) ends
// the gesture where it stands, as a release there would: the move made so far is kept as one
// step rather than thrown away behind the user's back. Escape is the way to give it up.
void MainView::OnCaptureLost()
{
    if (!captured) return;
    captured = false;
    buttondown = false;
    EndGesture();
}

bool MainView::EndGesture()
{
    if (mode == MODE_IDLE) return false;
    if (OnMouseUp(0, cur.x, cur.y)) RequestFrame(true);
    return true;
}

bool MainView::CancelGesture()
{
    if (mode == MODE_IDLE) return false;
    if (PqScene* doc = StBase::gscene) {
        doc->CancelSel();
        // The selection the press found, of the objects still there.
        doc->SelectAll(0);
        bool any = false;
        for (PqObj* o : presssel) {
            if (doc->objs.IndexOf(o) == doc->objs.size()) continue;
            o->SetSelected(1);
            any = true;
        }
        doc->SetSelFlag(any);
    }
    mode = MODE_IDLE;
    presssel.clear();
    gesture.reset();
    RequestFrame(true);
    return true;
}

void MainView::OnMouseDown(unsigned, int x, int y)
{
    // A press while a gesture is still open (its release never came) ends that one where it
    // stands first, as a lost capture does: the move made so far stays, one step to undo.
    EndGesture();
    menu.reset();
    if (PqScene* doc = StBase::gscene) {
        presssel.clear();
        for (PqObj* o : doc->objs)
            if (o->selected) presssel.push_back(o);
        gesture = std::make_unique<SceneEdit>(*doc, SceneEdit::kNoStep);
    }
    PostToMain(WMU_CANVASDOWN, static_cast<WParam>(GetControlId()));
    start = Point(x, y);
    // A release before any move stored a point must not use the last gesture's.
    cur = start;
    mode = MODE_PRESSED;
}

int MainView::OnMouseMove(unsigned flags, int x, int y)
{
    PqScene* doc = StBase::gscene;
    if (captured && doc && mode != MODE_IDLE) {
        const Point p(x, y);
        if (mode == MODE_PRESSED) {
            if (doc->IsSelAt(start)) mode = MODE_MOVING;
            else mode = doc->SelectAt(p, Ctrl(flags)) ? MODE_MOVING : MODE_BAND;
        }
        if (mode == MODE_MOVING) {
            doc->MoveSel(p - start);
        } else if (mode == MODE_BAND) {
            cur = p;
            doc->SetPhase(phase);
        }
    }
    MarkRulers(x, y);
    return doc && !doc->IsCached() ? 1 : 0;
}

int MainView::OnMouseUp(unsigned flags, int x, int y)
{
    PqScene* doc = StBase::gscene;
    if (mode == MODE_IDLE || !doc) return 0;
    {
        // What is selected changes, or the drag becomes its step; the gesture's notice tells
        // the main window either way.
        SceneEdit edit(*doc, SceneEdit::kNoStep);
        if (mode == MODE_BAND) {
            Rect r(start.x, start.y, cur.x, cur.y);
            r.NormalizeRect();
            doc->SelectRect(r);
        } else if (mode == MODE_MOVING) {
            doc->CommitSel();
        } else {
            doc->SelectAt(Point(x, y), Ctrl(flags));
        }
    }
    mode = MODE_IDLE;
    presssel.clear();
    gesture.reset();
    // An open menu (the edit panel's) is the active window; taking the focus would activate
    // the main window away from it and close it.
    if (!dynamic_cast<SMenu*>(Wnd::GetActive())) SetFocus();
    return 1;
}

void MainView::OnDoubleClick()
{
    const PqScene* doc = StBase::gscene;
    if (!doc) return;
    const int t = doc->CountSelected(PQO_TEXT), s = doc->CountSelected(PQO_SHAPE);
    const int pg = (t == 1 && s == 0) ? PqScene::kPageText : (t + s > 0 ? PqScene::kPageFill : PqScene::kPageGeneral);
    PostToMain(WMU_EDITSTYLES, static_cast<WParam>(pg));
}
