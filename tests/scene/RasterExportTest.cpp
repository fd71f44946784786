/*
 * Tests for RasterExport's file output: the type chosen from the extension, the rounding and band
 * arithmetic, and whole exports driven through the fakes PatternSource and ScriptedUi.
 * PatternSource records each strip's height and offset, and ScriptedUi records the progress
 * dialog, the quality prompt and its answers. Most tests build a source, call Export on a path
 * inside a fresh TempDir and decode the file to compare it with one unbanded render. The later
 * tests check that a refusal, a failed write, a stop or a failed render leaves the folder as it
 * was.
 */
#include "scene/RasterExport.h"

#include "imaging/JpegWriter.h"
#include "imaging/VeriRecorder.h"
#include "platform/FileSystem.h"
#include "platform/ThreadPool.h"
#include "scene/ExportDecode.h"
#include "scene/ExportFakes.h"
#include "scene/MulDiv.h"
#include "scene/PqSceneHolder.h"
#include "support/PoolSize.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// OnePieceRows, forgetting the render it took.
std::vector<uint8_t> ExpectedRows(PatternSource& src, int imt, int channels)
{
    // OnePieceRows itself renders through src, so the offsets and heights it records are cleared
    // here; otherwise the export's later checks of src.offsets and src.bandHeights would also see
    // this reference render.
    std::vector<uint8_t> out = OnePieceRows(src, imt, channels);
    src.offsets.clear();
    src.bandHeights.clear();
    return out;
}

// A 2500 by 2000 document: ten million pixels round to two bands of 1000 rows.
void MakeTwoBandDocument(PatternSource& src) { src.rect = Rect(-30, 20, 2470, 2020); }

}  // namespace

