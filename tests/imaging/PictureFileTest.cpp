#include "imaging/PictureFile.h"
#include "platform/FileIO.h"
#include "imaging/SImage.h"
#include "platform/MessageBox.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A JPEG as cameras and print software write it: components 1 (grey), 3 (RGB) or 4 (CMYK,
// inks inverted as print software stores them), with an Adobe marker or without, and any
// APP1 blocks (EXIF) after the header.
struct JpegPicture {
    int w, h, components;
    std::vector<uint8_t> pixels;  // w * h * components, row by row
    bool adobeMarker = true;
    std::vector<std::string> app1 = {};
    bool progressive = false;
};

void WriteJpeg(const std::string& path, const JpegPicture& p)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = p.w;
    c.image_height = p.h;
    c.input_components = p.components;
    c.in_color_space = p.components == 1 ? JCS_GRAYSCALE : p.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    c.write_Adobe_marker = p.adobeMarker && p.components == 4;
    if (p.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (const std::string& block : p.app1)
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(block.data()),
                          static_cast<unsigned>(block.size()));
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = const_cast<JSAMPROW>(p.pixels.data() + size_t(c.next_scanline) * p.w * p.components);
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// A JPEG of one colour.
void WriteJpeg(const std::string& path, int w, int h, std::vector<uint8_t> pixel)
{
    JpegPicture p{w, h, static_cast<int>(pixel.size()), {}};
    for (int i = 0; i < w * h; i++) p.pixels.insert(p.pixels.end(), pixel.begin(), pixel.end());
    WriteJpeg(path, p);
}

// An EXIF block as cameras write it: a TIFF header in either byte order and a first
// directory holding a few tags, the orientation among them.
std::string ExifBlock(int orientation, bool bigEndian)
{
    std::string b("Exif\0\0", 6);
    auto u16 = [&](unsigned v) {
        const char hi = char(v >> 8), lo = char(v & 255);
        b += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    };
    auto u32 = [&](uint32_t v) {
        if (bigEndian) u16(v >> 16), u16(v & 0xFFFF);
        else u16(v & 0xFFFF), u16(v >> 16);
    };
    b += bigEndian ? "MM" : "II";
    u16(42);
    u32(8);
    u16(3);
    for (unsigned tag : {0x010Fu, 0x0112u, 0x011Au}) {  // maker, orientation, resolution
        u16(tag);
        u16(tag == 0x0112 ? 3 : 4);
        u32(1);
        if (tag == 0x0112) u16(unsigned(orientation)), u16(0);
        else u32(72);
    }
    u32(0);
    return b;
}

// 48 by 32, stored with a red, green, blue and white quarter (top left, top right, bottom
// left, bottom right), so that each way of turning and mirroring puts them elsewhere.
JpegPicture Quarters()
{
    JpegPicture p{48, 32, 3, {}};
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 48; x++) {
            const bool right = x >= 24, bottom = y >= 16;
            const uint8_t r = !bottom && !right ? 255 : bottom && right ? 255 : 0;
            const uint8_t g = !bottom && right ? 255 : bottom && right ? 255 : 0;
            const uint8_t bl = bottom ? 255 : 0;
            p.pixels.insert(p.pixels.end(), {r, g, bl});
        }
    return p;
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

TEST(PictureFile, LoadChoosesTheReaderBySignatureAndSaysWhyItFailed)
{
    TempDir dir;
    MessageLog log;
    WriteJpeg(dir.file("a.JPEG"), 4, 4, {200, 30, 30});
    WriteJpeg(dir.file("b.JpG"), 4, 4, {200, 30, 30});
    WriteTestFile(dir.file("c.Png"), kRgbaPng);
    WriteTestFile(dir.file("d.jpg"), kRgbaPng);  // renamed by hand: still a PNG
    WriteJpeg(dir.file("f.png"), 4, 4, {200, 30, 30});
    WriteTestFile(dir.file("g.jpg"), "GIF89a, no picture the program reads");
    WriteTestFile(dir.file("e.png.bak"), kRgbaPng);
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);  // would hold a reader forever
    ASSERT_EQ(::mkdir(dir.file("folder.jpg").c_str(), 0700), 0);
    constexpr const char* kDamaged = "The picture is damaged or of a kind that cannot be read";
    struct Case { const char* name; const char* message; const char* reason; };
    const Case cases[] = {
        {"a.JPEG", "", ""},
        {"b.JpG", "", ""},
        {"c.Png", "", ""},
        {"d.jpg", "", ""},
        {"f.png", "", ""},
        {"g.jpg", "File couldn't be loaded: ", kDamaged},
        {"e.png.bak", "File extension is not valid: ", "Only PNG and JPEG pictures can be read"},
        {"none.png", "File couldn't be opened: ", "The file does not exist"},
        {"none.jpg", "File couldn't be opened: ", "The file does not exist"},
        {"pipe.png", "File couldn't be opened: ", kNotAFile},
        {"folder.jpg", "File couldn't be opened: ", "It is a folder"},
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
    SImage png;
    ASSERT_TRUE(PictureFile::Load(png, dir.file("d.jpg").c_str()));
    EXPECT_EQ(*png.Pixel(1, 0), 0x807F7F7Fu) << "read as the PNG it is, alpha and all";
    // The reader says why; showing it is the caller's business.
    EXPECT_TRUE(log.texts.empty());
}

