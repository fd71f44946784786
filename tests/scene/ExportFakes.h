// A document made of a fixed pattern of document pixels, and scripted export windows, for the
// raster export tests.
#pragma once

#include "imaging/SImage.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "scene/ExportSource.h"
#include "scene/ExportUi.h"

#include <string>
#include <vector>

// Premultiplied pixel of document pixel (x, y): 16-pixel squares cycling through transparent,
// half-transparent (straight 128, 64, 0 at alpha 128) and two opaque colour ramps; a flat
// document paints flat everywhere instead.
inline uint32_t PatternPixel(int x, int y)
{
    switch (((x >> 4) + (y >> 4)) & 3) {
    case 0: return 0;
    case 1: return 0x80402000u;
    case 2: return 0xFF000000u | ((x & 255u) << 16) | ((y & 255u) << 8) | ((x + y) & 255u);
    default: return 0xFF000000u | (((x * 3) & 255u) << 16) | 0x8000u | ((y * 5) & 255u);
    }
}

class PatternSource : public ExportSource {
public:
    Rect rect{-30, 20, 170, 120};  // at scale 1
    int transparent = 0;
    uint32_t bgRgb = 0x336699;
    int dpi = 72;
    int flat = 0;
    uint32_t flatPixel = 0x80402000u;
    int renderResult = 0;
    int stripRows = 0;              // rows of the export's strips; 0: the default
    int reach = 0;                  // how far its effects would work beyond a strip
    std::vector<Point> offsets;     // of every ExportRender call
    std::vector<int> bandHeights;

    Rect GetExportRect(float scale) override
    {
        return {static_cast<int>(rect.left * scale), static_cast<int>(rect.top * scale),
                static_cast<int>(rect.right * scale), static_cast<int>(rect.bottom * scale)};
    }
    int ExportRender(SImage& img, Point offset, float) override
    {
        offsets.push_back(offset);
        bandHeights.push_back(img.h);
        for (int y = 0; y < img.h; y++) {
            uint32_t* row = img.buf + static_cast<size_t>(y) * img.w;
            for (int x = 0; x < img.w; x++) row[x] = flat ? flatPixel : PatternPixel(x - offset.x, y - offset.y);
        }
        return renderResult;
    }
    int StripRows(int w, float scale) override { return stripRows > 0 ? stripRows : ExportSource::StripRows(w, scale); }
    int Reach(float) override { return reach; }
    void InvalidateView() override {}
    int Transparent() const override { return transparent; }
    uint32_t Background() const override { return bgRgb; }
    int Dpi() const override { return dpi; }
};

class ScriptedUi : public ExportUi {
public:
    int jpegAnswer = 1;
    int quality = 90, baseline = 1;
    int stopAtStep = -1;           // SetProgress answers "stop" on this call (0-based)
    int asked = 0, opened = 0, closed = 0, waits = 0;
    std::vector<int> steps;
    std::vector<std::string> texts;  // what each progress dialog said

    ScriptedUi() { SetExportUi(this); }
    ~ScriptedUi() override { SetExportUi(nullptr); }

    int AskJpegParams(Wnd*) override
    {
        asked++;
        if (!jpegAnswer) return 0;
        Settings::WriteInt("Jpeg", "def_qual", quality);
        Settings::WriteInt("Jpeg", "def_basel", baseline);
        return 1;
    }
    void BeginWait(Wnd*) override { waits++; }
    void EndWait() override { waits--; }
    int OpenProgress(Wnd*, const std::string& text) override
    {
        texts.push_back(text);
        return ++opened;
    }
    int SetProgress(int percent) override
    {
        steps.push_back(percent);
        return static_cast<int>(steps.size()) - 1 != stopAtStep;
    }
    void CloseProgress() override { closed++; }
};

// The rows an encoder must receive: the whole export rectangle rendered in one piece at scale
// 1 and converted for the type, channels bytes a pixel.
inline std::vector<uint8_t> OnePieceRows(ExportSource& src, int imt, int channels)
{
    const Rect r = src.GetExportRect(1.0f);
    SImage img;
    std::vector<uint8_t> out;
    if (!img.Create(r.Width(), r.Height()) || src.ExportRender(img, Point(-r.left, -r.top), 1.0f) != 0) return out;
    for (int y = 0; y < img.h; y++) {
        const uint8_t* row = img.ExportRow(y, src.Background(), imt);
        out.insert(out.end(), row, row + static_cast<size_t>(img.w) * channels);
    }
    return out;
}

// Records every message box.
struct MessageRecorder {
    std::vector<std::string> texts;
    std::vector<int> icons;
    MessageRecorder()
    {
        SetMessageBoxPresenter([this](const MessageRequest& r) {
            texts.push_back(r.text);
            icons.push_back(r.icon);
            return IdOk;
        });
    }
    ~MessageRecorder() { SetMessagePresenter(nullptr); }
};
