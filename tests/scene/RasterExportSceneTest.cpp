// The raster export of real documents: shapes whose antialiased and blurred edges cross the
// seam between two bands.
#include "scene/RasterExport.h"

#include "imaging/PqAlpha.h"
#include "imaging/SImageMemory.h"
#include "platform/FileSystem.h"
#include "scene/ExportDecode.h"
#include "scene/ExportFakes.h"
#include "scene/ExportSlices.h"
#include "scene/PqScene.h"
#include "scene/SceneExportSource.h"
#include "scene/ShapeFixture.h"
#include "scene/StBase.h"
#include "support/TempDir.h"
#include "DrawnView.h"

#include <algorithm>
#include <vector>

namespace {

// A 2500 by 2000 canvas centred on the origin: the two bands meet on the document's row 0,
// which a blurred, embossed ring, a skewed square, a thin bar and a glowing, reflected ring
// all cross.
void BuildSeamDocument(PqSceneHolder& doc)
{
    doc.fixed = 1;
    doc.SetCanvas(2500, 2000, 150);
    doc.bgcolor = Vec3(40, 200, 160);
    PqShape* disc = doc.objs.push_back(ShapeAt(Rect(-400, -300, 200, 300), Vec3(0, 240, 120)));
    disc->SetOutline(RingOutline());
    disc->blur = 6;
    // Its emboss and inner shadow read the blurred mask beyond a slice's window.
    disc->emboss.enable = 1;
    disc->inshad.enable = 1;
    PqShape* square = doc.objs.push_back(ShapeAt(Rect(300, -200, 700, 200), Vec3(150, 200, 100)));
    square->matrix = square->matrix * Mat4::Skew(0.4f, 0.0f);
    square->opacity = 0.6f;
    doc.objs.push_back(ShapeAt(Rect(-1250, -1, 1250, 1), Vec3(80, 240, 60)));  // two rows on the seam
    // A glowing ring with a full-height reflection below it, which the slices of an export
    // cross too: the slice below the ring shows only the reflection.
    PqShape* mirrored = doc.objs.push_back(ShapeAt(Rect(800, -60, 1000, 140), Vec3(20, 240, 100)));
    mirrored->SetOutline(RingOutline());
    mirrored->outglow.enable = 1;
    mirrored->reflect.enable = 1;
    mirrored->reflect.size = 1.0f;
    mirrored->reflect.opacity = 0.8f;
}

// A 1500 by 700 canvas whose objects' shadows, glows, emboss and blur reach as far as their
// caps allow at scale 4, crossing the document's column 0 and row 337, where the tiles of an
// export at that scale meet; a reflection crosses that row too, and a reflected group holds
// two of them.
void BuildWideMarginDocument(PqSceneHolder& doc)
{
    doc.fixed = 1;
    doc.SetCanvas(1500, 700, doc.Dpi());
    doc.transparent = 1;
    PqShape* ring = doc.objs.push_back(ShapeAt(Rect(-100, -150, 100, 50), Vec3(0, 240, 120)));
    ring->SetOutline(RingOutline());
    ring->outshad.enable = 1;
    ring->outshad.size = 25;
    ring->outshad.distance = 30;
    ring->outglow.enable = 1;
    ring->outglow.size = 25;
    ring->outglow.spread = 30;
    PqShape* embossed = doc.objs.push_back(ShapeAt(Rect(-60, 300, 60, 380), Vec3(150, 200, 100)));
    embossed->blur = 3;
    embossed->emboss.enable = 1;
    embossed->emboss.size = 20;
    PqShape* mirrored = doc.objs.push_back(ShapeAt(Rect(-300, 100, -150, 250), Vec3(20, 240, 100)));
    mirrored->SetOutline(RingOutline());
    mirrored->outglow.enable = 1;
    mirrored->outglow.size = 20;
    mirrored->reflect.enable = 1;
    mirrored->reflect.size = 1.0f;
    mirrored->reflect.opacity = 0.8f;
    auto group = std::make_unique<PqGroup>();
    PqShape* inner = group->objs.push_back(ShapeAt(Rect(-40, 150, 300, 300), Vec3(80, 240, 60)));
    inner->inshad.enable = 1;
    inner->inshad.size = 25;
    inner->inshad.distance = 30;
    inner->inglow.enable = 1;
    inner->inglow.size = 25;
    PqShape* shadowed = group->objs.push_back(ShapeAt(Rect(250, 200, 350, 330), Vec3(200, 240, 120)));
    shadowed->outshad.enable = 1;
    shadowed->outshad.size = 30;
    shadowed->outshad.opacity = 0.8f;
    group->reflect.enable = 1;
    doc.objs.push_back(std::move(group));
}

// The document's export rows at scale from one drawing of the whole target, no piece, strip
// or band cutting it.
std::vector<uint8_t> OneDrawingRows(PqSceneHolder& doc, float scale, int imt, int channels)
{
    const Rect r = doc.GetExportRect(scale);
    SImage whole;
    std::vector<uint8_t> out;
    if (!whole.Create(r.Width(), r.Height())) return out;
    doc.Invalidate();
    const Mat4 m = Mat4::Scale(scale);
    doc.PqGroup::Update(m, m, m);
    if (doc.PqGroup::Render(whole, Point(-r.left, -r.top)) != 0) return out;
    doc.Invalidate();
    for (int y = 0; y < whole.h; y++) {
        const uint8_t* row = whole.ExportRow(y, RgbFromHsl(doc.bgcolor), imt);
        out.insert(out.end(), row, row + size_t(whole.w) * channels);
    }
    return out;
}

// A document whose export records the heights of the strips it is drawn in, and where.
class StripRecorder : public SceneExportSource {
public:
    using SceneExportSource::SceneExportSource;
    std::vector<int> heights;
    std::vector<const void*> pixels;
    int ExportRender(SImage& img, Point offset, float scale) override
    {
        heights.push_back(img.h);
        pixels.push_back(img.buf);
        return SceneExportSource::ExportRender(img, offset, scale);
    }
};

// Fills the image memory, inside a scope that keeps them, with freed images and masks of every
// size from 1 to 32 MB, full of a colour and a coverage that no document here draws; dirty
// gets the images' addresses.
void PaintOverKeptBuffers(std::vector<const void*>& dirty)
{
    std::vector<SImage> images;
    std::vector<PqAlpha> masks(6);
    for (int mb = 1; mb <= 32; mb = mb * 3 / 2 + (mb < 2)) {
        images.emplace_back();
        ASSERT_TRUE(images.back().Create(1024, mb * 256, 0xC0A01080u));
        dirty.push_back(images.back().buf);
    }
    for (size_t i = 0; i < masks.size(); i++) {
        ASSERT_NE(masks[i].Init(1024, 1024 << i), nullptr);
        std::fill(masks[i].buf, masks[i].buf + size_t(masks[i].w) * masks[i].h, uint8_t(0x9D));
    }
}

}  // namespace