// Phones store a portrait photo lying on its side and say in its EXIF block how to turn it.
TEST(PictureFile, JpegComesInUprightByItsExifOrientation)
{
    TempDir dir;
    constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
    struct Case { int orientation; uint32_t topLeft, topRight, bottomLeft, bottomRight; };
    const Case cases[] = {
        {1, R, G, B, W},  // as stored
        {2, G, R, W, B},  // mirrored left to right
        {3, W, B, G, R},  // half a turn
        {4, B, W, R, G},  // mirrored top to bottom
        {5, R, B, G, W},  // transposed
        {6, B, R, W, G},  // a quarter turn clockwise: the phone held upright
        {7, W, G, B, R},  // transposed the other way
        {8, G, W, R, B},  // a quarter turn anticlockwise
    };
    for (bool big : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.orientation) + (big ? " big-endian" : " little-endian"));
            JpegPicture p = Quarters();
            p.app1 = {ExifBlock(c.orientation, big)};
            WriteJpeg(dir.file("photo.jpg"), p);
            SImage si;
            ASSERT_TRUE(PictureFile::Load(si, dir.file("photo.jpg").c_str()));
            const bool turned = c.orientation >= 5;
            ASSERT_EQ(si.w, turned ? 32 : 48);
            ASSERT_EQ(si.h, turned ? 48 : 32);
            const int l = si.w / 4, r = 3 * si.w / 4, t = si.h / 4, b = 3 * si.h / 4;
            EXPECT_TRUE(Near(*si.Pixel(l, t), c.topLeft, 8)) << std::hex << *si.Pixel(l, t);
            EXPECT_TRUE(Near(*si.Pixel(r, t), c.topRight, 8)) << std::hex << *si.Pixel(r, t);
            EXPECT_TRUE(Near(*si.Pixel(l, b), c.bottomLeft, 8)) << std::hex << *si.Pixel(l, b);
            EXPECT_TRUE(Near(*si.Pixel(r, b), c.bottomRight, 8)) << std::hex << *si.Pixel(r, b);
        }
}

TEST(PictureFile, JpegWithAnUnusableExifBlockComesInAsStored)
{
    TempDir dir;
    MessageLog log;
    const std::string six = ExifBlock(6, false);
    std::string farDirectory = six;
    farDirectory[6 + 4] = char(0xF0);  // the first directory far past the block's end
    std::string wrongType = six;
    wrongType[6 + 10 + 12 + 2] = 4;  // the orientation as a 32-bit number
    const std::vector<std::string> blocks = {
        ExifBlock(0, false),
        ExifBlock(9, true),
        six.substr(0, 6 + 10 + 12 + 6),  // cut inside the orientation's entry
        farDirectory,
        wrongType,
        std::string("Exif\0\0XX*\0", 10),
        std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42),  // an XMP block, no EXIF
    };
    for (size_t i = 0; i < blocks.size(); i++) {
        SCOPED_TRACE(i);
        JpegPicture p = Quarters();
        p.app1 = {blocks[i]};
        WriteJpeg(dir.file("photo.jpg"), p);
        SImage si;
        ASSERT_TRUE(PictureFile::Load(si, dir.file("photo.jpg").c_str()));
        EXPECT_EQ(si.w, 48);
        EXPECT_EQ(si.h, 32);
        EXPECT_TRUE(Near(*si.Pixel(12, 8), 0xFFFF0000, 8)) << std::hex << *si.Pixel(12, 8);
    }
    EXPECT_TRUE(log.texts.empty());
}

// The first bytes of a photo hold its header and a few rows; libjpeg would make up the rest.
// Where the last scan of a progressive picture starts: its start-of-scan marker.
size_t LastScanStart(const std::string& jpeg)
{
    const size_t at = jpeg.rfind("\xFF\xDA");
    return at == std::string::npos ? 0 : at;
}

