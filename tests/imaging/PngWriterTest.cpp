// The PNG writer against libpng's reader: every row comes back as written, in RGB and RGBA,
// through images of one piece, of many pieces and of several batches; the bytes do not depend
// on the number of threads; and the file stays as small as libpng's own encoder makes it.
#include "imaging/PngWriter.h"
#include "platform/ThreadPool.h"
#include "support/PoolSize.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Smooth areas, edges and noise, so that every filter wins somewhere.
std::vector<uint8_t> Pixels(int w, int h, int bpp)
{
    std::vector<uint8_t> px(size_t(w) * h * bpp);
    uint32_t noise = 12345;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < bpp; c++) {
                // The generator starts from a fixed seed and steps once per channel, so each call
                // with the same size gives the same pixels.
                noise = noise * 1103515245u + 12345u;
                // Later rules override earlier ones: for x = 20, y = 3, c = 1 the block test gives
                // (1 + 0) % 3 = 1, so the gradient (40 + 6) / 3 = 15 stays, and 20 % 97 = 20 is
                // outside the noise columns.
                uint8_t v = uint8_t((x * (c + 1) + y * 2) / 3);
                if ((x / 16 + y / 16) % 3 == 0) v = uint8_t(200 + c);
                if (x % 97 < 5) v = uint8_t(noise >> 24);
                px[(size_t(y) * w + x) * bpp + c] = v;
            }
    return px;
}

std::string Write(const std::string& path, const std::vector<uint8_t>& px, int w, int h, int bpp, uint32_t ppm = 0)
{
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only return from functions
    // returning void.
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    PngWriter png;
    EXPECT_EQ(png.Begin(f, w, h, bpp == 4, ppm), 1);
    // Rows go in top to bottom, each starting w·bpp bytes after the last, and every call must
    // succeed.
    for (int y = 0; y < h; y++) EXPECT_EQ(png.WriteRow(&px[size_t(y) * w * bpp]), 1);
    EXPECT_EQ(png.End(), 1);
    EXPECT_EQ(std::fclose(f), 0);
    // The file is read back only after fclose, so the returned bytes include everything flushed on
    // closing.
    return ReadTestFile(path);
}

// Decodes with libpng into the file's own layout; empty when libpng refuses the file.
std::vector<uint8_t> Decode(const std::string& file, int w, int h, int bpp)
{
    png_image img;
    // The simplified libpng API needs the structure zeroed and its version set before the begin
    // call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, file.data(), file.size())) return {};
    // Set after the header is read, so libpng converts whatever the file holds into packed 8-bit
    // RGB or RGBA.
    img.format = bpp == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<uint8_t> out(size_t(w) * h * bpp);
    // Row stride 0 lets libpng use packed rows; a size mismatch, a failed read or even a warning
    // gives an empty result, which never equals the expected pixels.
    if (int(img.width) != w || int(img.height) != h ||
        !png_image_finish_read(&img, nullptr, out.data(), 0, nullptr) || img.warning_or_error)
        return {};
    return out;
}

TEST(PngWriter, RowsComeBackThroughLibpng)
{
    TempDir dir;
    struct Case {
        int w, h, bpp;
    } cases[] = {{1, 1, 4}, {3, 5, 3}, {5000, 3, 3}, {1000, 700, 4}, {301, 2500, 3}, {200000, 2, 4}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> px = Pixels(c.w, c.h, c.bpp);
        std::string one;
        // The one-thread file is kept in one; the four-thread file must decode to the same pixels
        // and match it byte for byte.
        for (int threads : {1, 4}) {
            PoolSize size(threads);
            const std::string file = Write(dir.file("t.png"), px, c.w, c.h, c.bpp);
            EXPECT_TRUE(Decode(file, c.w, c.h, c.bpp) == px) << c.w << "x" << c.h << " on " << threads;
            if (threads == 1) one = file;
            else EXPECT_TRUE(file == one) << c.w << "x" << c.h << " differs on " << threads << " threads";
        }
    }
}

TEST(PngWriter, ResolutionChunkAndRefusals)
{
    TempDir dir;
    const std::vector<uint8_t> px = Pixels(4, 2, 3);
    // 300 dots per inch is 300 / 0.0254 = 11811.02 pixels per metre, kept as 11811.
    const std::string file = Write(dir.file("dpi.png"), px, 4, 2, 3, PngWriter::PixelsPerMetre(300));
    EXPECT_EQ(PngWriter::PixelsPerMetre(300), 11811u);
    const size_t at = file.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    // at + 4 skips the chunk type; the nine bytes after it are the pHYs data, two four-byte
    // big-endian counts for x and y and a one-byte unit.
    EXPECT_EQ(file.compare(at + 4, 9, std::string("\0\0\x2e\x23\0\0\x2e\x23\x01", 9)), 0);

    FILE* f = std::fopen(dir.file("short.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    PngWriter png;
    // Alpha off, so a row is 4 · 3 bytes and px, which holds two such rows, supplies the first.
    EXPECT_EQ(png.Begin(f, 4, 2, 0, 0), 1);
    EXPECT_EQ(png.WriteRow(px.data()), 1);
    // Begin declared two rows and only one was written.
    EXPECT_EQ(png.End(), 0) << "a row is missing";
    std::fclose(f);
    // A null file fails at once, and the writer then refuses rows as well.
    EXPECT_EQ(png.Begin(nullptr, 4, 2, 0, 0), 0);
    EXPECT_EQ(png.WriteRow(px.data()), 0) << "nothing after a failed start";
}

TEST(PngWriter, WriteErrorsFail)
{
    FILE* f = std::fopen("/dev/full", "wb");
    if (!f) GTEST_SKIP() << "no /dev/full";
    // Unbuffered, so each write reaches the device and fails when issued instead of waiting in the
    // stdio buffer.
    std::setvbuf(f, nullptr, _IONBF, 0);
    PngWriter png;
    const std::vector<uint8_t> px = Pixels(2000, 400, 4);
    int ok = png.Begin(f, 2000, 400, 1, 0);
    // 8000 is 2000 pixels · 4 bytes; the loop stops at the first failure and End runs only if
    // nothing failed yet, so a failure at any stage passes.
    for (int y = 0; ok && y < 400; y++) ok = png.WriteRow(&px[size_t(y) * 8000]);
    if (ok) ok = png.End();
    EXPECT_EQ(ok, 0);
    std::fclose(f);
}

TEST(PngWriter, SizeMatchesLibpngsEncoder)
{
    const int w = 1200, h = 900;
    const std::vector<uint8_t> px = Pixels(w, h, 4);
    TempDir dir;
    const std::string ours = Write(dir.file("ours.png"), px, w, h, 4);
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Null memory asks libpng only for the size its own encoder would produce, returned in size.
    ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr));
    EXPECT_LT(double(ours.size()), 1.02 * double(size));
}

} // namespace
