// Small outline fixtures and a traced-call recorder shared by the outline and mask tests.
#pragma once

#include "imaging/FtLib.h"
#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/Veri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shapes {

// Records the call texts of traced failures and answers Retry, so failures can be asserted.
class VeriRecorder {
public:
    VeriRecorder()
    {
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
    }
    ~VeriRecorder()
    {
        SetVeriPresenter(nullptr);
        VeriTrace::depth = 0;
        VeriTrace::busy = 0;
    }
    // True when a report names text as the failed line.
    bool Saw(const std::string& text) const
    {
        for (const std::string& r : reports)
            if (r.find("Error in line: " + text + "\r\n") != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> reports;
};

// One contour of on-curve points, coordinates in 26.6 units, kept exactly as given.
inline void AddContour(PqOutline& o, const std::vector<FT_Vector>& pts)
{
    PqOutline c;
    FT_Outline_New(FtLib::library, FT_UInt(pts.size()), 1, &c.ft);
    for (size_t i = 0; i < pts.size(); i++) {
        c.ft.points[i] = pts[i];
        c.ft.tags[i] = FT_CURVE_TAG_ON;
    }
    c.ft.contours[0] = PqOutline::ContourT(pts.size() - 1);
    EXPECT_EQ(o.Merge(c), 0);
}

// The square (l, t)-(r, b) in whole pixels, wound in TrueType orientation (the stored one).
inline std::vector<FT_Vector> Square(int l, int t, int r, int b)
{
    return {{l * 64, t * 64}, {l * 64, b * 64}, {r * 64, b * 64}, {r * 64, t * 64}};
}

// The same square wound the other way, as a hole inside a stored outline.
inline std::vector<FT_Vector> Hole(int l, int t, int r, int b)
{
    return {{l * 64, t * 64}, {r * 64, t * 64}, {r * 64, b * 64}, {l * 64, b * 64}};
}

inline PqOutline Outline(const std::vector<std::vector<FT_Vector>>& contours)
{
    PqOutline o;
    for (const auto& c : contours) AddContour(o, c);
    return o;
}

// Renders o into a fresh w x h mask whose top-left pixel lies at pos.
inline void RenderInto(PqOutline& o, PqAlpha& m, int w, int h, Point pos = {})
{
    m.Init(w, h);
    o.Render(m, pos);
}

class OutlineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FtLib::InitLibrary(), 0); }
};

} // namespace shapes