using RasterExportScene = ShapeTest;

TEST_F(RasterExportScene, BandsOfARealDocumentMeetWithoutSeams)
{
    for (int transparent : {1, 0}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        TempDir dir;
        ScriptedUi ui;
        PqSceneHolder doc;
        BuildSeamDocument(doc);
        doc.transparent = transparent;
        SceneExportSource src(doc);
        const int channels = transparent ? 4 : 3;
        const uint32_t bg = RgbFromHsl(doc.bgcolor);
        EXPECT_EQ(src.Background(), bg);
        const std::vector<uint8_t> want = OnePieceRows(src, transparent ? IMT_PNG_ALPHA : IMT_PNG, channels);

        RasterExport job(dir.file("logo.png"));
        ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
        EXPECT_EQ(ui.steps, (std::vector<int>{50, 100}));  // really two bands
        const DecodedImage got = DecodePngFile(job.path);
        ASSERT_TRUE(got.ok);
        ASSERT_EQ(got.w, 2500);
        ASSERT_EQ(got.h, 2000);
        EXPECT_EQ(got.ppmX, 5906u);
        EXPECT_EQ(FirstDifference(got.px, want, got.w, channels), "");
        // Something was drawn on both sides of the seam, and the corners show the background.
        EXPECT_NE(PixelText(got, 1250, 999), PixelText(got, 0, 0));
        EXPECT_NE(PixelText(got, 1250, 1000), PixelText(got, 0, 0));
        const std::string corner = transparent ? "0,0,0,0"
                                               : std::to_string(bg >> 16) + "," + std::to_string((bg >> 8) & 255) +
                                                     "," + std::to_string(bg & 255);
        EXPECT_EQ(PixelText(got, 0, 0), corner);
        EXPECT_TRUE(reports.empty());
    }
}

