// The editing commands on the selection that the shortcuts, the canvas menu and the edit
// panel share.
#include "app/MainWnd.h"

#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

namespace {

// One edit of the document around one operation: its step, the stale view and the notice.
template <class Op>
void EditScene(Op op)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    SceneEdit edit(*doc);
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
        d.SetSelFlag(0);
        d.ClearEditText();
    });
}
