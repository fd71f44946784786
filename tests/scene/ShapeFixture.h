// Real shapes for the scene tests: square and ring outlines, shapes placed on a device
// rectangle, pixel helpers, and a fixture that starts FreeType and records fatal-error reports.
#pragma once

#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "scene/PqGroup.h"
#include "scene/PqShape.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

// A square contour from (x0, y0) to (x1, y1) in the JSON path form; clockwise reverses it.
inline void AddSquare(Json::Value& d, float x0, float y0, float x1, float y1, bool reversed = false)
{
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 4; k++) {
        const int i = reversed ? (4 - k) % 4 : k;
        Json::Value cmd(Json::arrayValue);
        cmd.append(k == 0 ? 0 : 1);
        cmd.append(xs[i]);
        cmd.append(ys[i]);
        d.append(cmd);
    }
}

inline PqOutline SquareOutline(float x0 = 0, float y0 = 0, float x1 = 100, float y1 = 100)
{
    Json::Value d(Json::arrayValue);
    AddSquare(d, x0, y0, x1, y1);
    PqOutline o;
    o.LoadJson(d);
    o.FixOrientation();
    return o;
}

// An outer square of 0..100 with a square hole of 30..70.
inline PqOutline RingOutline()
{
    Json::Value d(Json::arrayValue);
    AddSquare(d, 0, 0, 100, 100);
    AddSquare(d, 30, 30, 70, 70, true);
    PqOutline o;
    o.LoadJson(d);
    o.FixOrientation();
    return o;
}

// A new shape of a solid colour (HSL) covering the device rectangle r at an identity view.
inline std::unique_ptr<PqShape> ShapeAt(const Rect& r, const Vec3& hsl = Vec3(0, 240, 120), int blend = 0)
{
    auto s = std::make_unique<PqShape>();
    s->SetOutline(SquareOutline());
    s->matrix = Mat4::Translate(float(r.left + r.right) / 2, float(r.top + r.bottom) / 2) *
                Mat4::Scale(float(r.Width()), float(r.Height()));
    s->grad.color = hsl;
    s->blend = blend;
    return s;
}

inline uint32_t At(const SImage& img, int x, int y) { return img.buf[size_t(y) * img.w + x]; }
inline uint32_t AlphaAt(const SImage& img, int x, int y) { return At(img, x, y) >> 24; }

class ShapeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;  // Retry: go on after the failed call
        });
    }
    void TearDown() override
    {
        SetVeriPresenter(nullptr);
        VeriTrace::depth = 0;
        VeriTrace::busy = 0;
    }
    // Whether a report names this failed line.
    bool Reported(const std::string& line) const
    {
        for (const std::string& r : reports)
            if (r.find("Error in line: " + line + "\r\n") != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> reports;
    const Mat4 id = Mat4::Identity();
};

// The body of an SVG document as a sequence of element words: "clip" and "/clip" for clip
// groups, "path" or "rect" (with ":grad" when filled with a gradient) and "image".
inline std::string SvgSequence(const std::string& text)
{
    size_t pos = text.find("</defs>");
    pos = pos == std::string::npos ? text.find(">\n", text.find("<svg")) : pos;
    std::string seq;
    auto add = [&](const std::string& w) { seq += (seq.empty() ? "" : " ") + w; };
    while ((pos = text.find('<', pos + 1)) != std::string::npos) {
        const size_t end = text.find('>', pos);
        const std::string tag = text.substr(pos, end - pos);
        const std::string grad = tag.find("url(#grd") != std::string::npos ? ":grad" : "";
        if (tag.rfind("<g ", 0) == 0) add("clip");
        else if (tag.rfind("</g", 0) == 0) add("/clip");
        else if (tag.rfind("<path", 0) == 0) add("path" + grad);
        else if (tag.rfind("<rect", 0) == 0) add("rect" + grad);
        else if (tag.rfind("<image", 0) == 0) add("image");
    }
    return seq;
}
