// Click and rectangle selection, hit lists and the text caret's movement between texts.
#include "scene/PqScene.h"

#include "imaging/Veri.h"
#include "scene/PqText.h"

#include <cstdlib>

namespace {

constexpr int kFarAway = 214748364;

// The vertical middle of o's rectangle, in whole pixels rounded toward zero; NextEditText measures
// the current text with withreflect 1, while candidates are measured with 0.
int CentreY(const PqObj* o, int withreflect)
{
    const Rect r = o->GetRect(withreflect);
    return (r.top + r.bottom) / 2;
}

// The selected text nearest to y strictly below it (below) or above it, searching child
// groups first; ties keep the earlier candidate.
PqText* NearestText(const PqGroup& g, int y, int below, long long& best)
{
    // best is in and out: on return it holds the distance of the text returned. While found is
    // null, the first candidate on the right side is taken whatever best held, so callers may pass
    // any start value.
    PqText* found = nullptr;
    auto consider = [&](PqText* o, int c) {
        // Screen y grows downward, so with below set only centres greater than y count. Example: y
        // 100, centres 120 and 90: 120 is taken at distance 20, 90 is skipped.
        if (below ? c <= y : c >= y) return;
        const long long d = std::llabs(static_cast<long long>(y) - c);
        if (found && d >= best) return;
        best = d;
        found = o;
    };
    for (PqObj* o : g.objs) {
        if (o->type != PQO_GROUP) continue;
        // A child group's winner replaces the current one only when strictly nearer, so on a tie
        // the earlier group keeps it.
        long long sub = best;
        PqText* t = NearestText(*static_cast<PqGroup*>(o), y, below, sub);
        if (t && (!found || sub < best)) {
            best = sub;
            found = t;
        }
    }
    // Direct texts come after the child groups and must also be strictly nearer, so a tie with a
    // text inside a group goes to that group's text.
    for (PqObj* o : g.objs)
        if (o->type == PQO_TEXT && o->selected)
            if (PqText* t = dynamic_cast<PqText*>(o)) consider(t, CentreY(t, 0));
    return found;
}

} // namespace

Rect PqScene::ObjRect(const PqObj* o) const
{
    // The bounds including the reflection, moved by zpos, so frames, hits and rectangle selection
    // all use the same area.
    Rect r = o->GetRect(1);
    r.OffsetRect(zpos);
    return r;
}

// Without add the selection is cleared first. objs runs bottom first, so n counts from the top,
// and selcycle makes repeated clicks at one point go deeper. Example: 3 objects, selcycle 1: the
// search starts at objs[1]; a hit there sets selcycle 2, and the next click tries objs[0] first.
int PqScene::SelectAt(Point pt, int add)
{
    viewvalid_ = 0;
    if (!add) {
        SetSelected(0);
        selected = 0;
        edittext_ = nullptr;
    }
    const int no = GetCount();
    // selcycle can be out of range after objects are removed.
    if (selcycle >= no) selcycle = 0;
    for (int i = 0; i < no; i++) {
        const int n = (i + selcycle) % no;
        VERI_T("(n<no)&&(n>=0)", (n < no) && (n >= 0));
        PqObj* o = objs[static_cast<size_t>(no - 1 - n)];
        // Objects already selected are skipped, so with add each click takes the next unselected
        // object under the point.
        if (o->selected) continue;
        if (ObjRect(o).PtInRect(pt)) {
            o->SetSelected(1);
            selected = 1;
            selcycle = n + 1;
            break;
        }
    }
    // After a miss, the next click starts from the topmost object again.
    if (!selected) selcycle = 0;
    if (!GetEditText()) NextEditText(1);
    return selected;
}

// Objects are only added to the selection and selected is never cleared here; the edit text is
// then chosen again, starting from the highest text.
int PqScene::SelectRect(const Rect& r)
{
    viewvalid_ = 0;
    edittext_ = nullptr;
    for (PqObj* o : objs) {
        Rect x;
        if (x.IntersectRect(ObjRect(o), r)) {
            o->SetSelected(1);
            selected = 1;
        }
    }
    NextEditText(1);
    return selected;
}

void PqScene::SelectAll(int on)
{
    viewvalid_ = 0;
    SetSelected(on);
    // The document's own flag follows the command even when it holds nothing.
    selected = on;
    if (!on) edittext_ = nullptr;
    else if (!GetEditText()) NextEditText(1);
}

int PqScene::IsSelAt(Point pt) const
{
    for (const PqObj* o : objs)
        if (o->selected && ObjRect(o).PtInRect(pt)) return 1;
    return 0;
}

void PqScene::HitList(Point pt, std::vector<PqObj*>& list) const
{
    for (PqObj* o : objs)
        if (ObjRect(o).PtInRect(pt)) list.push_back(o);
}

PqText* PqScene::GetEditText()
{
    // The pointer is checked again on each call through FindSelText, and it becomes null unless
    // that result is a PqText.
    if (edittext_) edittext_ = dynamic_cast<PqText*>(FindSelText(edittext_));
    return edittext_;
}

// This moves the caret to the nearest selected text below (down) or above the current one, and
// wraps when there is none. Example: centres 50 and 150, current 150, down: nothing lies below, so
// the search runs again from -kFarAway and lands on 50. best is reset because the first search
// leaves its distance in it.
void PqScene::NextEditText(int down)
{
    const PqObj* c = GetEditText();
    const int y = c ? CentreY(c, 1) : -kFarAway;
    long long best = 0;
    edittext_ = NearestText(*this, y, down, best);
    if (!edittext_) {
        best = 0;
        edittext_ = NearestText(*this, down ? -kFarAway : kFarAway, down, best);
    }
    if (edittext_) edittext_->CaretToEnd();
}