namespace {

// Each start of the file, as long as cuts says, is refused as damaged and leaves no picture.
void ExpectCutsRefused(const TempDir& dir, const std::string& whole, const std::vector<size_t>& cuts)
{
    for (size_t keep : cuts) {
        SCOPED_TRACE(keep);
        WriteTestFile(dir.file("cut.jpg"), whole.substr(0, keep));
        SImage si;
        const Outcome o = PictureFile::Load(si, dir.file("cut.jpg").c_str());
        EXPECT_FALSE(o);
        EXPECT_FALSE(si.IsValid());
        EXPECT_EQ(o.message, "File couldn't be loaded: " + dir.file("cut.jpg"));
        EXPECT_EQ(o.reason, "The picture is damaged or of a kind that cannot be read");
    }
}

}  // namespace

TEST(PictureFile, JpegThatEndsEarlyIsRefusedAsDamaged)
{
    TempDir dir;
    MessageLog log;
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        JpegPicture p{96, 96, 3, {}};
        p.progressive = progressive;
        uint32_t seed = 12345;
        for (int i = 0; i < 96 * 96 * 3; i++) {
            seed = seed * 1103515245u + 12345u;
            p.pixels.push_back(uint8_t(seed >> 24));
        }
        WriteJpeg(dir.file("photo.jpg"), p);
        const std::string whole = ReadTestFile(dir.file("photo.jpg"));
        ASSERT_GT(whole.size(), 6000u);
        std::vector<size_t> cuts = {600, whole.size() / 2, whole.size() - 40};
        // A progressive picture cut between two scans has every row, but not every detail.
        if (progressive) cuts.push_back(LastScanStart(whole));
        ExpectCutsRefused(dir, whole, cuts);
        SImage si;
        EXPECT_TRUE(PictureFile::Load(si, dir.file("photo.jpg").c_str()));
        // Only the end marker missing (a download cut at the very end): every pixel is there,
        // and the picture reads as the whole one does.
        WriteTestFile(dir.file("no-end.jpg"), whole.substr(0, whole.size() - 2));
        SImage noEnd;
        const Outcome o = PictureFile::Load(noEnd, dir.file("no-end.jpg").c_str());
        EXPECT_TRUE(o) << o.Text();
        ASSERT_TRUE(noEnd.IsValid());
        ASSERT_TRUE(si.IsValid());
        EXPECT_EQ(std::memcmp(noEnd.buf, si.buf, size_t(si.w) * size_t(si.h) * 4), 0);
    }
    EXPECT_TRUE(log.texts.empty());
}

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

}  // namespace

// Photos written by libjpeg-turbo's cjpeg as cameras and web sites write them, cut where
// downloads and copies get cut: after the last byte of data (only the end marker lost) and
// inside the data. Skipped when cjpeg is not installed.
TEST(PictureFile, PhotoWithoutItsEndMarkerReadsWholeAndOneCutInItsDataIsRefused)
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
        ExpectCutsRefused(dir, whole, cuts);
    }
}

TEST(PictureFile, JpegColourModelsComeOutOpaqueRgb)
{
    TempDir dir;
    struct Case { const char* name; std::vector<uint8_t> pixel; uint32_t expected; bool adobe = true; };
    const Case cases[] = {
        {"rgb.jpg", {200, 30, 60}, 0xFFC81E3C},
        {"grey.jpg", {128}, 0xFF808080},
        {"cmyk.jpg", {255, 0, 0, 255}, 0xFFFF0000},  // inverted inks: no cyan, full magenta and yellow
        {"cmyk-half-black.jpg", {255, 255, 0, 128}, 0xFF808000},
        // Without the Adobe marker the inks are still inverted, as print software writes them.
        {"cmyk-no-marker.jpg", {255, 0, 0, 255}, 0xFFFF0000, false},
        {"cmyk-half-black-no-marker.jpg", {255, 255, 0, 128}, 0xFF808000, false},
    };
    for (const Case& c : cases) {
        JpegPicture p{16, 8, static_cast<int>(c.pixel.size()), {}, c.adobe};
        for (int i = 0; i < 16 * 8; i++) p.pixels.insert(p.pixels.end(), c.pixel.begin(), c.pixel.end());
        WriteJpeg(dir.file(c.name), p);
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
    WriteTestFile(dir.file("empty.jpg"), "");
    for (const char* name : {"head.jpg", "junk.jpg", "empty.jpg"}) {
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
