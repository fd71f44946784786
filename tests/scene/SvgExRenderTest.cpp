// The written document checked by outside tools: well-formed XML (xmllint) that an SVG
// renderer accepts (rsvg-convert), and that draws what the PNG export draws. Skipped when the
// tools are not installed.
#include "ReferenceLogo.h"
#include "imaging/FtLib.h"
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "platform/FileSystem.h"
#include "scene/ExportDecode.h"
#include "scene/ExportFakes.h"
#include "scene/PqScene.h"
#include "scene/RasterExport.h"
#include "scene/SceneExportSource.h"
#include "scene/ShapeFixture.h"
#include "scene/SvgEx.h"
#include "scene/TemplateFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs the commands, a few at a time; the number that failed.
int RunTools(const std::vector<std::vector<std::string>>& commands)
{
    constexpr size_t kAtOnce = 4;
    int failed = 0;
    std::vector<pid_t> running;
    for (const auto& c : commands) {
        if (running.size() == kAtOnce) {
            failed += WaitTool(running.front()) != 0;
            running.erase(running.begin());
        }
        running.push_back(StartTool(c));
    }
    for (pid_t pid : running) failed += WaitTool(pid) != 0;
    return failed;
}

bool Have(const char* tool) { return RunTool({tool, "--version"}) == 0; }

SvgEx Sample()
{
    SvgEx svg(64, 48);
    svg.rect(0, 0, 64, 48, Vec3(1, 1, 1), 1);
    svg.bpath();
    svg.moveto(4, 4);
    svg.lineto(60, 4);
    svg.conicto(62, 24, 60, 44);
    svg.cubicto(40, 46, 20, 40, 4, 44);
    svg.moveto(20, 20);
    svg.lineto(30, 20);
    svg.lineto(30, 30);
    svg.epath();
    svg.bclip();
    svg.lingrad(0, 0, 64, 0);
    svg.stop(0, Vec3(1, 0, 0), 1);
    svg.stop(1, Vec3(0, 0, 1), 0.5f);
    const Rect all(0, 0, 64, 48);
    svg.gfill(&all);
    svg.eclip();
    svg.radgrad(32, 24, 10);
    svg.stop(0, Vec3(0, 1, 0), 1);
    svg.stop(1, Vec3(0, 1, 0), 0);
    const Rect mid(22, 14, 42, 34);
    svg.gfill(&mid);
    SImage green;
    green.Create(8, 8, 0xFF00FE00);
    svg.image(green, 0, 40);
    return svg;
}

}  // namespace

TEST(SvgExRender, DocumentIsWellFormedAndRenders)
{
    TempDir dir;
    const std::string svgPath = dir.file("sample.svg"), pngPath = dir.file("sample.png");
    ASSERT_TRUE(Sample().save(svgPath));
    bool any = false;
    if (Have("xmllint")) {
        any = true;
        EXPECT_EQ(RunTool({"xmllint", "--noout", svgPath}), 0);
    }
    if (Have("rsvg-convert")) {
        any = true;
        ASSERT_EQ(RunTool({"rsvg-convert", "-o", pngPath, svgPath}), 0);
        SImage out;
        ASSERT_EQ(PictureFile::ReadPng(out, pngPath.c_str(), nullptr, 0), 1);
        ASSERT_EQ(out.w, 64);
        ASSERT_EQ(out.h, 48);
        auto ch = [&](int x, int y, int shift) { return static_cast<int>((*out.Pixel(x, y) >> shift) & 255); };
        EXPECT_GE(ch(1, 1, 16), 250) << "white background outside the clip";
        EXPECT_GE(ch(1, 1, 0), 250);
        EXPECT_GT(ch(8, 10, 16), ch(8, 10, 0)) << "the gradient starts red";
        EXPECT_GT(ch(56, 10, 0), ch(56, 10, 16)) << "and ends blue";
        EXPECT_GT(ch(32, 24, 8), ch(32, 24, 16)) << "the radial gradient is green at its centre";
        EXPECT_GE(ch(1, 46, 8), 250) << "the embedded picture";
        EXPECT_LE(ch(1, 46, 16), 5);
    }
    if (!any) GTEST_SKIP() << "neither xmllint nor rsvg-convert is installed";
}

