// Where the document says that it changed. The application installs one that tells its main
// window (which redraws the canvas and the panels); with none installed, as in tests and the
// data tools, an edit tells nobody.
#pragma once

class SceneNotice {
public:
    virtual ~SceneNotice() = default;
    // One call for each finished edit of the document.
    virtual void SceneChanged() = 0;
    // Instead, when the document was replaced (opened, new, a template) or its canvas changed
    // size: the view starts again from the top and the title may have changed.
    virtual void SceneReplaced() = 0;
};

// Installs notice (not owned; it must outlive its use); nullptr removes it.
void SetSceneNotice(SceneNotice* notice);
SceneNotice* GetSceneNotice();
// Tells the installed notice, if any, of an edit or of a replaced document.
void SendSceneNotice(bool replaced = false);
