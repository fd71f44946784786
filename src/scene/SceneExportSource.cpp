/*
 * Forwards each export query to the document record and turns its stored HSL background into RGB.
 */
#include "scene/SceneExportSource.h"

#include "scene/PqScene.h"

// The open document serves as its own holder and is also kept in scene_, so that InvalidateView
// can reach it; when built from a holder, scene_ stays null and InvalidateView does nothing.
SceneExportSource::SceneExportSource(PqScene& scene) : holder_(scene), scene_(&scene) {}

SceneExportSource::SceneExportSource(PqSceneHolder& holder) : holder_(holder) {}

Rect SceneExportSource::GetExportRect(float scale) { return holder_.GetExportRect(scale); }

int SceneExportSource::ExportRender(SImage& img, Point offset, float scale)
{
    return holder_.ExportRender(img, offset, scale);
}

int SceneExportSource::StripRows(int w, float scale) { return holder_.StripRows(w, scale); }

int SceneExportSource::Reach(float scale) { return holder_.EffectReach(scale); }

void SceneExportSource::InvalidateView()
{
    if (scene_) scene_->InvalidateView();
}

int SceneExportSource::Transparent() const { return holder_.transparent; }

uint32_t SceneExportSource::Background() const { return RgbFromHsl(holder_.bgcolor); }

int SceneExportSource::Dpi() const { return holder_.Dpi(); }