TEST_F(RasterExportScene, TheOpenDocumentIsExportedAtTheScale)
{
    TempDir dir;
    ScriptedUi ui;
    PqScene scene;
    BuildSeamDocument(scene);
    DrawView(scene);
    StBase::gscene = &scene;
    RasterExport job(dir.file("half.webp"));
    const Outcome result = job.Export(nullptr, 0.5f);
    StBase::gscene = nullptr;
    ASSERT_TRUE(result) << result.Text();
    EXPECT_FALSE(scene.IsViewValid());
    EXPECT_EQ(job.w, 1250);
    EXPECT_EQ(job.h, 1000);
    const DecodedImage got = DecodeWebpFile(job.path);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.w, 1250);
    EXPECT_EQ(got.h, 1000);
    EXPECT_TRUE(reports.empty());

    // Without an open document nothing is written.
    RasterExport none(dir.file("none.png"));
    EXPECT_FALSE(none.Export(nullptr, 1.0f));
    EXPECT_FALSE(FileExists(none.path));
}

TEST_F(RasterExportScene, ExportDrawingInSlicesEqualsOneDrawing)
{
    // At scale 2, 5000 by 4000 pixels are drawn in slices of 1200 rows, each child's images
    // dropped as soon as they are composed; the seam on the document's row 200 crosses the
    // blurred ring and the reflection of the glowing ring, and the slice below it shows only
    // that reflection.
    ASSERT_EQ(PqSceneHolder::SliceRows(5000), 1200);
    PqSceneHolder doc;
    BuildSeamDocument(doc);
    const float scale = 2.0f;
    const Rect r = doc.GetExportRect(scale);
    ASSERT_EQ(r.Height(), 4000);
    SImage sliced, whole;
    ASSERT_TRUE(sliced.Create(r.Width(), r.Height(), 0x20103040u));  // drawn over, not replaced
    ASSERT_TRUE(whole.Create(r.Width(), r.Height(), 0x20103040u));
    ASSERT_EQ(doc.ExportRender(sliced, Point(-r.left, -r.top), scale), 0);
    EXPECT_TRUE(doc.objs[0]->gimg.buf == nullptr) << "the last slice's images are freed";
    doc.Invalidate();
    const Mat4 m = Mat4::Scale(scale);
    doc.PqGroup::Update(m, m, m);
    ASSERT_EQ(doc.PqGroup::Render(whole, Point(-r.left, -r.top)), 0);
    size_t diffs = 0;
    for (size_t i = 0; i < size_t(whole.w) * whole.h; i++) diffs += sliced.buf[i] != whole.buf[i];
    EXPECT_EQ(diffs, 0u);
}

