#include "platform/FileSystem.h"
#include "platform/print/PaperSize.h"
#include "platform/print/PdfPrintJob.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// What a command prints; the paths in it are the test's own temporary files.
std::string Output(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
}

struct Rendered {
    int width = 0, height = 0;
    std::string rgb;
    uint32_t At(int x, int y) const
    {
        const size_t i = (size_t(y) * width + x) * 3;
        return uint32_t(uint8_t(rgb[i])) << 16 | uint32_t(uint8_t(rgb[i + 1])) << 8 | uint8_t(rgb[i + 2]);
    }
};

// The first page rendered by poppler at `dpi`, read from the binary PPM it writes.
Rendered Render(const std::string& pdf, int dpi, const TempDir& dir)
{
    const std::string base = dir.file("page");
    Output("pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + base + "'");
    const std::string ppm = ReadTestFile(base + ".ppm");
    std::istringstream in(ppm);
    std::string magic;
    int maxval = 0;
    Rendered r;
    in >> magic >> r.width >> r.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255) return {};
    r.rgb = ppm.substr(size_t(in.tellg()));
    if (r.rgb.size() < size_t(r.width) * r.height * 3) return {};
    return r;
}

std::vector<uint32_t> Solid(int w, int h, uint32_t colour)
{
    return std::vector<uint32_t>(size_t(w) * h, colour);
}

// 2 by 1 inches with a tenth of an inch unprintable all round: at 100 dpi a sheet of 200 by
// 100 pixels whose printable area starts at (10, 10).
PageCaps TestPage()
{
    return PageCapsFor({"custom", "custom", 5080, 2540, 254, 254, 254, 254}, kPortrait, 100);
}

} // namespace

TEST(PdfPrintJob, TwoBandPageIsAValidPdfWithTheBandsInPlace)
{
    TempDir dir("quillane-pdf");
    const std::string path = dir.file("logo.pdf");
    const PageCaps caps = TestPage();
    ASSERT_EQ(caps.paperWidth, 200);
    ASSERT_EQ(caps.offsetX, 10);
    ASSERT_EQ(caps.width, 180);

    PdfPrintJob job(caps, [&](const std::string&) { return path; });
    const auto red = Solid(60, 20, 0x00FF0000), blue = Solid(60, 20, 0xFF0000FF), green = Solid(30, 30, 0x0000FF00);
    ASSERT_EQ(job.BeginDoc("Quillane Document"), PrintResult::Ok);
    ASSERT_EQ(job.BeginPage(), PrintResult::Ok);
    ASSERT_EQ(job.PutBand(20, 10, {red.data(), 60, 20, 60}), PrintResult::Ok);
    ASSERT_EQ(job.PutBand(20, 30, {blue.data(), 60, 20, 60}), PrintResult::Ok);  // the top byte is ignored
    ASSERT_EQ(job.PutBand(165, 65, {green.data(), 30, 30, 30}), PrintResult::Ok); // past the printable area
    ASSERT_EQ(job.EndPage(), PrintResult::Ok);
    ASSERT_EQ(job.EndDoc(), PrintResult::Ok);
    EXPECT_EQ(job.Path(), path);

    const std::string info = Output("pdfinfo '" + path + "' 2>&1");
    EXPECT_NE(info.find("Title:           Quillane Document"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       144 x 72 pts"), std::string::npos) << info;

    const Rendered page = Render(path, 100, dir);
    ASSERT_EQ(page.width, 200);
    ASSERT_EQ(page.height, 100);
    // Device positions are relative to the printable area: the red band starts at (30, 20).
    // The renderer may touch the one pixel row or column beyond an edge, so the outside probes
    // keep a pixel's distance; the seam between the bands is exact.
    const struct {
        int x, y;
        uint32_t colour;
    } probes[] = {
        {30, 20, 0xFF0000}, {89, 20, 0xFF0000}, {28, 20, 0xFFFFFF}, {91, 20, 0xFFFFFF}, {30, 18, 0xFFFFFF},
        {50, 39, 0xFF0000}, {50, 40, 0x0000FF},  // the seam between the bands, row by row
        {89, 59, 0x0000FF}, {50, 61, 0xFFFFFF},
        {175, 75, 0x00FF00}, {189, 89, 0x00FF00}, {191, 89, 0xFFFFFF}, {189, 91, 0xFFFFFF},  // clipped
    };
    for (const auto& p : probes) EXPECT_EQ(page.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(PdfPrintJob, CancelAndErrorLeaveNoFileAndKeepAnEarlierOne)
{
    TempDir dir("quillane-pdf");
    const std::string path = dir.file("logo.pdf");
    WriteTestFile(path, "earlier file");
    const auto px = Solid(4, 4, 0xFF);
    const PrintBand band{px.data(), 4, 4, 4};

    {
        PdfPrintJob declined(TestPage(), [](const std::string&) { return std::string(); });
        EXPECT_EQ(declined.BeginDoc("t"), PrintResult::Cancelled);
        EXPECT_EQ(declined.BeginPage(), PrintResult::Cancelled);
    }
    {
        PdfPrintJob cancelled(TestPage(), [&](const std::string&) { return path; });
        ASSERT_EQ(cancelled.BeginDoc("t"), PrintResult::Ok);
        ASSERT_EQ(cancelled.BeginPage(), PrintResult::Ok);
        ASSERT_EQ(cancelled.PutBand(0, 0, band), PrintResult::Ok);
        cancelled.Cancel();
        EXPECT_EQ(cancelled.EndPage(), PrintResult::Cancelled);
        EXPECT_EQ(cancelled.EndDoc(), PrintResult::Cancelled);
        EXPECT_TRUE(cancelled.Path().empty());
    }
    {
        PdfPrintJob missingFolder(TestPage(), [&](const std::string&) { return dir.file("no/such/folder/x.pdf"); });
        EXPECT_EQ(missingFolder.BeginDoc("t"), PrintResult::Failed);
    }
    {
        PdfPrintJob noPage(PageCaps{}, [&](const std::string&) { return path; });
        EXPECT_EQ(noPage.BeginDoc("t"), PrintResult::Failed);
    }
    {
        PdfPrintJob dropped(TestPage(), [&](const std::string&) { return path; });
        ASSERT_EQ(dropped.BeginDoc("t"), PrintResult::Ok);
    }  // destroyed before its end: dropped as well
    EXPECT_EQ(ReadTestFile(path), "earlier file");
    EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{"logo.pdf"});  // no temporary file left
}