// The extension decides, in any letter case. The transparent flag picks the alpha variant only for
// PNG and WebP: JPEG stays IMT_JPEG either way. "png.svg" shows that only the real extension
// counts. An unknown or missing extension, or an empty path, gives -1.
TEST(RasterExport, TypeFollowsTheExtensionInAnyCase)
{
    struct Case {
        const char* path;
        int transparent, imt;
    } cases[] = {
        {"logo.jpg", 0, IMT_JPEG},      {"logo.JPG", 1, IMT_JPEG},
        {"logo.jpeg", 1, IMT_JPEG},     {"logo.JPEG", 0, IMT_JPEG},
        {"logo.png", 1, IMT_PNG_ALPHA}, {"logo.PNG", 0, IMT_PNG},
        {"logo.webp", 1, IMT_WEBP_ALPHA}, {"logo.WebP", 0, IMT_WEBP},
        {"logo.gif", 0, -1},            {"logo", 0, -1},
        {"png.svg", 1, -1},             {"", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RasterExport::TypeFromPath(c.path, c.transparent), c.imt) << c.path;
}

TEST(RasterExport, MulDivRoundsToNearestThroughSixtyFourBits)
{
    // Worked cases: 4000*2500/10000000 is exactly 1, 3000*1600/10000000 = 0.48 gives 0, and
    // 2500*2000/10000000 = 0.5 gives 1. A half rounds away from zero for either sign (7.5 gives 8,
    // -7.5 gives -8). A zero divisor, or a result that does not fit an int such as 2^32, gives -1.
    // 65536*65536/65536 works because the product is held in 64 bits.
    struct Case {
        int a, b, c, want;
    } cases[] = {
        {4000, 2500, 10000000, 1}, {3000, 1600, 10000000, 0}, {60000, 60000, 10000000, 360},
        {2500, 2000, 10000000, 1},  // exactly a half rounds up
        {5, 3, 2, 8}, {-5, 3, 2, -8}, {5, -3, -2, 8}, {7, 1, 0, -1},
        {65536, 65536, 1, -1},      // does not fit an int
        {65536, 65536, 65536, 65536},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(RasterExport, BandsCoverTheRowsWithoutGapsOrOverlaps)
{
    // For these three sizes, each count is one more than the MulDiv result of the previous test
    // for the same pair: 1, 0 and 360 become 2, 1 and 361.
    EXPECT_EQ(RasterExport::BandCount(4000, 2500), 2);
    EXPECT_EQ(RasterExport::BandCount(3000, 1600), 1);
    EXPECT_EQ(RasterExport::BandCount(60000, 60000), 361);

    // In each case the edge i equals top plus i*(bottom-top)/n, rounded to nearest. For 1001 rows
    // in 3 bands, 333.67 gives 334 and 667.33 gives 667, so the heights are 334, 333 and 334. A
    // single band spans all of its rows.
    struct Case {
        int top, bottom, n;
        std::vector<int> edges;
    } cases[] = {
        {0, 1001, 3, {0, 334, 667, 1001}},
        {20, 1021, 3, {20, 354, 687, 1021}},
        {-7, 2493, 2, {-7, 1243, 2493}},
        {0, 5, 1, {0, 5}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < c.n; i++) {
            int y0, y1;
            RasterExport::BandRows(c.top, c.bottom, c.n, i, y0, y1);
            EXPECT_EQ(y0, c.edges[i]) << "band " << i << " of " << c.n;
            EXPECT_EQ(y1, c.edges[i + 1]) << "band " << i << " of " << c.n;
        }

    // The largest export: 361 bands of 166 or 167 rows, each starting where the last ended.
    int end = 0;
    // 60000/361 is about 166.2, so every band is 166 or 167 rows tall. The loop chains each band's
    // start to the last one's end, and the last band must end on row 60000.
    for (int i = 0; i < 361; i++) {
        int y0, y1;
        RasterExport::BandRows(0, 60000, 361, i, y0, y1);
        ASSERT_EQ(y0, end) << "band " << i;
        ASSERT_TRUE(y1 - y0 == 166 || y1 - y0 == 167) << "band " << i;
        end = y1;
    }
    EXPECT_EQ(end, 60000);
}

TEST(RasterExport, BandedPngDecodesLikeOneRender)
{
    for (int transparent : {1, 0}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        TempDir dir;
        ScriptedUi ui;
        PatternSource src;
        MakeTwoBandDocument(src);
        src.transparent = transparent;
        const int channels = transparent ? 4 : 3;
        // The reference rows are taken before the export, so the source's records hold only what
        // Export draws.
        const std::vector<uint8_t> want = ExpectedRows(src, transparent ? IMT_PNG_ALPHA : IMT_PNG, channels);

        RasterExport job(dir.file("logo.png"));
        ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
        // Each band in two strips: one is encoded while the other is drawn.
        EXPECT_EQ(src.bandHeights, (std::vector<int>{500, 500, 500, 500}));
        // Each offset is minus the strip's top-left corner. The rect starts at (-30, 20), and the
        // strips start 500 rows apart, at 20, 520, 1020 and 1520.
        EXPECT_EQ(src.offsets, (std::vector<Point>{{30, -20}, {30, -520}, {30, -1020}, {30, -1520}}));
        EXPECT_EQ(ui.opened, 1);
        EXPECT_EQ(ui.closed, 1);
        // Progress advances once per band: two bands give 50 and then 100.
        EXPECT_EQ(ui.steps, (std::vector<int>{50, 100}));
        EXPECT_EQ(ui.waits, 0);

        const DecodedImage got = DecodePngFile(job.path);
        ASSERT_TRUE(got.ok);
        ASSERT_EQ(got.w, 2500);
        ASSERT_EQ(got.h, 2000);
        ASSERT_EQ(got.channels, channels);
        EXPECT_EQ(FirstDifference(got.px, want, got.w, channels), "");
        // Only the target file is left in the folder, and no other file remains once the export
        // ends.
        EXPECT_EQ(ListFiles(dir.path()), (std::vector<std::string>{"logo.png"}));
    }
}

// A band is drawn in strips of whole rows, two images serving them all: 9000 by 2000 makes
// three bands of 667, 666 and 667 rows, drawn in strips of half a band's 667 rows (each band's
// second strip shorter).
TEST(RasterExport, WideBandsAreDrawnInStripsAndDecodeLikeOneRender)
{
    TempDir dir;
    ScriptedUi ui;
    PatternSource src;
    // This is 9000 by 2000, or 18 million pixels, which is three bands: 667, 666 and 667 rows.
    src.rect = Rect(-30, 20, 8970, 2020);
    src.transparent = 1;
    const std::vector<uint8_t> want = ExpectedRows(src, IMT_PNG_ALPHA, 4);
    ASSERT_EQ(RasterExport::BandCount(9000, 2000), 3);
    ASSERT_EQ(PqSceneHolder::SliceRows(9000), 666);

    RasterExport job(dir.file("wide.png"));
    ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
    // Each band's first strip is 334 rows, half of 667 rounded up, and the rest of the band goes
    // to its second strip. So 667 splits as 334+333 and 666 as 334+332.
    EXPECT_EQ(src.bandHeights, (std::vector<int>{334, 333, 334, 332, 334, 333}));
    // The strip tops are 20, 354, 687 (band edge), 1021, 1353 (band edge) and 1687.
    EXPECT_EQ(src.offsets,
              (std::vector<Point>{{30, -20}, {30, -354}, {30, -687}, {30, -1021}, {30, -1353}, {30, -1687}}));
    EXPECT_EQ(ui.steps, (std::vector<int>{33, 66, 100}));
    const DecodedImage got = DecodePngFile(job.path);
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.w, 9000);
    ASSERT_EQ(got.h, 2000);
    EXPECT_EQ(FirstDifference(got.px, want, got.w, 4), "");
}

// With several pixel threads a strip is encoded while the next one is drawn; with one it is
// encoded before. Either way, and whatever the strips' heights (bands of 1000 rows cut into
// strips that end short of a band's end, or one strip a band, or strips three reaches tall
// across the bands' ends), the file holds the same bytes.
TEST(RasterExport, StripsEncodedBesideTheDrawingWriteTheSameFile)
{
    struct Case {
        const char* name;
        int transparent;
    } cases[] = {{"logo.png", 1}, {"logo.png", 0}, {"logo.jpg", 0}};
    struct Run {
        int threads, stripRows;
        std::vector<int> heights;
        int reach = 0;
    } runs[] = {
        {1, 0, {500, 500, 500, 500}},
        {4, 0, {500, 500, 500, 500}},
        {4, 300, {300, 300, 300, 100, 300, 300, 300, 100}},
        {3, 37, {}},
        {1, 300, {300, 300, 300, 100, 300, 300, 300, 100}},
        {4, 0, {666, 667, 667}, 300},  // strips of 900 rows at most, evened out
        {1, 0, {666, 667, 667}, 300},
        {4, 0, {2000}, 700},           // one strip holds both bands
        {4, 300, {300, 300, 300, 100, 300, 300, 300, 100}, 700},  // what the document wants first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.transparent ? " transparent" : " opaque"));
        // first is declared per case, so each format and alpha mode is compared only with its own
        // first run.
        std::string first;
        for (const Run& run : runs) {
            SCOPED_TRACE(testing::Message() << run.threads << " threads, strips of " << run.stripRows << ", reach "
                                            << run.reach);
            // The pixel-thread count holds only for this run's scope.
            PoolSize pool(run.threads);
            TempDir dir;
            ScriptedUi ui;
            PatternSource src;
            MakeTwoBandDocument(src);
            src.transparent = c.transparent;
            src.stripRows = run.stripRows;
            src.reach = run.reach;
            RasterExport job(dir.file(c.name));
            ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
            // The 37-row run is checked by count only: 999 rows in 27 strips plus one of 1 row,
            // per band, over two bands.
            if (run.heights.empty()) {
                EXPECT_EQ(src.bandHeights.size(), 2u * 28u);  // 27 strips of 37 rows and one of 1
            } else {
                EXPECT_EQ(src.bandHeights, run.heights);
            }
            // The progress steps follow the bands, not the strips: 50 and 100 even when one strip
            // holds both bands.
            EXPECT_EQ(ui.steps, (std::vector<int>{50, 100}));
            const std::string bytes = ReadTestFile(job.path);
            ASSERT_FALSE(bytes.empty());
            if (first.empty()) {
                first = bytes;
            } else {
                EXPECT_TRUE(bytes == first) << "the file differs from the first run's";
            }
        }
    }
}

TEST(RasterExport, BandedJpegDecodesLikeOneRender)
{
    TempDir dir;
    ScriptedUi ui;
    ui.quality = 85;
    PatternSource src;
    MakeTwoBandDocument(src);
    src.transparent = 1;  // JPEG is painted over the background all the same
    src.dpi = 300;
    // JPEG is lossy, so want is used only to write a reference file. The export is compared with
    // that reference after both are decoded.
    const std::vector<uint8_t> want = ExpectedRows(src, IMT_JPEG, 3);

    // The same rows encoded in one piece with the same settings.
    const std::string single = dir.file("single.jpg");
    {
        FILE* fp = std::fopen(single.c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        JpegWriter jw;
        // This uses the same size, quality and resolution arguments the export is expected to use,
        // so the decoded pixels must match exactly.
        ASSERT_EQ(jw.Begin(fp, 2500, 2000, 85, 1, 300), 1);
        for (int y = 0; y < 2000; y++) ASSERT_EQ(jw.WriteRow(want.data() + static_cast<size_t>(y) * 2500 * 3), 1);
        ASSERT_EQ(jw.End(), 1);
        ASSERT_EQ(std::fclose(fp), 0);
    }

    RasterExport job(dir.file("logo.jpg"));
    ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
    // The quality is asked for once for the whole export, not once per band.
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(src.bandHeights, (std::vector<int>{500, 500, 500, 500}));
    const DecodedImage got = DecodeJpegFile(job.path), ref = DecodeJpegFile(single);
    ASSERT_TRUE(got.ok);
    ASSERT_TRUE(ref.ok);
    EXPECT_EQ(got.w, 2500);
    EXPECT_EQ(got.h, 2000);
    EXPECT_EQ(FirstDifference(got.px, ref.px, got.w, 3), "");
    EXPECT_EQ(got.densityUnit, 1);
    EXPECT_EQ(got.densityX, 300);
    EXPECT_EQ(got.densityY, 300);
}

TEST(RasterExport, PngKeepsStraightAlphaOrIsPaintedOverTheBackground)
{
    // Document pixel (x, y) of each kind of square, and what each file holds there.
    struct Pixel {
        int x, y;
        std::string alpha, opaque;
    } pixels[] = {
        {0, 64, "0,0,0,0", "51,102,153"},           // transparent: the background 0x336699
        {16, 64, "128,64,0,128", "89,83,76"},       // half-transparent
        {32, 64, "32,64,96,255", "32,64,96"},       // opaque
    };
    for (int transparent : {1, 0}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        TempDir dir;
        ScriptedUi ui;
        PatternSource src;
        src.transparent = transparent;
        src.dpi = 300;
        RasterExport job(dir.file("logo.png"));
        ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
        // The default 200 by 100 source fits one band.
        EXPECT_EQ(ui.opened, 0);  // one band: no progress dialog
        const DecodedImage got = DecodePngFile(job.path);
        ASSERT_TRUE(got.ok);
        ASSERT_EQ(got.channels, transparent ? 4 : 3);
        // 300 dpi is 300/0.0254 = 11811.02 pixels per metre, stored as 11811.
        EXPECT_EQ(got.ppmX, 11811u);
        EXPECT_EQ(got.ppmY, 11811u);
        for (const Pixel& p : pixels)
            EXPECT_EQ(PixelText(got, p.x - src.rect.left, p.y - src.rect.top),
                      transparent ? p.alpha : p.opaque)
                << p.x << "," << p.y;
    }
}

TEST(RasterExport, ScaleAndResolutionReachTheFile)
{
    struct Case {
        float scale;
        int dpi, w, h;
        uint32_t ppm;
        int density;
    } cases[] = {
        {1.0f, 72, 200, 100, 2835, 72},
        {2.0f, 300, 400, 200, 11811, 300},
        {0.5f, 96, 100, 50, 3780, 96},
        {1.0f, 70000, 200, 100, 2755906, 65535},  // the JPEG density field has 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        TempDir dir;
        ScriptedUi ui;
        PatternSource src;
        src.dpi = c.dpi;
        RasterExport png(dir.file("a.png")), jpg(dir.file("a.jpg"));
        ASSERT_TRUE(png.Export(src, nullptr, c.scale));
        ASSERT_TRUE(jpg.Export(src, nullptr, c.scale));
        const DecodedImage p = DecodePngFile(png.path), j = DecodeJpegFile(jpg.path);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        EXPECT_EQ(p.ppmX, c.ppm);
        EXPECT_EQ(j.w, c.w);
        EXPECT_EQ(j.densityX, c.density);
        EXPECT_EQ(j.densityY, c.density);
    }
}

TEST(RasterExport, JpegIsPaintedOverTheBackgroundAtTheChosenQuality)
{
    TempDir dir;
    ScriptedUi ui;
    PatternSource src;
    src.transparent = 1;
    src.flat = 1;
    src.flatPixel = 0;  // nothing drawn: the file is the background
    RasterExport job(dir.file("bg.jpg"));
    ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
    const DecodedImage got = DecodeJpegFile(job.path);
    ASSERT_TRUE(got.ok);
    int worst = 0;
    // Each decoded channel is compared with the background 0x336699 (51, 102, 153), within a JPEG
    // error of 2.
    for (size_t i = 0; i < got.px.size(); i += 3) {
        worst = std::max(worst, std::abs(got.px[i] - 0x33));
        worst = std::max(worst, std::abs(got.px[i + 1] - 0x66));
        worst = std::max(worst, std::abs(got.px[i + 2] - 0x99));
    }
    EXPECT_LE(worst, 2);

    // The quality stored by the dialog is the one the encoder uses.
    src.flat = 0;
    long long sizes[2] = {};
    const int qualities[2] = {20, 100};
    for (int k = 0; k < 2; k++) {
        ui.quality = qualities[k];
        RasterExport q(dir.file("q" + std::to_string(k) + ".jpg"));
        ASSERT_TRUE(q.Export(src, nullptr, 1.0f));
        sizes[k] = Stat(q.path).size;
    }
    // The file at quality 100 must be more than twice the size of the one at 20, which shows the
    // stored quality reached the encoder.
    EXPECT_LT(sizes[0] * 2, sizes[1]);
}

TEST(RasterExport, LosslessWebpKeepsEveryPixel)
{
    for (int transparent : {1, 0}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        TempDir dir;
        ScriptedUi ui;
        PatternSource src;
        src.transparent = transparent;
        const int imt = transparent ? IMT_WEBP_ALPHA : IMT_WEBP;
        std::vector<uint8_t> want = ExpectedRows(src, imt, transparent ? 4 : 3);
        // Opaque rows are widened to RGBA with alpha 255 so they can be compared with the
        // decoder's output.
        if (!transparent) {  // the decoder gives opaque RGBA
            std::vector<uint8_t> rgba;
            for (size_t i = 0; i < want.size(); i += 3) rgba.insert(rgba.end(), {want[i], want[i + 1], want[i + 2], 255});
            want = rgba;
        }
        RasterExport job(dir.file("logo.webp"));
        ASSERT_TRUE(job.Export(src, nullptr, 1.0f));
        // WebP is drawn as one strip of all 100 rows.
        EXPECT_EQ(src.bandHeights, (std::vector<int>{100}));
        DecodedImage got = DecodeWebpFile(job.path);
        ASSERT_TRUE(got.ok);
        ASSERT_EQ(got.w, 200);
        ASSERT_EQ(got.h, 100);
        // The encoder may store any colour under a fully transparent pixel.
        for (size_t i = 0; i < got.px.size(); i += 4)
            if (got.px[i + 3] == 0 && want[i + 3] == 0) std::memcpy(&got.px[i], &want[i], 3);
        EXPECT_EQ(FirstDifference(got.px, want, got.w, 4), "");
    }
}

TEST(RasterExport, RefusalsTouchNoFile)
{
    const std::string tooLarge =
        "Canvas resolution is too large for raster image. Please save as a vector file (SVG)";
    struct Case {
        const char* name;
        Rect rect;
        int jpegAnswer;
        std::string message;  // "" for none; "!" for the extension message with the path
    } cases[] = {
        {"wide.webp", Rect(0, 0, 10001, 10), 1, tooLarge},
        {"tall.webp", Rect(0, 5, 10, 10006), 1, tooLarge},
        {"tall.png", Rect(0, 0, 10, 60001), 1, tooLarge},
        {"wide.jpg", Rect(-60001, 0, 0, 10), 1, tooLarge},
        {"empty.png", Rect(10, 10, 10, 10), 1, tooLarge},
        {"inverted.png", Rect(0, 10, 10, 0), 1, tooLarge},
        {"huge.png", Rect(-2000000000, 0, 2000000000, 10), 1, tooLarge},
        {"logo.gif", Rect(0, 0, 10, 10), 1, "!"},
        {"cancelled.jpg", Rect(0, 0, 10, 10), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ScriptedUi ui;
        ui.jpegAnswer = c.jpegAnswer;
        MessageRecorder msgs;
        PatternSource src;
        src.rect = c.rect;
        RasterExport job(dir.file(c.name));
        const Outcome o = job.Export(src, nullptr, 1.0f);
        const std::string want = c.message == "!" ? "File extension is not valid: " + job.path : c.message;
        EXPECT_FALSE(o);
        EXPECT_EQ(o.Text(), want);
        // An empty message means a stop rather than an error, and only the size refusal is severe.
        EXPECT_EQ(o.IsStopped(), want.empty());
        EXPECT_EQ(o.severe, want == tooLarge);
        EXPECT_TRUE(msgs.texts.empty());
        // Each refusal happens before any drawing or file creation: nothing is rendered, nothing
        // is shown and the folder stays empty.
        EXPECT_TRUE(src.offsets.empty());
        EXPECT_TRUE(ListFiles(dir.path()).empty());
    }
    // The largest accepted sizes are not refused (checked without rendering them).
    EXPECT_EQ(RasterExport::MaxSize(IMT_WEBP_ALPHA), 10000);
    EXPECT_EQ(RasterExport::MaxSize(IMT_WEBP), 10000);
    EXPECT_EQ(RasterExport::MaxSize(IMT_PNG), 60000);
    EXPECT_EQ(RasterExport::MaxSize(IMT_JPEG), 60000);
}

TEST(RasterExport, UnwritableFolderIsReported)
{
    TempDir dir;
    WriteTestFile(dir.file("plain"), "x");
    // A missing folder and a folder path that is really a plain file both give the same message.
    // Nothing is drawn, and the plain file is left as it was.
    for (const std::string& path : {dir.file("missing/logo.png"), dir.file("plain/logo.png")}) {
        ScriptedUi ui;
        MessageRecorder msgs;
        PatternSource src;
        RasterExport job(path);
        const Outcome o = job.Export(src, nullptr, 1.0f);
        EXPECT_EQ(o.Text(), "File couldn't be opened for writing: " + path + "\nThe folder does not exist");
        EXPECT_TRUE(o.severe);
        EXPECT_TRUE(msgs.texts.empty());
        EXPECT_TRUE(src.offsets.empty());
    }
    EXPECT_EQ(ListFiles(dir.path()), (std::vector<std::string>{"plain"}));
    EXPECT_EQ(ReadTestFile(dir.file("plain")), "x");
}

// Files may not grow beyond a limit while it lives: writes past it fail as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the soft limit fails with an error instead of ending
    // the process. Only rlim_cur is lowered, and the saved limits are restored later.
    explicit FileSizeLimit(rlim_t bytes)
    {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the old signal action comes back.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

TEST(RasterExport, FailedWriteIsReportedAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        Rect rect;
        rlim_t limit;
        int stripRows;
    } cases[] = {
        {"logo.png", Rect(0, 0, 2000, 1000), 4000, 0},  // fails while encoding
        {"logo.jpg", Rect(0, 0, 2000, 1000), 4000, 0},
        // fails while an early strip is encoded and later ones are drawn
        {"logo.png", Rect(0, 0, 2000, 1000), 4000, 20},
        {"logo.jpg", Rect(0, 0, 2000, 1000), 4000, 20},
        {"logo.webp", Rect(0, 0, 1000, 1000), 1000, 0},  // fails on the one write
        {"small.png", Rect(0, 0, 8, 4), 20, 0},          // everything buffered: fails on closing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteTestFile(dir.file(c.name), "old picture");
        ScriptedUi ui;
        MessageRecorder msgs;
        VeriRecorder veri;
        PatternSource src;
        src.rect = c.rect;
        src.stripRows = c.stripRows;
        RasterExport job(dir.file(c.name));
        Outcome result;
        {
            // Several pixel threads: strips are encoded beside the drawing.
            PoolSize pool(4);
            FileSizeLimit limit(c.limit);
            result = job.Export(src, nullptr, 1.0f);
        }
        // A failure in an early strip stops the drawing of the others.
        if (c.stripRows) {
            // 1000/20 = 50 strips would cover the image. Fewer were drawn because the write error
            // stopped the drawing.
            EXPECT_LT(src.bandHeights.size(), size_t(c.rect.Height() / c.stripRows));
        }
        EXPECT_FALSE(result);
        EXPECT_EQ(result.message, "File could not be saved: " + job.path);
        // An oversized write is reported as a full disk, and it is not severe.
        EXPECT_EQ(result.reason, "The file is too large for this disk");
        EXPECT_FALSE(result.severe);
        EXPECT_TRUE(msgs.texts.empty());
        EXPECT_TRUE(veri.reports.empty());
        // The old bytes and the folder listing stay as they were: no partial or extra file is left
        // behind.
        EXPECT_TRUE(ReadTestFile(job.path) == "old picture");
        EXPECT_EQ(ListFiles(dir.path()), (std::vector<std::string>{c.name}));
    }
}

TEST(RasterExport, StoppedProgressLeavesTheOldFile)
{
    TempDir dir;
    WriteTestFile(dir.file("logo.png"), "old picture");
    ScriptedUi ui;
    // Stopping at the first progress step ends the export after the first band.
    ui.stopAtStep = 0;
    MessageRecorder msgs;
    PatternSource src;
    MakeTwoBandDocument(src);
    RasterExport job(dir.file("logo.png"));
    EXPECT_TRUE(job.Export(src, nullptr, 1.0f).IsStopped());
    EXPECT_EQ(src.bandHeights.size(), 2u);  // the first band's two strips
    EXPECT_EQ(ui.closed, 1);
    EXPECT_EQ(ui.waits, 0);
    EXPECT_TRUE(msgs.texts.empty());
    EXPECT_TRUE(ReadTestFile(job.path) == "old picture");
    EXPECT_EQ(ListFiles(dir.path()), (std::vector<std::string>{"logo.png"}));
}

TEST(RasterExport, FailedRenderIsReportedAndWritesNothing)
{
    for (const char* name : {"logo.png", "logo.webp"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        ScriptedUi ui;
        VeriRecorder veri;
        PatternSource src;
        // Any nonzero render result fails the export.
        src.renderResult = 3;
        RasterExport job(dir.file(name));
        EXPECT_FALSE(job.Export(src, nullptr, 1.0f));
        ASSERT_EQ(veri.reports.size(), 1u);
        // The single report names both the failing render call and the call that made it, matched
        // as substrings.
        EXPECT_NE(veri.reports[0].find("scene->ExportRender(img,-r1.TopLeft(),scale)"), std::string::npos);
        EXPECT_NE(veri.reports[0].find("ExportLarge(scene,mw,imt,scale)"), std::string::npos);
        EXPECT_TRUE(ListFiles(dir.path()).empty());
    }
}
