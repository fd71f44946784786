// One edit of the document, from its first change to the notice that it changed. On entry
// the scope records the undo step; on exit it marks the view stale and sends one notice
// (SceneNotice.h). Whoever edits the document opens one, so no edit can forget its step or
// its redraw.
//
// Scopes nest: an inner scope joins the outermost one, and only the outermost marks the view
// and sends the notice. The nest takes one step at most: the first scope that asks for one
// takes it (an outer kNoStep scope lets an inner edit take the step). Cancel(), or an
// exception leaving any scope of the nest, rolls the document back to that step and drops it;
// what a nest without a step changed stays.
// A step that the edit left equal to the document is dropped too, so an edit that changed
// nothing (a failed import, an empty selection) leaves no step for Undo to spend.
#pragma once

class PqScene;

class SceneEdit {
public:
    enum Kind {
        kStep,    // an undo step of its own
        kNoStep,  // no step: the live transform of a drag, a view change; nothing to roll back
        kRun,     // continues the run of edits named by the key while the run's step is the
                  // newest: a run of typing or a slider's moves are one step
    };

    // A null document makes a scope that does nothing, for callers before the document is made.
    explicit SceneEdit(PqScene* doc, Kind kind = kStep, const void* run = nullptr);
    explicit SceneEdit(PqScene& doc, Kind kind = kStep, const void* run = nullptr)
        : SceneEdit(&doc, kind, run) {}
    ~SceneEdit();
    SceneEdit(const SceneEdit&) = delete;
    SceneEdit& operator=(const SceneEdit&) = delete;

    // The edit is abandoned: the document returns to its state at the nest's step.
    void Cancel() { cancelled_ = true; }
    // The edit changed the canvas itself: the notice says the view starts again.
    void Replaced();

    // Where the open document is about to change: outside any scope that change would lose
    // its undo step, its redraw and its modified mark without a word. Checked builds (all but
    // Release) stop the program there, while the document tells a window of its changes;
    // documents that tell nobody (tests that build one directly, the data tools) are free.
    static void Require(const PqScene& doc, const char* what);
    // Whether this build stops there.
    static bool Checked();

private:
    void Open(Kind kind, const void* run);
    void Close();

    PqScene* doc_;
    bool outer_ = false;
    bool cancelled_ = false;
    int exceptions_ = 0;
};
