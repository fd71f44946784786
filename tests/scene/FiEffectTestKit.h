// What the effect drawing tests share: a square shape in device pixels, its coverage mask over
// a mask area, an object image with the square already filled, and pixel probes.
#pragma once

#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/PqOutlineTestShapes.h"
#include "imaging/SImage.h"
#include "imaging/Vec3.h"
#include "scene/SvgEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fikit {

inline int Alpha(const SImage& img, int x, int y) { return static_cast<int>(*img.Pixel(x, y) >> 24); }
inline int Red(const SImage& img, int x, int y) { return static_cast<int>(*img.Pixel(x, y) >> 16 & 255); }
inline int Green(const SImage& img, int x, int y) { return static_cast<int>(*img.Pixel(x, y) >> 8 & 255); }

// Occurrences of needle in text.
inline int Count(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) n++;
    return n;
}

// A regular polygon of n points around (cx, cy) with radius r, in device pixels: with enough
// points, more than a stroke or border may have.
inline PqOutline Polygon(double cx, double cy, double r, int n)
{
    std::vector<FT_Vector> pts;
    for (int i = 0; i < n; i++) {
        const double a = -2 * 3.14159265358979 * i / n;
        pts.push_back({FT_Pos(std::lround((cx + r * std::cos(a)) * 64)), FT_Pos(std::lround((cy + r * std::sin(a)) * 64))});
    }
    return shapes::Outline({pts});
}

// A square shape as the shape object hands it to its effects: the transformed outline, its
// bounds, the coverage mask over a mask area and an object image covering the window.
class EffectTest : public shapes::OutlineTest {
protected:
    // The square (l, t)-(r, b) in device pixels; the image covers (0, 0)-(w, h).
    void MakeShape(int l, int t, int r, int b, int w, int h)
    {
        ol = shapes::Outline({shapes::Square(l, t, r, b)});
        ol.GetBounds(bounds, 0);
        window = Rect(0, 0, w, h);
        ASSERT_TRUE(gimg.Create(w, h, 0));
    }
    // The coverage mask over rclip, as the shape renders it once every effect chose its area.
    void MakeMask()
    {
        ASSERT_NE(ai.Init(rclip.Width(), rclip.Height()), nullptr);
        ASSERT_EQ(ol.Render(ai, rclip.TopLeft()), 0);
    }
    // The fill: the square painted opaque (0xAARRGGBB) through its mask, as the first effect.
    void Fill(uint32_t argb)
    {
        PqAlpha m;
        ASSERT_NE(m.Init(gimg.w, gimg.h), nullptr);
        ASSERT_EQ(ol.Render(m, Point{0, 0}), 0);
        m.Draw(gimg, Point{0, 0}, argb, nullptr, PqAlpha::kReplace);
    }

    PqOutline ol;
    Rect bounds, window, rclip;
    PqAlpha ai;
    SImage gimg;
    shapes::VeriRecorder veri;
};

}  // namespace fikit