namespace {

// Both exports of the document at scale 1 over its background: the PNG file, and the SVG file
// as librsvg draws it.
struct BothExports {
    DecodedImage png, svg;
};

// Writes name.png and name.svg; the command that draws the SVG into name.svg.png.
std::vector<std::string> ExportFiles(PqScene& doc, const TempDir& dir, const std::string& name)
{
    ScriptedUi ui;
    SceneExportSource src(doc);
    RasterExport job(dir.file(name + ".png"));
    EXPECT_TRUE(job.Export(src, nullptr, 1.0f)) << name;
    EXPECT_TRUE(doc.ExportVector(dir.file(name + ".svg"))) << name;
    return {"rsvg-convert", "-b", "white", "-o", dir.file(name + ".svg.png"), dir.file(name + ".svg")};
}

BothExports Decoded(const TempDir& dir, const std::string& name)
{
    return {DecodePngFile(dir.file(name + ".png")), DecodePngFile(dir.file(name + ".svg.png"))};
}

BothExports ExportBoth(PqScene& doc, const TempDir& dir)
{
    EXPECT_EQ(RunTool(ExportFiles(doc, dir, "logo")), 0);
    return Decoded(dir, "logo");
}

// Red, green and blue of a pixel.
std::vector<int> Rgb(const DecodedImage& d, int x, int y)
{
    const uint8_t* p = d.At(x, y);
    return {p[0], p[1], p[2]};
}

// Mean absolute difference per colour channel (0..255) of the two exports; -1 when either
// is missing or they differ in size.
double MeanDifference(const BothExports& e)
{
    const DecodedImage &a = e.png, &b = e.svg;
    if (!a.ok || !b.ok || a.w != b.w || a.h != b.h || a.w == 0 || a.h == 0) return -1;
    double sum = 0;
    for (int y = 0; y < a.h; y++)
        for (int x = 0; x < a.w; x++)
            for (int c = 0; c < 3; c++) sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
    return sum / (3.0 * a.w * a.h);
}

std::string ProgramDir()
{
    const char* dir = std::getenv("QUILLANE_PROGRAM_DIR");
    return dir ? dir : ".";
}

using SvgAgainstPng = ShapeTest;

// Switches off the emboss of every shape and text in the group and its groups, collecting
// those that had it on.
void EmbossOff(PqGroup& g, std::vector<PqShape*>& embossed)
{
    for (PqObj* o : g.objs) {
        if (auto* sub = dynamic_cast<PqGroup*>(o)) {
            EmbossOff(*sub, embossed);
        } else if (auto* s = dynamic_cast<PqShape*>(o); s && s->emboss.enable) {
            s->emboss.enable = 0;
            embossed.push_back(s);
        }
    }
}

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The outline paths of an embossed logo, written as it is and with every emboss switched off:
// -1, -1 when the logo has none.
std::pair<int, int> OutlinePathsWithAndWithoutEmboss(PqScene& doc, const TempDir& dir, const std::string& name)
{
    std::vector<PqShape*> embossed;
    EmbossOff(doc, embossed);
    if (embossed.empty()) return {-1, -1};
    const std::string plain = dir.file(name + ".plain.svg");
    EXPECT_TRUE(doc.ExportVector(plain)) << name;
    for (PqShape* s : embossed) s->emboss.enable = 1;
    return {CountOf(ReadTestFile(dir.file(name + ".svg")), "<path "), CountOf(ReadTestFile(plain), "<path ")};
}

} // namespace

