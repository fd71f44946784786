/*
 * Attach records the window and installs this notice; a change posts WMU_SCENECHANGED with wParam
 * 0, a replacement 1, until Detach clears the handle.
 */
#include "app/main/MainWndNotice.h"

#include "controls/CtrlMsg.h"
#include "platform/window/WindowSystem.h"

MainWndNotice::~MainWndNotice() { Detach(); }

void MainWndNotice::Attach(WndHandle h)
{
    target_ = h;
    SetSceneNotice(this);
}

void MainWndNotice::Detach()
{
    target_ = 0;
    // A notice installed since by another object stays.
    if (GetSceneNotice() == this) SetSceneNotice(nullptr);
}

void MainWndNotice::SceneChanged() { Post(0); }

void MainWndNotice::SceneReplaced() { Post(1); }

void MainWndNotice::Post(WParam replaced) const
{
    WindowSystem* ws = WindowSystem::Get();
    if (ws && target_) ws->Post(target_, WMU_SCENECHANGED, replaced, 0);
}
