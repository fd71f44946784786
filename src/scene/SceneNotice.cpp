/*
 * Keeps the installed notice in one file-level pointer; with none installed, a send does nothing.
 */
#include "scene/SceneNotice.h"

namespace {

SceneNotice* g_notice = nullptr;

}  // namespace

void SetSceneNotice(SceneNotice* notice) { g_notice = notice; }

SceneNotice* GetSceneNotice() { return g_notice; }

void SendSceneNotice(bool replaced)
{
    if (!g_notice) return;
    if (replaced) g_notice->SceneReplaced();
    else g_notice->SceneChanged();
}
