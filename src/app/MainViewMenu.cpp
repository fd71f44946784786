// The canvas's context menu: new objects when nothing is selected, the editing commands for a
// selection, and the objects under the pointer to pick one of a stack.
#include "app/MainView.h"

#include "app/Commands.h"
#include "app/MainWnd.h"
#include "controls/CtrlMsg.h"
#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <algorithm>

namespace {

// Rows that may follow the hit list: its separator, and a separator with "Select All...".
constexpr int kRowsAfterHits = 3;

// The canvas's rows of the command table, by their row ids here.
struct CanvasRow {
    int id;
    Command command;
};
// Without a selection; their ids are the Edit menu's, which the main window runs.
const CanvasRow kNewRows[] = {
    {MainView::CM_NEWTEXT, Command::EditNewText},
    {MainView::CM_NEWSHAPE, Command::EditNewShape},
    {MainView::CM_IMPORT, Command::EditImport},
};
// The edits of a selection, shown only when they can run.
const CanvasRow kSelectionRows[] = {
    {MainView::CM_DUPLICATE, Command::SceneDuplicate},  {MainView::CM_REMOVE, Command::SceneRemove},
    {MainView::CM_GROUP, Command::SceneGroup},          {MainView::CM_UNGROUP, Command::SceneUngroup},
    {MainView::CM_FRONT, Command::SceneBringToFront},   {MainView::CM_BACK, Command::SceneSendToBack},
};

template <size_t N>
const CanvasRow* FindRow(const CanvasRow (&rows)[N], int id)
{
    for (const CanvasRow& r : rows)
        if (r.id == id) return &r;
    return nullptr;
}

void AddRow(SMenu& m, const CanvasRow& r)
{
    const CommandRow& c = Commands::Row(r.command);
    m.AddText(r.id, c.text, c.icon);
}

}  // namespace

void MainView::AddMenuRows(SMenu& m, int n, int t, int s)
{
    if (n <= 0) {
        for (const CanvasRow& r : kNewRows) AddRow(m, r);
    } else {
        m.AddText(CM_STYLES, "Edit Styles...");
        if (t > 0) m.AddText(CM_TEXT, "Edit Text...");
        m.Separator();
        for (const CanvasRow& r : kSelectionRows)
            if (Commands::Enabled(r.command)) AddRow(m, r);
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
    if (const CanvasRow* r = FindRow(kSelectionRows, id)) Commands::Row(r->command).run(nullptr);
    else if (!RunOwnRow(*doc, id)) return;
    PostToMain(WMU_SELECTION, static_cast<WParam>(GetControlId()));
    doc->InvalidateView();
    RequestFrame(true);
}

// The rows that are the canvas's own; true when the selection or the document may have
// changed here.
bool MainView::RunOwnRow(PqScene& doc, int id)
{
    const int t = doc.CountSelected(PQO_TEXT), s = doc.CountSelected(PQO_SHAPE);
    switch (id) {
    case CM_NEWTEXT:
    case CM_NEWSHAPE:
    case CM_IMPORT:
    case CM_BACKGROUND: PostToMain(WMU_MENUEDIT, static_cast<WParam>(id)); return false;
    case CM_STYLES:
        PostToMain(WMU_EDITSTYLES, static_cast<WParam>(t + s < 1 ? PqScene::kPageGeneral : PqScene::kPageFill));
        return false;
    case CM_TEXT: PostToMain(WMU_EDITSTYLES, static_cast<WParam>(PqScene::kPageText)); return false;
    case CM_SAVESTYLE: PostToMain(WMU_SAVESTYLE); return false;
    case CM_SELECTALL: doc.SelectAll(1); return true;
    case CM_CENTER: CenterSelection(); return true;
    default: return PickHit(id - CM_HIT0);
    }
}

// The selection centred on the document origin, as one undoable edit.
void MainView::CenterSelection()
{
    PqScene* doc = StBase::gscene;
    if (!doc->IsSel()) return;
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