TEST_F(RasterExportScene, TilesOfAWideExportWithLargeMarginsEqualOneDrawing)
{
    // At scale 4 the margins reach hundreds of pixels: 6000 by 2800 pixels are drawn in tiles
    // several margins across, meeting on the document's column 0 and row 337.
    PqSceneHolder doc;
    BuildWideMarginDocument(doc);
    const float scale = 4.0f;
    const Rect r = doc.GetExportRect(scale);
    ASSERT_EQ(r.Width(), 6000);
    ASSERT_EQ(r.Height(), 2800);
    const int reach = doc.EffectReach(scale);
    EXPECT_GT(reach, 600);
    const ExportSlices pieces(r.Width(), r.Height(), reach);
    ASSERT_EQ(pieces.Cols(), 3000);
    ASSERT_EQ(pieces.Rows(), 1400 + 337 * 4);

    SImage tiled, whole;
    ASSERT_TRUE(tiled.Create(r.Width(), r.Height()));
    ASSERT_TRUE(whole.Create(r.Width(), r.Height()));
    ASSERT_EQ(doc.ExportRender(tiled, Point(-r.left, -r.top), scale), 0);
    doc.Invalidate();
    const Mat4 m = Mat4::Scale(scale);
    doc.PqGroup::Update(m, m, m);
    ASSERT_EQ(doc.PqGroup::Render(whole, Point(-r.left, -r.top)), 0);
    size_t diffs = 0, drawn = 0;
    for (size_t i = 0; i < size_t(whole.w) * whole.h; i++) {
        diffs += tiled.buf[i] != whole.buf[i];
        drawn += whole.buf[i] != 0;
    }
    EXPECT_EQ(diffs, 0u);
    EXPECT_GT(drawn, size_t(whole.w) * whole.h / 20) << "the document draws a good part of the target";

    // The banded export takes its strips from the same margins and writes the same pixels.
    TempDir dir;
    ScriptedUi ui;
    SceneExportSource src(doc);
    EXPECT_EQ(src.StripRows(r.Width(), scale), ExportSlices::StripRows(r.Width(), reach));
    RasterExport job(dir.file("wide.png"));
    const Outcome exported = job.Export(src, nullptr, scale);
    ASSERT_TRUE(exported) << exported.Text();
    const DecodedImage got = DecodePngFile(job.path);
    ASSERT_TRUE(got.ok);
    std::vector<uint8_t> want;
    for (int y = 0; y < whole.h; y++) {
        const uint8_t* row = whole.ExportRow(y, src.Background(), IMT_PNG_ALPHA);
        want.insert(want.end(), row, row + size_t(whole.w) * 4);
    }
    EXPECT_EQ(FirstDifference(got.px, want, got.w, 4), "");
    EXPECT_TRUE(reports.empty());
}

TEST_F(RasterExportScene, AShortStripOfAVeryWideExportIsTiledForItsMasksAndWritesOneDrawing)
{
    // At scale 15 a canvas 4 rows tall is 22500 by 60 pixels: one strip, whose margins of
    // hundreds of pixels above and below would make the masks of whole rows many times the
    // strip's size. It is drawn in two tiles meeting on the document's column 0, which the
    // ring and its shadow and glow cross, and the file holds the pixels of one drawing.
    PqSceneHolder doc;
    BuildWideMarginDocument(doc);
    doc.SetCanvas(doc.Width(), 4, doc.Dpi());
    const float scale = 15.0f;
    const Rect r = doc.GetExportRect(scale);
    ASSERT_EQ(r.Width(), 22500);
    ASSERT_EQ(r.Height(), 60);
    const int reach = doc.EffectReach(scale);
    ASSERT_GT(reach, 600);
    const ExportSlices pieces(r.Width(), r.Height(), reach);
    EXPECT_EQ(pieces.Rows(), 60);
    EXPECT_EQ(pieces.Cols(), 11250);
    const std::vector<uint8_t> want = OneDrawingRows(doc, scale, IMT_PNG_ALPHA, 4);
    ASSERT_FALSE(want.empty());

    TempDir dir;
    ScriptedUi ui;
    StripRecorder src(doc);
    RasterExport job(dir.file("wide.png"));
    const Outcome exported = job.Export(src, nullptr, scale);
    ASSERT_TRUE(exported) << exported.Text();
    EXPECT_EQ(src.heights, std::vector<int>{60});
    const DecodedImage got = DecodePngFile(job.path);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(FirstDifference(got.px, want, got.w, 4), "");
    size_t drawn = 0;
    for (size_t i = 3; i < want.size(); i += 4) drawn += want[i] != 0;
    EXPECT_GT(drawn, size_t(r.Width()) * r.Height() / 20) << "the document draws a good part of the strip";
    EXPECT_TRUE(reports.empty());
}

