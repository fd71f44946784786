// The document's change notice as the application gives it: WMU_SCENECHANGED posted to the
// main window by its handle, so a notice sent while the window goes away is dropped rather
// than delivered to a dead object.
#pragma once

#include "platform/window/Wnd.h"
#include "scene/SceneNotice.h"

class MainWndNotice : public SceneNotice {
public:
    ~MainWndNotice() override;
    // Installs this notice for the window h; Detach removes it again.
    void Attach(WndHandle h);
    void Detach();
    void SceneChanged() override;
    void SceneReplaced() override;

private:
    void Post(WParam replaced) const;

    WndHandle target_ = 0;
};
