// The record of a whole document: the top-level objects (a group, bottom first) and the
// document header. Every whole-document copy goes through it: the open document, its undo
// snapshots, the copy that tells whether the work is saved, templates and clipboard data.
#pragma once

#include "imaging/Vec3.h"
#include "scene/PqGroup.h"

class SImage;

class PqSceneHolder : public PqGroup {
public:
    // The payload of project files, templates and clipboard data starts with these.
    static constexpr int32_t kMagic = 14815;
    static constexpr int32_t kVersion = 10;
    // Header values a file may carry; anything else marks the payload as damaged.
    static constexpr int32_t kMaxSide = 60000;
    static constexpr int32_t kMaxDpi = 10000;
    static constexpr int32_t kMaxUnits = 2;

    // Holds only when the group comparison holds and the seven header fields are equal.
    int IsEqual(const PqObj* o, EqualBy by = kEqualState) const override;
    // The payload: header, picture section, object tree. Load refuses a wrong magic, a newer
    // version and header values out of range (0); the archive's own errors propagate.
    int Load(Archive& ar) override;
    int Store(Archive& ar) override;

    // Replaces dst's children by copies of this holder's, copies the group's own data and
    // the header.
    void CopyScene(PqSceneHolder* dst) const;
    void CopyHeader(PqSceneHolder* dst) const;

    // The canvas in document pixels at a scale: the fixed rectangle centred on the origin,
    // or the bounds of the objects as of the last update.
    Rect GetCanvasRect(float scale) const;
    // The canvas after bringing every object up to date at the scale.
    Rect GetExportRect(float scale);
    // Draws the objects alone (no selection frames, no caret) at the scale into img, the
    // document origin at offset. Leaves the objects invalidated. Returns 0 or an error code.
    int ExportRender(SImage& img, Point offset, float scale = 1.0f);
    // Rows of the slices of whole rows in which ExportRender draws a target w pixels wide
    // when its objects' margins are small beside them: a target of no more rows is drawn in
    // one piece. Larger margins get taller slices, or tiles (ExportSlices).
    static int SliceRows(int w);
    // How far beyond a window, in device pixels, the objects' effects work at the scale.
    int EffectReach(float scale);
    // Rows of the strips in which an export of a target w pixels wide at the scale is best
    // drawn, from that reach.
    int StripRows(int w, float scale);

    // The canvas: its size in document pixels and its resolution. The open document changes
    // them only within an edit, through PqScene's SetCanvas, which overrides this one; any
    // other holder (a template, clipboard data, an undo snapshot, a reader's result) is free.
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t Dpi() const { return dpi; }
    virtual void SetCanvas(int w, int h, int canvasDpi);

    int32_t fixed = 0;
    int32_t units = 0;   // shown in 0 pixels, 1 inches, 2 centimetres
    Vec3 bgcolor{0, 0, 240};
    int32_t transparent = 0;

private:
    int32_t width = 800;
    int32_t height = 600;
    int32_t dpi = 72;

protected:
    // Brings every object up to date at the scale, from scratch.
    void UpdateAt(float scale);
    int LoadCurrent(Archive& ar);
    int LoadLegacy(Archive& ar, int32_t version);
};
