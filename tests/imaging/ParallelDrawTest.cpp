// The drawing steps that split their rows over the pixel threads give the same image on one
// thread and on several: outlines drawn into masks, mask drawing in every mode, the emboss
// and the gradient fills.
#include "imaging/FtLib.h"
#include "imaging/GradFill.h"
#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/SImage.h"
#include "platform/ThreadPool.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The rows number 433, which neither 3 nor 8 threads divide evenly.
constexpr int kW = 701, kH = 433;

void Pattern(SImage& img)
{
    ASSERT_TRUE(img.Create(kW, kH, 0, 0));
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            // Worked at x = 3, y = 1: a = 24 and c = 24·3/5 = 14, giving bytes 24, 14, 10, 7.
            // Every colour byte stays at or below alpha, so none spills into its neighbour.
            const uint32_t a = uint32_t(x * 7 + y * 3) % 256, c = a * uint32_t(x % 5) / 5;
            img.buf[size_t(y) * kW + x] = a << 24 | c << 16 | (a - c) << 8 | c / 2;
        }
}

// A mask smaller than the image and placed partly outside it, with every coverage value.
void MaskPattern(PqAlpha& m)
{
    // The mask is 661×463. At the tests' offsets it extends past the top or bottom of the 701×433
    // image.
    ASSERT_NE(m.Init(kW - 40, kH + 30), nullptr);
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) m.Row(y)[x] = uint8_t((x * x + y * 5) % 300 > 255 ? 0 : (x * x + y * 5) % 300);
}

std::vector<uint32_t> Drawn(int threads, const std::function<void(SImage&)>& draw)
{
    const int old = ThreadPool::Get().Threads();
    ThreadPool::Get().SetThreads(threads);
    SImage img;
    Pattern(img);
    draw(img);
    ThreadPool::Get().SetThreads(old);
    // The pixels are copied out before img is destroyed.
    return std::vector<uint32_t>(img.buf, img.buf + size_t(kW) * kH);
}

void ExpectSameOnThreads(const std::string& what, const std::function<void(SImage&)>& draw)
{
    const std::vector<uint32_t> one = Drawn(1, draw);
    // Comparing against the untouched pattern guards against a step that draws nothing passing
    // trivially.
    EXPECT_NE(one, Drawn(1, [](SImage&) {})) << what << " draws nothing";
    for (int threads : {3, 8}) EXPECT_TRUE(one == Drawn(threads, draw)) << what << " on " << threads;
}

TEST(ParallelDraw, MaskModesAndEmboss)
{
    PqAlpha m;
    MaskPattern(m);
    uint8_t lut[256];
    // The tone table runs downward, from 255 to 128.
    for (int i = 0; i < 256; i++) lut[i] = uint8_t(255 - i / 2);
    const Point pos(25, -12);
    // Every mode value from kReplace to kInside is tried, each with and without the tone table.
    for (int mode = PqAlpha::kReplace; mode <= PqAlpha::kInside; mode++) {
        ExpectSameOnThreads("mode " + std::to_string(mode), [&](SImage& img) { m.Draw(img, pos, 0xC0208040u, nullptr, mode); });
        ExpectSameOnThreads("tone mode " + std::to_string(mode), [&](SImage& img) { m.Draw(img, pos, 0xFF802010u, lut, mode); });
    }
    int profile[256];
    for (int i = 0; i < 256; i++) profile[i] = i * 3 / 2;
    ExpectSameOnThreads("emboss", [&](SImage& img) { m.Emboss(img, pos, profile, 4.0f, 0.7f); });
}

TEST(ParallelDraw, GradientFills)
{
    GradData gd;
    gd.Clear();
    gd.AddStop(0, 1, Vec3(0, 240, 120));
    gd.AddStop(0.6f, 0.5f, Vec3(80, 200, 100));
    gd.AddStop(1, 1, Vec3(160, 240, 120));
    PqAlpha m;
    MaskPattern(m);
    const Point pos(-8, 20);
    const Vec3 a(100, 50, 0), b(520, 390, 0);
    for (int mode = kGradReplace; mode <= kGradInside; mode++)
        for (int radial : {0, 1})
            ExpectSameOnThreads("mask fill " + std::to_string(mode) + (radial ? " radial" : ""),
                                [&](SImage& img) { FillGradientMask(img, m, pos, gd, a, b, 0.8f, mode, radial); });

    gd.rct = Rect(10, 5, kW - 3, kH);
    gd.p1 = Point(30, 40);
    gd.p2 = Point(600, 300);
    ExpectSameOnThreads("interface fill", [&](SImage& img) { FillGradient(img, gd); });
    // One gloss byte for each pixel of gd.rct.
    std::vector<uint8_t> gloss(size_t(gd.rct.Width()) * gd.rct.Height());
    for (size_t i = 0; i < gloss.size(); i++) gloss[i] = uint8_t(i * 13 % 256);
    ExpectSameOnThreads("gloss", [&](SImage& img) { GlossGradient(img, gloss.data(), gd); });
}

// Outlines are drawn into masks in strips of rows, one per thread: curves, a hole and edges
// that cross the strips' seams at every slope give the bytes of one pass, also placed partly
// outside the mask.
TEST(ParallelDraw, OutlineMasks)
{
    FtLib::InitLibrary();
    Json::Value d(Json::arrayValue);
    const auto cmd = [&](int code, std::initializer_list<double> xy) {
        Json::Value c(Json::arrayValue);
        c.append(code);
        for (double v : xy) c.append(v);
        d.append(c);
    };
    const double pi = 3.14159265358979;
    // Fourteen points alternate between radius 330 and 90, making a seven-pointed star flattened
    // to 0.8 in y. Its lower tips reach about y = 507, past the mask's 433 rows.
    for (int i = 0; i < 14; i++) {
        const double a = i * pi / 7, r = i % 2 ? 90 : 330;
        cmd(i == 0 ? 0 : 1, {360 + std::cos(a) * r, 250 + std::sin(a) * r * 0.8});
    }
    // A second contour starts inside the star, using commands that take two and three points.
    cmd(0, {300, 200});
    cmd(2, {420, 150, 430, 260});
    cmd(3, {400, 320, 330, 330, 300, 200});
    PqOutline ol;
    ASSERT_EQ(ol.LoadJson(d), 1);
    for (const Point pos : {Point(0, 0), Point(-30, 45)}) {
        std::vector<uint8_t> one;
        for (int threads : {1, 3, 8}) {
            const int old = ThreadPool::Get().Threads();
            ThreadPool::Get().SetThreads(threads);
            // A fresh mask for each thread count, so no strip can inherit bytes from an earlier
            // pass.
            PqAlpha m;
            ASSERT_NE(m.Init(kW, kH), nullptr);
            EXPECT_EQ(ol.Render(m, pos), 0);
            ThreadPool::Get().SetThreads(old);
            std::vector<uint8_t> got(m.buf, m.buf + size_t(kW) * kH);
            if (threads == 1) {
                one = got;
                // Edge pixels must show partial coverage, so the comparison also covers the
                // anti-aliased seams between strips.
                EXPECT_GT(std::count(one.begin(), one.end(), 255), 10000) << "draws the star";
                EXPECT_GT(std::count_if(one.begin(), one.end(), [](uint8_t v) { return v > 0 && v < 255; }), 1000);
            } else {
                EXPECT_TRUE(got == one) << threads << " threads at " << pos.x << "," << pos.y;
            }
        }
    }
}

} // namespace
