// The canvas's context menu: new objects when nothing is selected, the editing commands for a
// selection, and the objects under the pointer to pick one of a stack.
#include "app/canvas/MainView.h"

#include "app/commands/Commands.h"
#include "app/main/MainWnd.h"
#include "controls/CtrlMsg.h"
#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include <algorithm>

namespace {

// Rows that may follow the hit list: its separator, and a separator with "Select All...".
constexpr int kRowsAfterHits = 3;

// The canvas's rows of the command table, by their row ids here, and the label a row shows
// where the canvas names its command its own way.
struct CanvasRow {
    int id;
    Command command;
    const char* label = nullptr;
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
const CanvasRow kStylesRow{MainView::CM_STYLES, Command::EditSelectionStyles};
const CanvasRow kTextRow{MainView::CM_TEXT, Command::EditTextStyles};
const CanvasRow kCenterRow{MainView::CM_CENTER, Command::SceneCenter};
const CanvasRow kSaveStyleRow{MainView::CM_SAVESTYLE, Command::SaveStyle};
// The document's options, the canvas's background among them.
const CanvasRow kBackgroundRow{MainView::CM_BACKGROUND, Command::EditImageOptions, "Background..."};
const CanvasRow kSelectAllRow{MainView::CM_SELECTALL, Command::SceneSelectAll};

const CanvasRow* FindRow(int id)
{
    for (const CanvasRow& r : kNewRows)
        if (r.id == id) return &r;
    for (const CanvasRow& r : kSelectionRows)
        if (r.id == id) return &r;
    for (const CanvasRow* r : {&kStylesRow, &kTextRow, &kCenterRow, &kSaveStyleRow, &kBackgroundRow, &kSelectAllRow})
        if (r->id == id) return r;
    return nullptr;
}

void AddRow(SMenu& m, const CanvasRow& r) { Commands::AddToMenu(m, r.id, r.command, r.label); }

}  // namespace

void MainView::AddMenuRows(SMenu& m, int n, int t, int s)
{
    if (n <= 0) {
        for (const CanvasRow& r : kNewRows) AddRow(m, r);
    } else {
        AddRow(m, kStylesRow);
        if (t > 0) AddRow(m, kTextRow);
        m.Separator();
        for (const CanvasRow& r : kSelectionRows)
            if (Commands::Enabled(r.command)) AddRow(m, r);
        AddRow(m, kCenterRow);
        if (t == 1 || s == 1) {
            m.Separator();
            AddRow(m, kSaveStyleRow);
        }
    }
    m.Separator();
    AddRow(m, kBackgroundRow);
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
        AddRow(m, kSelectAllRow);
    }
    const Point pos = ClientToScreen(p);
    VERI_T("menu->Create(this,pos)", m.Create(this, pos));
}

// The main window's commands go to it as the messages its other windows post; the edits of
// the document run here, and the edit's notice tells the main window.
void MainView::OnMenuCommand(int id)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    if (const CanvasRow* r = FindRow(id)) {
        const CommandRow& c = Commands::Row(r->command);
        if (c.action.scope != CommandScope::Document) {
            Wnd* prnt = GetParent();
            if (VERI_T("prnt!=NULL", prnt != nullptr)) Commands::Post(*prnt, r->command);
            return;
        }
        Commands::Run(c, nullptr);
    } else {
        PickHit(id - CM_HIT0);
    }
    RequestFrame(true);
}

// The object k of the last hit list selected alone, when it is still in the document.
void MainView::PickHit(int k)
{
    PqScene* doc = StBase::gscene;
    if (k < 0 || static_cast<size_t>(k) >= hits.size()) return;
    PqObj* o = hits[static_cast<size_t>(k)];
    if (doc->objs.IndexOf(o) == doc->objs.size()) return;
    SceneEdit select(*doc, SceneEdit::kNoStep);
    doc->SelectAll(0);
    doc->SelectOnly(o);
}
