#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>

#include <string>
#include <vector>

namespace {

// Records the messages shown to the user while it lives.
struct MessageLog {
    std::vector<std::string> texts;
    MessageLog()
    {
        SetMessagePresenter([this](const std::string& t, int) {
            texts.push_back(t);
            return int(IdOk);
        });
    }
    ~MessageLog() { SetMessagePresenter(nullptr); }
};

struct PngLayout {
    int w, h, type, depth;
    std::vector<std::vector<uint8_t>> rows = {};  // packed as the file stores them
    std::vector<png_color> palette = {};
    std::vector<uint8_t> trns = {};
    bool interlace = false;
    int level = -1;  // zlib's compression level; -1 keeps libpng's
};

void AppendBytes(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

std::string MakePng(const PngLayout& s)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    if (s.level >= 0) png_set_compression_level(png, s.level);
    png_set_IHDR(png, info, s.w, s.h, s.depth, s.type, s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
    if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (auto& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of one colour; components 1 (grey), 3 (RGB) or 4 (CMYK as Adobe stores it).
void WriteJpeg(const std::string& path, int w, int h, std::vector<uint8_t> pixel)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = w;
    c.image_height = h;
    c.input_components = static_cast<int>(pixel.size());
    c.in_color_space = pixel.size() == 1 ? JCS_GRAYSCALE : pixel.size() == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < w; x++) row.insert(row.end(), pixel.begin(), pixel.end());
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// The CRC of PNG chunks (and zlib), bit by bit.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c ^ 0xFFFFFFFFu;
}

int ReadMem(SImage& si, const std::string& bytes)
{
    return PictureFile::ReadPng(si, nullptr, bytes.data(), static_cast<int>(bytes.size()));
}

std::string Base64Decode(const std::string& s)
{
    const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char ch : s) {
        if (ch == '=') break;
        v = (v << 6) | static_cast<unsigned>(abc.find(ch));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 255);
        }
    }
    return out;
}

bool Near(uint32_t a, uint32_t b, int tol)
{
    for (int s = 0; s < 32; s += 8) {
        int d = static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255);
        if (d > tol || d < -tol) return false;
    }
    return true;
}

const std::string kRgbaPng = MakePng({2, 1, PNG_COLOR_TYPE_RGBA, 8, {{255, 255, 255, 255, 255, 255, 255, 128}}, {}, {}});

}  // namespace

TEST(PictureFile, PngKindsDecodeToPremultipliedPixels)
{
    struct Case { const char* name; PngLayout layout; std::vector<uint32_t> pixels; };
    const Case cases[] = {
        {"16-bit RGB", {2, 1, PNG_COLOR_TYPE_RGB, 16, {{0xFF, 0xFF, 0x80, 0x80, 0, 0, 0x12, 0x12, 0x34, 0x34, 0x56, 0x56}}},
         {0xFFFF8000, 0xFF123456}},
        {"1-bit grey", {3, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0}}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"palette with transparency",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, {{255, 0, 0}, {0, 255, 0}}, {128}},
         {0x807F0000, 0xFF00FE00}},
        {"grey and alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{200, 100}}}, {0x644E4E4E}},
        {"RGBA", {3, 1, PNG_COLOR_TYPE_RGBA, 8, {{255, 255, 255, 255, 255, 255, 255, 128, 10, 20, 30, 0}}},
         {0xFFFEFEFE, 0x807F7F7F, 0x00000000}},
    };
    for (const Case& c : cases) {
        SImage si;
        ASSERT_EQ(ReadMem(si, MakePng(c.layout)), 1) << c.name;
        ASSERT_EQ(si.w, static_cast<int>(c.pixels.size())) << c.name;
        for (size_t x = 0; x < c.pixels.size(); x++)
            EXPECT_EQ(*si.Pixel(static_cast<int>(x), 0), c.pixels[x]) << c.name << " pixel " << x;
    }
}

TEST(PictureFile, InterlacedPngFromFile)
{
    TempDir dir;
    PngLayout s{9, 9, PNG_COLOR_TYPE_RGB, 8, {}};
    for (int y = 0; y < 9; y++) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 9; x++) row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 20), 7});
        s.rows.push_back(row);
    }
    s.interlace = true;
    WriteTestFile(dir.file("i.png"), MakePng(s));
    SImage si;
    ASSERT_EQ(PictureFile::ReadPng(si, dir.file("i.png").c_str(), nullptr, 0), 1);
    EXPECT_EQ(*si.Pixel(8, 3), 0xFFA03C07u);
    EXPECT_EQ(*si.Pixel(1, 6), 0xFF147807u);
}

