// The undo history: whole copies of the document, oldest first. Snapshot pundo is the state
// the next Undo restores; the entries after it are the redo tail.
#include "scene/PqScene.h"

#include "imaging/Veri.h"
#include "scene/SceneEdit.h"

int PqScene::SaveUndo()
{
    if (pundo >= 0 && undoes[static_cast<size_t>(pundo)]->IsEqual(this)) return 0;
    const size_t keep = static_cast<size_t>(pundo + 1);
    undoes.resize(keep);
    auto snap = std::make_unique<PqSceneHolder>();
    CopyScene(snap.get());
    undoes.push_back(std::move(snap));
    VERI_T("pundo==undoes.size()-2", pundo == static_cast<int>(undoes.size()) - 2);
    pundo = static_cast<int>(undoes.size()) - 1;
    VERI_T("FreeBitmaps()", FreeBitmaps());
    return 1;
}

// Undo and redo move through the history, so they take no step; they still change the
// document, and say so.
int PqScene::Undo()
{
    if (!CanUndo()) return 1;
    SceneEdit edit(*this, SceneEdit::kNoStep);
    VERI_T("pundo<(int)undoes.size()", pundo < static_cast<int>(undoes.size()));
    if (pundo == static_cast<int>(undoes.size()) - 1 && SaveUndo()) {
        // The present state was appended; a purge it set off leaves nothing to go back to.
        if (pundo < 0) return 1;
        pundo -= 1;
    }
    undoes[static_cast<size_t>(pundo)]->CopyScene(this);
    pundo -= 1;
    edittext_ = nullptr;
    transforming = 0;
    viewvalid_ = 0;
    run_ = nullptr;
    return 1;
}

int PqScene::Redo()
{
    if (!CanRedo()) return 1;
    SceneEdit edit(*this, SceneEdit::kNoStep);
    pundo += 1;
    if (!VERI_T("(pundo>=0)&&(pundo<((int)undoes.size())-1)",
                (pundo >= 0) && (pundo < static_cast<int>(undoes.size()) - 1)))
        return 1;
    undoes[static_cast<size_t>(pundo) + 1]->CopyScene(this);
    edittext_ = nullptr;
    transforming = 0;
    viewvalid_ = 0;
    run_ = nullptr;
    return 1;
}

int PqScene::CanRedo() const
{
    return !undoes.empty() && pundo < static_cast<int>(undoes.size()) - 2 ? 1 : 0;
}

void PqScene::ClearUndo()
{
    undoes.clear();
    pundo = -1;
    run_ = nullptr;
}

bool PqScene::NewestStepIsPresent() const
{
    return pundo >= 0 && pundo == static_cast<int>(undoes.size()) - 1 &&
           undoes[static_cast<size_t>(pundo)]->IsEqual(this);
}

void PqScene::DropNewestStep()
{
    if (pundo < 0 || pundo != static_cast<int>(undoes.size()) - 1) return;
    undoes.pop_back();
    pundo -= 1;
    run_ = nullptr;
}

void PqScene::RestoreStep(bool drop)
{
    if (pundo < 0) return;
    undoes[static_cast<size_t>(pundo)]->CopyScene(this);
    edittext_ = nullptr;
    transforming = 0;
    mlive = Mat4::Identity();
    mscene = Mat4::Identity();
    viewvalid_ = 0;
    if (drop) DropNewestStep();
}
