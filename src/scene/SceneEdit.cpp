/*
 * Keeps a nest's state in the document itself: editdepth_ counts the open scopes, and edit_ is the
 * record they share. The first scope clears that record, each scope may take the step until one
 * has, and the outermost restores or drops the step and then sends the notice.
 */
#include "scene/SceneEdit.h"

#include "scene/PqScene.h"
#include "scene/SceneNotice.h"

#include "scene/StBase.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

SceneEdit::SceneEdit(PqScene* doc, Kind kind, const void* run) : doc_(doc)
{
    if (!doc_) return;
    // Exceptions already in flight are counted, so a scope built during unwinding reacts only to
    // an exception that leaves it.
    exceptions_ = std::uncaught_exceptions();
    outer_ = doc_->editdepth_++ == 0;
    if (outer_) doc_->edit_ = PqScene::EditNest{};
    if (!doc_->edit_.stepped) Open(kind, run);
}

SceneEdit::~SceneEdit()
{
    if (!doc_) return;
    // A cancel or an exception in any scope marks the shared record, so the outermost scope rolls
    // back even when only an inner one failed.
    if (cancelled_ || std::uncaught_exceptions() > exceptions_) doc_->edit_.cancel = true;
    --doc_->editdepth_;
    if (outer_) Close();
}

void SceneEdit::Replaced()
{
    if (doc_) doc_->edit_.replaced = true;
}

void SceneEdit::Require(const PqScene& doc, const char* what)
{
#ifdef QUILLANE_CHECK_EDITS
    if (doc.editdepth_ > 0 || &doc != StBase::gscene || !GetSceneNotice()) return;
    std::fprintf(stderr, "The document was changed outside an edit: %s\n", what);
    std::abort();
#else
    (void)doc;
    (void)what;
#endif
}

bool SceneEdit::Checked()
{
#ifdef QUILLANE_CHECK_EDITS
    return true;
#else
    return false;
#endif
}

void SceneEdit::Open(Kind kind, const void* run)
{
    PqScene& d = *doc_;
    PqScene::EditNest& nest = d.edit_;
    if (kind == kNoStep) return;
    nest.stepped = true;
    if (kind == kRun && d.RunHolds(run)) return;
    d.EndRun();
    // Whether SaveUndo took a step decides, in Close, whether a cancel restores it or an unchanged
    // document drops it.
    const int took = d.SaveUndo();
    // A step that overflowed the pictures' budget may have dropped the whole history.
    if (d.pundo < 0) return;
    nest.restorable = true;
    nest.took = took != 0;
    if (kind == kRun) d.StartRun(run);
}

void SceneEdit::Close()
{
    PqScene& d = *doc_;
    const PqScene::EditNest nest = d.edit_;
    d.edit_ = PqScene::EditNest{};
    if (nest.cancel && nest.restorable) d.RestoreStep(nest.took);
    else if (nest.took && d.NewestStepIsPresent()) d.DropNewestStep();
    d.InvalidateView();
    SendSceneNotice(nest.replaced);
}
