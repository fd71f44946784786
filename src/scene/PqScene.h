// The open document: a scene holder with the editing state that is never stored — the view
// (zoom, origin of the last render, scene matrix), the selection and its click cycle, the
// text caret, the live transform of a mouse edit, the undo history, the copy that tells
// whether the work is saved, and the recent styles. There is one, StBase::gscene.
//
// Coordinates: objects are placed in document pixels, the origin at the centre of a fixed
// canvas. The canvas image shows them scaled by zoom and shifted by zpos; mscene and mlive
// act on view pixels (after the zoom). Rectangles given to and returned by the selection
// calls are in canvas-image pixels.
#pragma once

#include "scene/PqSceneHolder.h"
#include "platform/Result.h"

#include <memory>
#include <string>
#include <vector>

class FileProgress;
class PqText;
class SceneEdit;
class Wnd;
class StrArray;

class PqScene : public PqSceneHolder {
public:
    // Pictures that only undo snapshots still use may occupy this much before the history
    // is dropped so that their memory can go.
    static constexpr uint64_t kPurgeBytes = 104857600;
    // A JSON document longer than this is refused unparsed ("The document is too large"):
    // room for kMaxObjects shapes of some hundreds of bytes each.
    static constexpr size_t kMaxJsonBytes = size_t(64) << 20;
    // The pages of the style dialog that GetEffectState answers for.
    enum EffectPage {
        kPageGeneral = 1, kPageFill, kPageOutShad, kPageOutGlow, kPageInShad, kPageInGlow,
        kPageEmboss, kPageStroke, kPageGlitter, kPageReflect, kPageText
    };

    PqScene();
    ~PqScene() override;

    using PqGroup::Render;
    using PqGroup::Update;

    // Header and copies.
    // 1 when there is at least one object and the document's work (the selection aside)
    // differs from the saved copy.
    int IsModified() const;
    void MarkSaved();
    // Deletes every object, the undo history and the pictures nothing uses any more. The
    // header and the view stay.
    void Clear();
    // Back to the view of a freshly opened document: zoom 1, no live edit, nothing selected.
    void ResetView();

    // View and rendering. Update brings every object up to date for the canvas (returns 0);
    // Render draws the objects, then the selection frames and, with focus, the caret.
    int Update();
    int Render(SImage& img, Point offset, int focus);
    // Render for a frame that changes only part (image pixels): inside part img becomes the
    // objects over under (the background, img's size); outside it img keeps the last frame's
    // pixels. The objects are composed as Render composes them, and the selection frames are
    // drawn as Render draws them. false, with img untouched, when the document cannot be drawn
    // in part (its reflection, its code, a caret to show): Render draws it whole.
    bool RenderPart(SImage& img, const SImage& under, Point offset, const Rect& part, int focus);
    // Writes the document as an SVG file of the canvas's size; a failure says why.
    Outcome ExportVector(const std::string& path);

    // Selection and caret.
    int SelectAt(Point pt, int add);
    int SelectRect(const Rect& r);
    void SelectAll(int on);
    int IsSelAt(Point pt) const;
    // Appends, bottom first, every top-level object under pt.
    void HitList(Point pt, std::vector<PqObj*>& list) const;
    // The text holding the caret, when it is still a selected text of the document.
    PqText* GetEditText();
    // Moves the caret to the next selected text below (down) or above, wrapping round.
    void NextEditText(int down);

    void SelectOnly(const PqObj* o) override;
    void CopyStyles(const PqObj* src) override;
    void SetParam(const char* path, intptr_t value) override;
    void Invalidate() override;
    void InvalidateSelected() override;
    void ShiftSelected(Point d) override;
    int IsCached() const override;

    // Mouse edits: each call replaces the live transform; CommitSel folds it into the
    // selected objects as one undo step. Points and distances are in view pixels.
    void MoveSel(Point d);
    void ScaleSel(float sx, float sy, Point pivot, int alsoscene);
    // Angles in radians: fh turns about the horizontal axis, fv about the vertical one,
    // rot in the picture plane; kx and ky skew.
    void RotateSel(float fh, float fv, Point pivot, float rot, float kx, float ky);
    void CommitSel();
    // Drops the live transform: the selection shows where its objects are, unchanged.
    void CancelSel();

    // Editing.
    // Replaces every selected top-level object by a copy of item that keeps the object's
    // styles, centre and size, all in one undo step.
    void ReplaceSel(const PqObj* item);
    // The state of one style page for the selection: -1 not offered, else the page's
    // enable value (1 for pages that are always on).
    int GetEffectState(int sid);
    void UpdateRecent();
    const OwnedList<PqObj>& TrimRecent(int n);

    // Undo history. Edits take their steps through a SceneEdit scope; SaveUndo is the raw
    // step it takes, there for tests and benchmarks that build a history directly.
    // Records the present state before a change; 0 when it equals the current snapshot.
    int SaveUndo();
    int Undo();
    int Redo();
    int CanUndo() const { return pundo >= 0 ? 1 : 0; }
    int CanRedo() const;
    void ClearUndo();
    // Frees the pictures that neither the document, the styles nor any snapshot uses, and
    // drops the history when pictures held only by snapshots grow beyond kPurgeBytes.
    int FreeBitmaps();
    // Ends the run of edits that SceneEdit::kRun scopes extend, or only the run named run:
    // the run's next edit takes a step of its own.
    void EndRun(const void* run = nullptr)
    {
        if (!run || run == run_) run_ = nullptr;
    }
    // Whether the run named run is under way: its step is still the newest.
    bool RunHolds(const void* run) const
    {
        return run && run_ == run && runpundo_ == pundo && runsize_ == undoes.size();
    }

