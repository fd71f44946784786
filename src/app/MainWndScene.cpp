// The editing commands on the selection that the shortcuts, the canvas menu and the edit
// panel share.
#include "app/MainWnd.h"

#include "scene/PqScene.h"
#include "scene/StBase.h"

namespace {

// One undo step around one operation of the document; the rendering is stale afterwards.
template <class Op>
void EditScene(Op op)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    doc->SaveUndo();
    op(*doc);
    doc->Invalidate();
}

}  // namespace

void MainWnd::SceneBringToFront() { EditScene([](PqScene& d) { d.BringToFront(); }); }
void MainWnd::SceneSendToBack() { EditScene([](PqScene& d) { d.SendToBack(); }); }
void MainWnd::SceneBringCloser() { EditScene([](PqScene& d) { d.BringForward(); }); }
void MainWnd::SceneSendFarther() { EditScene([](PqScene& d) { d.SendBackward(); }); }
void MainWnd::SceneDuplicate() { EditScene([](PqScene& d) { d.DuplicateSelected(); }); }
void MainWnd::SceneGroup() { EditScene([](PqScene& d) { d.GroupSelected(d.zoom); }); }
void MainWnd::SceneUngroup() { EditScene([](PqScene& d) { d.Ungroup(); }); }

// Nothing is selected afterwards and no text holds the caret.
void MainWnd::SceneRemove()
{
    EditScene([](PqScene& d) {
        d.DeleteSelected();
        d.selected = 0;
        d.edittext = nullptr;
    });
}
