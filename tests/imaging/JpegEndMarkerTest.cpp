// Photos written by libjpeg-turbo's cjpeg as cameras and web sites write them, cut where
// downloads and copies get cut: after the last byte of data (only the end marker lost) and
// inside the data. Skipped when cjpeg is not installed.
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A picture with the smooth light of a photo and the fine grain of a sensor, as a PPM file.
std::string PhotoPpm(int w, int h)
{
    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    uint32_t seed = 2024;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            seed = seed * 1103515245u + 12345u;
            const int grain = int(seed >> 27) - 16;
            const int rgb[3] = {x * 255 / w, y * 255 / h, (x + y) * 127 / (w + h) + 64};
            for (int v : rgb) ppm.push_back(char(std::clamp(v + grain, 0, 255)));
        }
    return ppm;
}

// Where the last scan starts: its start-of-scan marker.
size_t LastScanStart(const std::string& jpeg) { return jpeg.rfind("\xFF\xDA"); }

// Just after the last restart marker, where a copy cut there ends on whole rows of blocks.
size_t AfterLastRestart(const std::string& jpeg)
{
    for (size_t at = jpeg.size() - 2; at > 0; at--)
        if (uint8_t(jpeg[at]) == 0xFF && (uint8_t(jpeg[at + 1]) & 0xF8) == 0xD0) return at + 2;
    return 0;
}

struct Encoding {
    const char* name;
    int w, h;
    std::vector<std::string> options;
    bool cutAfterRestart = false;  // also cut just after the last restart marker
    bool cutBeforeLastScan = false;  // also cut where the last scan starts
};

TEST(JpegEndMarker, PhotoWithoutItsEndMarkerReadsWholeAndOneCutInItsDataIsRefused)
{
    if (RunTool({"cjpeg", "-version"}) != 0) GTEST_SKIP() << "cjpeg is not installed";
    TempDir dir;
    // One component to a scan, as some encoders store a baseline picture.
    WriteTestFile(dir.file("by-component.scans"), "0;\n1;\n2;\n");
    const Encoding encodings[] = {
        {"camera 4:2:0", 2048, 1536, {"-quality", "92"}},
        {"web 4:2:0, odd size", 1021, 767, {"-quality", "75"}},
        {"full colour 4:4:4", 1200, 800, {"-quality", "95", "-sample", "1x1"}},
        {"grey", 1024, 683, {"-grayscale"}},
        {"restart every row", 1280, 960, {"-restart", "1"}, true},
        {"optimised tables", 1600, 1200, {"-optimize"}},
        {"one component to a scan", 800, 600, {"-scans", dir.file("by-component.scans")}, false, true},
        {"progressive", 1600, 1200, {"-progressive"}, false, true},
    };
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.name);
        const std::string ppm = dir.file("photo.ppm"), jpg = dir.file("photo.jpg");
        WriteTestFile(ppm, PhotoPpm(e.w, e.h));
        std::vector<std::string> args = {"cjpeg"};
        args.insert(args.end(), e.options.begin(), e.options.end());
        args.insert(args.end(), {"-outfile", jpg, ppm});
        ASSERT_EQ(RunTool(args), 0);
        const std::string whole = ReadTestFile(jpg);
        ASSERT_EQ(whole.substr(whole.size() - 2), "\xFF\xD9");
        SImage full;
        ASSERT_TRUE(PictureFile::Load(full, jpg.c_str()));
        ASSERT_EQ(full.w, e.w);
        ASSERT_EQ(full.h, e.h);

        WriteTestFile(dir.file("no-end.jpg"), whole.substr(0, whole.size() - 2));
        SImage noEnd;
        const Outcome o = PictureFile::Load(noEnd, dir.file("no-end.jpg").c_str());
        EXPECT_TRUE(o) << o.Text();
        ASSERT_TRUE(noEnd.IsValid());
        EXPECT_EQ(std::memcmp(noEnd.buf, full.buf, size_t(full.w) * size_t(full.h) * 4), 0);

        std::vector<size_t> cuts = {whole.size() - 2 - 16, whole.size() / 2};
        if (e.cutAfterRestart) cuts.push_back(AfterLastRestart(whole));
        if (e.cutBeforeLastScan) cuts.push_back(LastScanStart(whole));
        for (size_t keep : cuts) {
            SCOPED_TRACE(keep);
            WriteTestFile(dir.file("cut.jpg"), whole.substr(0, keep));
            SImage si;
            const Outcome cut = PictureFile::Load(si, dir.file("cut.jpg").c_str());
            EXPECT_FALSE(cut);
            EXPECT_FALSE(si.IsValid());
            EXPECT_EQ(cut.reason, "The picture is damaged or of a kind that cannot be read");
        }
    }
}

}  // namespace
