// The canvas's context menu: new objects when nothing is selected, the editing commands for a
// selection, and the objects under the pointer to pick one of a stack.
#include "app/MainView.h"

#include "app/MainWnd.h"
#include "controls/CtrlMsg.h"
#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <algorithm>

namespace {

// Rows that may follow the hit list: its separator, and a separator with "Select All...".
constexpr int kRowsAfterHits = 3;

}  // namespace

void MainView::AddMenuRows(SMenu& m, int n, int t, int s)
{
    const PqScene* doc = StBase::gscene;
    if (n <= 0) {
        m.AddText(CM_NEWTEXT, "New Text...", "table_edit.png");
        m.AddText(CM_NEWSHAPE, "New Shape...", "shape_square_add.png");
        m.AddText(CM_IMPORT, "Import Image...", "image_add.png");
    } else {
        m.AddText(CM_STYLES, "Edit Styles...");
        if (t > 0) m.AddText(CM_TEXT, "Edit Text...");
        m.Separator();
        m.AddText(CM_DUPLICATE, "Duplicate#Ctrl+D", "books.png");
        m.AddText(CM_REMOVE, "Remove#Ctrl+Del", "cross_circle.png");
        if (doc->CanGroup()) m.AddText(CM_GROUP, "Group", "shape_handles.png");
        if (doc->CanUngroup() != 0) m.AddText(CM_UNGROUP, "Ungroup", "shape_group.png");
        if (doc->CanBringToFront()) m.AddText(CM_FRONT, "Bring to Front");
        if (doc->CanSendToBack()) m.AddText(CM_BACK, "Send to Back");
        m.AddText(CM_CENTER, "Center");
        if (t == 1 || s == 1) {
            m.Separator();
            m.AddText(CM_SAVESTYLE, "Save Style...#Alt+S");
        }
    }
    m.Separator();
    m.AddText(CM_BACKGROUND, "Background...");
}

void MainView::ShowContextMenu(Point p)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    menu = std::make_unique<SMenu>();
    SMenu& m = *menu;
    const int t = doc->CountSelected(PQO_TEXT), s = doc->CountSelected(PQO_SHAPE);
    const int n = doc->SelCount();
    AddMenuRows(m, n, t, s);
    hits.clear();
    doc->HitList(p, hits);
    // The menu holds so many rows; a deeper stack is cut at its bottom end.
    const size_t room = static_cast<size_t>(std::max(0, SMenu::kMaxItems - m.nitm - kRowsAfterHits));
    if (hits.size() > room) hits.resize(room);
    if (!hits.empty()) {
        m.Separator();
        for (size_t k = 0; k < hits.size(); k++)
            m.AddText(CM_HIT0 + static_cast<int>(k), hits[k]->GetDisplayName().c_str());
    }
    if (n == 0) {
        m.Separator();
        m.AddText(CM_SELECTALL, "Select All...");
    }
    const Point pos = ClientToScreen(p);
    VERI_T("menu->Create(this,pos)", m.Create(this, pos));
}

void MainView::OnMenuCommand(int id)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    const int t = doc->CountSelected(PQO_TEXT), s = doc->CountSelected(PQO_SHAPE);
    switch (id) {
    case CM_NEWTEXT:
    case CM_NEWSHAPE:
    case CM_IMPORT:
    case CM_BACKGROUND: PostToMain(WMU_MENUEDIT, static_cast<WParam>(id)); return;
    case CM_STYLES:
        PostToMain(WMU_EDITSTYLES, static_cast<WParam>(t + s < 1 ? PqScene::kPageGeneral : PqScene::kPageFill));
        return;
    case CM_TEXT: PostToMain(WMU_EDITSTYLES, static_cast<WParam>(PqScene::kPageText)); return;
    case CM_SAVESTYLE: PostToMain(WMU_SAVESTYLE); return;
    case CM_SELECTALL: doc->SelectAll(1); break;
    case CM_DUPLICATE: MainWnd::SceneDuplicate(); break;
    case CM_REMOVE: MainWnd::SceneRemove(); break;
    case CM_GROUP: MainWnd::SceneGroup(); break;
    case CM_UNGROUP: MainWnd::SceneUngroup(); break;
    case CM_FRONT: MainWnd::SceneBringToFront(); break;
    case CM_BACK: MainWnd::SceneSendToBack(); break;
    case CM_CENTER: CenterSelection(); break;
    default:
        if (!PickHit(id - CM_HIT0)) return;
        break;
    }
    PostToMain(WMU_SELECTION, static_cast<WParam>(GetControlId()));
    doc->viewvalid = 0;
    RequestFrame(true);
}

// The selection centred on the document origin, as one undoable edit.
void MainView::CenterSelection()
{
    PqScene* doc = StBase::gscene;
    if (!doc->selected) return;
    VERI_EC_T("StBase::gscene->Update()", doc->Update());
    const Point c = doc->GetSelRect().CenterPoint();
    doc->MoveSel(Point(-c.x, -c.y));
    doc->CommitSel();
}

// The object k of the last hit list selected alone, when it is still in the document.
bool MainView::PickHit(int k)
{
    PqScene* doc = StBase::gscene;
    if (k < 0 || static_cast<size_t>(k) >= hits.size()) return false;
    PqObj* o = hits[static_cast<size_t>(k)];
    if (doc->objs.IndexOf(o) == doc->objs.size()) return false;
    doc->SelectAll(0);
    doc->SelectOnly(o);
    return true;
}
