// A document as the raster export sees it.
#pragma once

#include "scene/ExportSource.h"

class PqScene;
class PqSceneHolder;

class SceneExportSource : public ExportSource {
public:
    // The open document, whose cached view the export marks stale.
    explicit SceneExportSource(PqScene& scene);
    // Any other document record (a template, clipboard data).
    explicit SceneExportSource(PqSceneHolder& holder);

    Rect GetExportRect(float scale) override;
    int ExportRender(SImage& img, Point offset, float scale) override;
    int StripRows(int w, float scale) override;
    int Reach(float scale) override;
    void InvalidateView() override;
    int Transparent() const override;
    uint32_t Background() const override;
    int Dpi() const override;

private:
    PqSceneHolder& holder_;
    PqScene* scene_ = nullptr;
};
