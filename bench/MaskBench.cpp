// Speed of the coverage mask's per-redraw work on a full-HD frame: drawing in each mode (with
// and without a tone table), the emboss shading, the two-pass blur, and rendering an outline.
#include "imaging/FtLib.h"
#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/SImage.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kW = 1920, kH = 1080;

// A mask with every coverage value, so no mode can skip pixels wholesale.
void Ramp(PqAlpha& m)
{
    m.Init(kW, kH);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) m.Row(y)[x] = uint8_t((x + 3 * y) & 255);
}

void BM_Draw(benchmark::State& st)
{
    PqAlpha m;
    Ramp(m);
    SImage img;
    img.Create(kW, kH, 0x80402010);
    uint8_t lut[256];
    for (int i = 0; i < 256; i++) lut[i] = uint8_t(255 - i);
    const int mode = int(st.range(0));
    const uint8_t* table = st.range(1) ? lut : nullptr;
    for (auto _ : st) {
        m.Draw(img, {0, 0}, 0xFF3366CC, table, mode);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_Draw)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Emboss(benchmark::State& st)
{
    PqAlpha m;
    Ramp(m);
    SImage img;
    img.Create(kW, kH, 0xFF804020);
    int profile[256];
    for (int i = 0; i < 256; i++) profile[i] = i;
    for (auto _ : st) {
        m.Emboss(img, {0, 0}, profile, 3, 0.8f);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_Emboss)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& st)
{
    PqAlpha m, out;
    Ramp(m);
    const float r = float(st.range(0));
    for (auto _ : st) {
        m.Blur(r, out);
        benchmark::DoNotOptimize(out.buf);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * kW * kH);
}
BENCHMARK(BM_Blur)->Arg(2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RenderOutline(benchmark::State& st)
{
    FtLib::InitLibrary();
    // A many-sided polygon filling most of the frame.
    PqOutline o;
    FT_Outline_New(FtLib::library, 360, 1, &o.ft);
    for (int i = 0; i < 360; i++) {
        const double a = 6.283185307179586 * i / 360, r = (i % 2 ? 400.0 : 520.0) * 64;
        o.ft.points[i] = FT_Vector{FT_Pos(960 * 64 + r * std::cos(-a)), FT_Pos(540 * 64 + r * std::sin(-a))};
        o.ft.tags[i] = FT_CURVE_TAG_ON;
    }
    o.ft.contours[0] = 359;
    PqAlpha m;
    for (auto _ : st) {
        m.Init(kW, kH);
        o.Render(m, {0, 0});
        benchmark::DoNotOptimize(m.buf);
    }
}
BENCHMARK(BM_RenderOutline)->Unit(benchmark::kMillisecond);

} // namespace