    // The view. The canvas redraws what is not valid; every change of the document or of what
    // the canvas shows over it (frames, caret) marks it stale.
    void InvalidateView() { viewvalid_ = 0; }
    bool IsViewValid() const { return viewvalid_ != 0; }
    // 0..9 dash and caret phase; negative hides frames and caret. A new phase needs a redraw.
    int Phase() const { return phase_; }
    void SetPhase(int p)
    {
        phase_ = p;
        viewvalid_ = 0;
    }
    // The zoom of the view (1 shows document pixels), within an edit of no step: every cached
    // rendering goes when it changes.
    void SetZoom(float z);
    // The canvas's size in document pixels and its resolution, within an edit.
    void SetCanvas(int w, int h, int canvasDpi) override;

    // Whether anything is selected (the document's own flag, kept by the selection calls).
    bool IsSel() const { return selected != 0; }
    void SetSelFlag(int on) { selected = on ? 1 : 0; }
    // No text holds the caret any more.
    void ClearEditText() { edittext_ = nullptr; }
    // The caret's text as last set, without the check GetEditText makes; only to compare.
    const PqText* EditText() const { return edittext_; }

    // Project files. Write's failure carries the message for the user with the reason; Save
    // is the same throwing FileError or ArchiveError instead. Read replaces the document by
    // the file's content when the whole file reads, and otherwise says why and leaves the
    // document, its history and its view as they were.
    // A document of more objects than Read takes (kMaxObjects) is not written: Write says
    // "The document is too large" and the old file stays. So is a JSON document of more, or
    // one longer than kMaxJsonBytes, not read.
    // Over an owner window, a job that runs longer than a moment shows the progress dialog,
    // whose close box stops it (Outcome::Stopped): the old file, or the open document, then
    // stays as it was.
    Outcome Write(const std::string& path, Wnd* owner = nullptr);
    void Save(const std::string& path);
    Outcome Read(const std::string& path, Wnd* owner = nullptr);
    // The file's content read into a document of its own, fields an older layout lacks taken
    // from this one; the open document is not touched. A failure says why; so does a done
    // read that holds a text drawn only in part (CutTexts.h).
    Outcome ReadInto(const std::string& path, PqSceneHolder& fresh, Wnd* owner = nullptr);
    // The one way a document takes the place of the open one (a new document, a project
    // read, a template, recovered work): fresh's objects, group data and header become the
    // document's, fresh is left empty, and the view, the selection, the caret and the undo
    // history go with the old document. Inside an edit, which tells the canvas.
    void Replace(PqSceneHolder& fresh);

    int32_t selcycle = 0;
    int32_t transforming = 0;
    float zoom = 1.0f;
    Point zpos;              // the document origin in the canvas image, set by Render
    Mat4 mscene;
    Mat4 mlive;
    std::vector<std::unique_ptr<PqSceneHolder>> undoes;
    int pundo = -1;
    PqSceneHolder saved;
    PqGroup recent;

private:
    friend class SceneEdit;
    // The document's flag is reached through IsSel and SetSelFlag only.
    using PqObj::selected;

    void StartRun(const void* run)
    {
        run_ = run;
        runpundo_ = pundo;
        runsize_ = undoes.size();
    }
    // Whether the newest step, added by the edit now ending, equals the document.
    bool NewestStepIsPresent() const;
    // Drops the newest step; the redo tail it replaced stays lost.
    void DropNewestStep();
    // The document as at step pundo again; drop also drops that step.
    void RestoreStep(bool drop);

    // A live transform draws the objects in a window this many times the canvas's area at most.
    static constexpr int64_t kDragWindowFactor = 4;
    // The window the objects are drawn in for img: img's, or during a live transform the
    // objects' whole extent with it.
    Rect DrawWindow(const SImage& img);
    // RenderPart at rest: the objects over under inside part of img; false when an object
    // could not be drawn so (img then untouched).
    bool ComposePart(SImage& img, const SImage& under, const Rect& part);
    // The objects composited inside part, kept from frame to frame at its size.
    SImage partimg_;
    Rect ObjRect(const PqObj* o) const;
    void DrawOverlay(SImage& img, int focus);
    void DrawCaret(SImage& img);
    void ReplaceOne(size_t index, const PqObj* item);
    // The picture ids that the document and the style library use.
    void KeptBitmapIds(StrArray& ids) const;
    // One file's content read into into; a failure says why.
    static Outcome ReadJson(const std::string& path, PqSceneHolder& into);
    static Outcome ReadPacked(const std::string& path, PqSceneHolder& into, FileProgress& progress);
    // false when the user stopped it.
    bool Save(const std::string& path, FileProgress& progress);

    // A typical object's share of a project file's payload, before the first save tells.
    static constexpr size_t kStoreGuessPerObject = 512;
    size_t storedbytes_ = 0;  // the payload of the last save
    int32_t phase_ = 0;
    int32_t viewvalid_ = 0;
    PqText* edittext_ = nullptr;  // not owned; only a hint, revalidated on every use
    // The open SceneEdit scopes: how deep they nest, and what the nest did so far.
    struct EditNest {
        bool stepped = false;     // a scope asked for its step (taken, or the run's)
        bool restorable = false;  // step pundo is the state the nest began from
        bool took = false;        // and the nest added it (an equal one is not added twice)
        bool cancel = false;
        bool replaced = false;    // the canvas itself changed
    };
    int editdepth_ = 0;
    EditNest edit_;
    // The run that kRun scopes extend while its step is the newest.
    const void* run_ = nullptr;
    int runpundo_ = -1;
    size_t runsize_ = 0;
};