TEST_F(SvgAgainstPng, ReferenceLogoAndEveryTemplateDrawAsTheirPngExport)
{
    // Where SVG has no form (an addition to what lies below, a blurred shape with more than a
    // fill) the raster's picture is embedded; everything else differs only in the coverage of
    // edge pixels. A lost effect or a wrong colour costs several units on a logo.
    if (!Have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
    std::string istr;
    ASSERT_TRUE(FtLib::ReadLib(0, ProgramDir() + "/data/stdfs.dat", istr));
    TempDir dir;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> drawings;
    int embossedLogos = 0;
    auto exportBoth = [&](PqScene& doc) {
        const std::string name = std::to_string(drawings.size());
        drawings.push_back(ExportFiles(doc, dir, name));
        // Switching the emboss on must not lose the letters' outlines for editing.
        const auto [embossed, plain] = OutlinePathsWithAndWithoutEmboss(doc, dir, name);
        if (embossed < 0) return;
        embossedLogos++;
        EXPECT_GE(embossed, plain) << names.back() << ": outline paths with the emboss against without";
    };
    {
        PqScene doc;
        reference::BuildReference(doc);
        names.push_back("reference logo");
        exportBoth(doc);
    }
    const std::string folder = ProgramDir() + "/tmpf";
    for (const std::string& file : ListFiles(folder)) {
        TemplateFile t;
        ASSERT_TRUE(t.Load(folder + "/" + file)) << file;
        for (int i = 0; i < t.Count(); i++) {
            PqScene doc;
            t.scenes[i]->CopyScene(&doc);
            doc.transparent = 0;
            names.push_back(file + " #" + std::to_string(i));
            exportBoth(doc);
        }
    }
    EXPECT_EQ(RunTools(drawings), 0);
    std::vector<std::pair<std::string, double>> results;
    for (size_t i = 0; i < names.size(); i++) results.push_back({names[i], MeanDifference(Decoded(dir, std::to_string(i)))});
    ASSERT_GT(results.size(), 100u);
    EXPECT_GT(embossedLogos, 0) << "the templates include embossed logos";
    double sum = 0, worst = 0;
    for (const auto& [what, diff] : results) {
        EXPECT_GE(diff, 0) << what << " was not exported";
        EXPECT_LT(diff, 1.0) << what;
        sum += diff;
        worst = std::max(worst, diff);
    }
    EXPECT_LT(sum / double(results.size()), 0.5) << "on average over the logos";
    std::printf("SVG against PNG over %zu logos: mean %.3f, worst %.3f, reference logo %.3f\n", results.size(),
                sum / double(results.size()), worst, results[0].second);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SvgAgainstPng, InsideStrokeOfATranslucentShapeKeepsTheFillsCoverage)
{
    // A red square at half opacity with a black inside stroke, over blue: the band is red
    // darkened halfway to black at the fill's half coverage, (128,0,0) at 127/255 over
    // (0,0,255), which gives (64,0,128); the middle is red at 127/255 over blue, (127,0,128).
    // Painted as an opaque band over the translucent fill, the band came out (64,0,64).
    if (!Have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
    PqScene doc;
    doc.fixed = 1;
    doc.SetCanvas(140, 140, doc.Dpi());
    doc.bgcolor = Vec3(160, 240, 120);
    PqShape* s = doc.objs.push_back(ShapeAt(Rect(-50, -50, 50, 50), Vec3(0, 240, 120)));
    s->opacity = 0.5f;
    s->stroke.enable = 1;
    s->stroke.style = FiStroke::kInside;
    s->stroke.size = 40;  // 12.5 pixels at this scale, the inner half 6
    TempDir dir;
    const BothExports e = ExportBoth(doc, dir);
    ASSERT_TRUE(e.png.ok && e.svg.ok);
    ASSERT_EQ(e.png.w, 140);
    ASSERT_EQ(e.svg.w, 140);
    const struct {
        const char* what;
        int x, y;
        std::vector<int> rgb;
    } probes[] = {{"band", 23, 70, {64, 0, 128}}, {"middle", 70, 70, {127, 0, 128}}, {"outside", 5, 5, {0, 0, 255}}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        for (const DecodedImage* d : {&e.png, &e.svg}) {
            const std::vector<int> got = Rgb(*d, p.x, p.y);
            for (int c = 0; c < 3; c++) EXPECT_NEAR(got[c], p.rgb[c], 2) << (d == &e.png ? "PNG" : "SVG") << " channel " << c;
        }
    }
    EXPECT_TRUE(reports.empty());
}

namespace {

// The outline of a placed shape as the writer spells it: what a path or clip path of it holds.
std::string OutlineText(const PqShape& s)
{
    const std::unique_ptr<PqOutline> ol = s.GetOutline();
    if (!ol) return "";
    SvgEx probe(1, 1);
    EXPECT_EQ(ol->Export(&probe), 0);
    return "d=\"" + probe.pathText() + "\"";
}

} // namespace

TEST_F(SvgAgainstPng, EffectsKeepTheOutlineAndDrawAsThePngExport)
{
    // One ring on a coloured ground with the effects that used to turn a shape into a picture,
    // and those whose drawing order decides the emboss: the written document must hold the
    // ring's outline (as a path or a clip path) and draw what the PNG export draws.
    if (!Have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
    const struct Case {
        const char* what;
        void (*set)(PqShape&);
    } cases[] = {
        {"emboss", [](PqShape& s) { s.emboss.enable = 1; s.emboss.size = 4; s.emboss.soften = 3; }},
        {"emboss and inner glow", [](PqShape& s) { s.emboss.enable = 1; s.emboss.size = 3; s.inglow.enable = 1; s.inglow.size = 4; }},
        {"emboss and centre stroke", [](PqShape& s) {
             s.emboss.enable = 1; s.emboss.size = 3; s.emboss.contour = 0;
             s.stroke.enable = 1; s.stroke.style = FiStroke::kCenter; s.stroke.size = 30; s.stroke.color = Vec3(80, 240, 60); }},
        {"emboss and outside stroke", [](PqShape& s) {
             s.emboss.enable = 1; s.emboss.size = 3;
             s.stroke.enable = 1; s.stroke.style = FiStroke::kOutside; s.stroke.size = 30; }},
        {"emboss at part opacity", [](PqShape& s) { s.emboss.enable = 1; s.emboss.size = 4; s.opacity = 0.6f; }},
        {"inner shadow", [](PqShape& s) { s.inshad.enable = 1; s.inshad.distance = 6; s.inshad.opacity = 1; }},
        {"shape blur", [](PqShape& s) { s.blur = 4; }},
        {"shape blur with a stroke", [](PqShape& s) { s.blur = 3; s.stroke.enable = 1; s.stroke.size = 20; }},
        {"addition", [](PqShape& s) { s.blend = PQB_ADD; s.outshad.enable = 1; }},
        {"opacity below 1 with gloss", [](PqShape& s) { s.opacity = 0.5f; s.glitter.enable = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PqScene doc;
        doc.fixed = 1;
        doc.SetCanvas(200, 200, doc.Dpi());
        doc.bgcolor = Vec3(150, 160, 90);  // a light blue, so that an addition shows
        PqShape* s = doc.objs.push_back(ShapeAt(Rect(-61, -53, 57, 63), Vec3(20, 200, 110)));
        s->SetOutline(RingOutline());
        c.set(*s);
        TempDir dir;
        const BothExports e = ExportBoth(doc, dir);
        const std::string svg = ReadTestFile(dir.file("logo.svg"));
        const std::string outline = OutlineText(*s);
        ASSERT_GT(outline.size(), 10u);
        EXPECT_NE(svg.find(outline), std::string::npos) << "the ring's outline is written";
        const double diff = MeanDifference(e);
        EXPECT_GE(diff, 0) << "both exports were drawn";
        EXPECT_LT(diff, 1.0);
        std::printf("%-28s SVG against PNG: mean %.3f, %zu bytes\n", c.what, diff, svg.size());
    }
    EXPECT_TRUE(reports.empty());
}