TEST(PictureFile, DamagedPngFailsQuietly)
{
    TempDir dir;
    MessageLog log;
    const std::string cut = kRgbaPng.substr(0, kRgbaPng.size() / 2);
    std::string flipped = kRgbaPng;
    flipped[kRgbaPng.size() / 2] ^= 0x55;  // fails the chunk's checksum
    for (const std::string& bad : {cut, flipped, std::string("not a picture at all")}) {
        SImage mem;
        EXPECT_EQ(ReadMem(mem, bad), 0);
        EXPECT_FALSE(mem.IsValid());
        WriteTestFile(dir.file("bad.png"), bad);
        SImage file;
        EXPECT_EQ(PictureFile::ReadPng(file, dir.file("bad.png").c_str(), nullptr, 0), 0);
        EXPECT_FALSE(file.IsValid());
    }
    EXPECT_TRUE(log.texts.empty());
}

TEST(PictureFile, LoadChoosesTheReaderByExtensionAndSaysWhyItFailed)
{
    TempDir dir;
    MessageLog log;
    WriteJpeg(dir.file("a.JPEG"), 4, 4, {200, 30, 30});
    WriteJpeg(dir.file("b.JpG"), 4, 4, {200, 30, 30});
    WriteTestFile(dir.file("c.Png"), kRgbaPng);
    WriteTestFile(dir.file("d.jpg"), kRgbaPng);  // a PNG under a JPEG name goes to the JPEG reader
    WriteTestFile(dir.file("e.png.bak"), kRgbaPng);
    constexpr const char* kDamaged = "The picture is damaged or of a kind that cannot be read";
    struct Case { const char* name; const char* message; const char* reason; };
    const Case cases[] = {
        {"a.JPEG", "", ""},
        {"b.JpG", "", ""},
        {"c.Png", "", ""},
        {"d.jpg", "File couldn't be loaded: ", kDamaged},
        {"e.png.bak", "File extension is not valid: ", "Only PNG and JPEG pictures can be read"},
        {"none.png", "File couldn't be opened: ", "The file does not exist"},
        {"none.jpg", "File couldn't be opened: ", "The file does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SImage si;
        const Outcome o = PictureFile::Load(si, dir.file(c.name).c_str());
        EXPECT_EQ(static_cast<bool>(o), *c.message == 0);
        EXPECT_EQ(si.IsValid(), *c.message == 0);
        EXPECT_EQ(o.message, *c.message ? c.message + dir.file(c.name) : "");
        EXPECT_EQ(o.reason, c.reason);
    }
    // The reader says why; showing it is the caller's business.
    EXPECT_TRUE(log.texts.empty());
}

TEST(PictureFile, JpegColourModelsComeOutOpaqueRgb)
{
    TempDir dir;
    struct Case { const char* name; std::vector<uint8_t> pixel; uint32_t expected; };
    const Case cases[] = {
        {"rgb.jpg", {200, 30, 60}, 0xFFC81E3C},
        {"grey.jpg", {128}, 0xFF808080},
        {"cmyk.jpg", {255, 0, 0, 255}, 0xFFFF0000},  // inverted inks: no cyan, full magenta and yellow
    };
    for (const Case& c : cases) {
        WriteJpeg(dir.file(c.name), 16, 8, c.pixel);
        SImage si;
        ASSERT_EQ(PictureFile::ReadJpeg(si, dir.file(c.name).c_str()), 1) << c.name;
        EXPECT_EQ(si.w, 16);
        EXPECT_EQ(si.h, 8);
        EXPECT_TRUE(Near(*si.Pixel(5, 5), c.expected, 3)) << c.name << std::hex << " " << *si.Pixel(5, 5);
    }
}

TEST(PictureFile, DamagedJpegFailsQuietly)
{
    TempDir dir;
    MessageLog log;
    WriteJpeg(dir.file("good.jpg"), 8, 8, {1, 2, 3});
    const std::string good = ReadTestFile(dir.file("good.jpg"));
    WriteTestFile(dir.file("head.jpg"), good.substr(0, 40));
    WriteTestFile(dir.file("junk.jpg"), "\xFF\xD8 junk that is no JPEG");
    for (const char* name : {"head.jpg", "junk.jpg"}) {
        SImage si;
        EXPECT_EQ(PictureFile::ReadJpeg(si, dir.file(name).c_str()), 0) << name;
        EXPECT_FALSE(si.IsValid());
    }
    EXPECT_TRUE(log.texts.empty());
}

// Files found by fuzzing and built by hand whose headers claim far more than their data holds.
TEST(PictureFile, HostilePicturesAreRefusedBeforeTheirClaimsAreAllocated)
{
    TempDir dir;
    MessageLog log;
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    const std::filesystem::path kept = std::filesystem::path(src ? src : ".") / "tests/imaging/damaged";
    std::vector<std::string> files;
    for (const char* kind : {"png", "jpeg"})
        for (const auto& e : std::filesystem::directory_iterator(kept / kind)) files.push_back(e.path().string());
    // A PNG header claiming 30000 by 30000 pixels in front of a few bytes of data.
    std::string claim = MakePng({1, 1, PNG_COLOR_TYPE_RGBA, 8, {{0, 0, 0, 0}}});
    auto put32 = [&](size_t at, uint32_t v) {
        for (int b = 0; b < 4; b++) claim[at + b] = char(v >> (24 - 8 * b));
    };
    put32(16, 30000);
    put32(20, 30000);
    put32(29, Crc32(claim.substr(12, 17)));  // IHDR's type and data
    WriteTestFile(dir.file("claim.png"), claim);
    files.push_back(dir.file("claim.png"));
    ASSERT_GE(files.size(), 5u);
    for (const std::string& f : files) {
        SImage si;
        EXPECT_FALSE(PictureFile::Load(si, f.c_str())) << f;
        EXPECT_FALSE(si.IsValid()) << f;
        if (f.ends_with(".png")) {
            EXPECT_EQ(ReadMem(si, ReadTestFile(f)), 0) << f;
            std::vector<uint8_t> bytes;
            for (char c : ReadTestFile(f)) bytes.push_back(uint8_t(c));
            EXPECT_FALSE(PictureFile::DecPng(bytes)) << f;
        }
    }
    EXPECT_TRUE(log.texts.empty());
}

// The bounds on claimed sizes leave room for the best compression real files reach.
TEST(PictureFile, HighlyCompressedPicturesStillLoad)
{
    TempDir dir;
    PngLayout zeros{2048, 2048, PNG_COLOR_TYPE_RGBA, 8};
    zeros.rows.assign(2048, std::vector<uint8_t>(2048 * 4, 0));
    zeros.level = 9;
    const std::string png = MakePng(zeros);
    SImage si;
    ASSERT_EQ(ReadMem(si, png), 1) << png.size() << " bytes";
    EXPECT_EQ(si.w, 2048);
    std::vector<uint8_t> bytes(png.begin(), png.end());
    EXPECT_TRUE(PictureFile::DecPng(bytes));
    WriteJpeg(dir.file("grey.jpg"), 3000, 3000, {255});
    SImage jpg;
    EXPECT_EQ(PictureFile::ReadJpeg(jpg, dir.file("grey.jpg").c_str()), 1);
    EXPECT_EQ(jpg.w, 3000);
}

TEST(PictureFile, Enc64PngRoundTripsInStraightAlpha)
{
    SImage si;
    si.Create(3, 2);
    const uint32_t px[6] = {0xFFFEFEFE, 0x807F0000, 0x00000000, 0x40102030, 0xFF000000, 0xC0604020};
    for (int i = 0; i < 6; i++) si.buf[i] = px[i];
    std::string text;
    ASSERT_EQ(PictureFile::Enc64Png(si, text), 1);
    EXPECT_EQ(*si.Pixel(1, 0), 0x80FE0000u) << "left in straight alpha";

    SImage back;
    ASSERT_EQ(ReadMem(back, Base64Decode(text)), 1);
    si.Premultiply();
    ASSERT_EQ(back.w, 3);
    ASSERT_EQ(back.h, 2);
    for (int i = 0; i < 6; i++) EXPECT_EQ(back.buf[i], si.buf[i]) << i;

    SImage clear;
    clear.Create(1, 1);
    ASSERT_EQ(PictureFile::Enc64Png(clear, text), 1);
    ASSERT_EQ(ReadMem(back, Base64Decode(text)), 1);
    EXPECT_EQ(*back.Pixel(0, 0), 0u);

    SImage empty;
    EXPECT_EQ(PictureFile::Enc64Png(empty, text), 0);
    EXPECT_TRUE(text.empty());
}

TEST(PictureFile, WritePngWithAndWithoutFlattening)
{
    TempDir dir;
    for (int flatten : {0, 1}) {
        SImage si;
        si.Create(2, 1);
        si.buf[0] = 0xFF00FE00;
        si.buf[1] = 0x00000000;
        const std::string path = dir.file(flatten ? "flat.png" : "alpha.png");
        ASSERT_EQ(PictureFile::WritePng(si, path.c_str(), flatten, 0x000000FF), 1);
        const std::string bytes = ReadTestFile(path);
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(static_cast<int>(bytes[25]), flatten ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA);
        SImage back;
        ASSERT_EQ(PictureFile::ReadPng(back, path.c_str(), nullptr, 0), 1);
        // Written straight (254 stays 254), read back premultiplied again unless flattened.
        EXPECT_EQ(*back.Pixel(0, 0), flatten ? 0xFF00FE00u : 0xFF00FD00u) << flatten;
        EXPECT_EQ(*back.Pixel(1, 0), flatten ? 0xFF0000FFu : 0u) << flatten;
    }
    SImage si;
    si.Create(1, 1);
    EXPECT_EQ(PictureFile::WritePng(si, dir.file("no/such/folder.png").c_str(), 0, 0), 0);
}