TEST_F(RasterExportScene, StripsAsTallAsTheMarginsAskWriteWhatOneDrawingDoes)
{
    // Shadows, glows, emboss and blur reaching hundreds of pixels make strips three reaches
    // tall, crossing the ends of the bands; small margins leave strips of half a band. Either
    // way the file holds the pixels of one drawing of the whole target.
    struct Case {
        const char* name;
        void (*build)(PqSceneHolder&);
        int height, transparent;
        float scale;
        std::vector<int> strips, steps;
    } cases[] = {
        // 4500 by 3300: two bands of 1650 rows, drawn in three strips of 1100 that cross row
        // 1650 (the document's row 0, which the ring and the group cross).
        {"wide margins", BuildWideMarginDocument, 1100, 1, 3.0f, {1100, 1100, 1100}, {50, 100}},
        // 5000 by 4000: bands of 1333, 1334 and 1333 rows, each in two strips of at most half
        // of 1334.
        {"small margins", BuildSeamDocument, 2000, 0, 2.0f, {667, 666, 667, 667, 667, 666}, {33, 66, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ScriptedUi ui;
        PqSceneHolder doc;
        c.build(doc);
        doc.SetCanvas(doc.Width(), c.height, doc.Dpi());
        doc.transparent = c.transparent;
        const int imt = c.transparent ? IMT_PNG_ALPHA : IMT_PNG;
        const int channels = c.transparent ? 4 : 3;
        const std::vector<uint8_t> want = OneDrawingRows(doc, c.scale, imt, channels);
        ASSERT_FALSE(want.empty());

        StripRecorder src(doc);
        RasterExport job(dir.file("logo.png"));
        const Outcome exported = job.Export(src, nullptr, c.scale);
        ASSERT_TRUE(exported) << exported.Text();
        EXPECT_EQ(src.heights, c.strips);
        EXPECT_EQ(ui.steps, c.steps);
        const DecodedImage got = DecodePngFile(job.path);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(FirstDifference(got.px, want, got.w, channels), "");
        size_t drawn = 0;
        for (size_t i = channels - 1; i < want.size(); i += channels) drawn += want[i] != want[channels - 1];
        EXPECT_GT(drawn, 1000u) << "the document draws something";
        EXPECT_TRUE(reports.empty());
    }
}

TEST_F(RasterExportScene, KeptBuffersOfEarlierDrawingNeverShowInTheFile)
{
    // The export's strips, objects' images and masks may land in buffers that earlier drawing
    // left painted over: images and masks of every size from 1 to 32 MB, full of a colour and
    // a coverage that the document never draws. The file still holds one drawing's pixels.
    PqSceneHolder doc;
    BuildWideMarginDocument(doc);
    doc.SetCanvas(doc.Width(), 1100, doc.Dpi());
    const float scale = 3.0f;
    const std::vector<uint8_t> want = OneDrawingRows(doc, scale, IMT_PNG_ALPHA, 4);
    ASSERT_FALSE(want.empty());

    TempDir dir;
    ScriptedUi ui;
    StripRecorder src(doc);
    RasterExport job(dir.file("logo.png"));
    std::vector<const void*> dirty;
    {
        SImageMemory::KeepScope keep(size_t(160) << 20);
        PaintOverKeptBuffers(dirty);
        ASSERT_GT(SImageMemory::KeptBytes(), size_t(100) << 20);
        ASSERT_TRUE(job.Export(src, nullptr, scale));
    }
    // The export's memory and the scope give back every kept buffer once they end.
    EXPECT_EQ(SImageMemory::KeptBytes(), 0u);
    EXPECT_TRUE(std::any_of(src.pixels.begin(), src.pixels.end(), [&](const void* p) {
        return std::find(dirty.begin(), dirty.end(), p) != dirty.end();
    })) << "a strip was drawn in a painted-over buffer";
    const DecodedImage got = DecodePngFile(job.path);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(FirstDifference(got.px, want, got.w, 4), "");
    EXPECT_TRUE(reports.empty());
}
