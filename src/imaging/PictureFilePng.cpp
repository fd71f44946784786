// PNG through libpng. libpng reports errors by a long jump, so every function that sets the
// jump point keeps only trivially destructible locals; what must be freed lives in the caller.
#include "imaging/PictureFile.h"

#include "imaging/Base64.h"
#include "imaging/PngWriter.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Errors and warnings are not shown: a damaged picture is simply absent.
[[noreturn]] void PngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuietWarning(png_structp, png_const_charp) {}

struct MemSource {
    const unsigned char* p;
    size_t sz;
};

// The read function for pictures in memory: a request beyond the block fails the decoding
// like a truncated file would.
void PngReadMem(png_structp png, png_bytep out, png_size_t sz)
{
    auto* src = static_cast<MemSource*>(png_get_io_ptr(png));
    if (sz == 0 || sz > src->sz) png_error(png, "truncated picture");
    std::memcpy(out, src->p, sz);
    src->p += sz;
    src->sz -= sz;
}

// Ancillary chunks (texts, profiles) larger than this are refused before libpng allocates
// them, and no more than kMaxChunks of them are kept.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxChunks = 1000;
// Deflate expands its input at most about 1032 times: a file shorter than its pixels divided
// by this cannot hold them, however it claims to, and is refused before the image is made.
constexpr long long kMaxInflation = 1100;

// Limits every decoder gets before the first byte is read. libpng allocates a text or
// profile chunk at the length its header claims, whatever the limit above says; none of them
// matters for the pixels, so they are skipped unread (skipping a claimed 2 GB stops at the
// end of the data).
void LimitPng(png_structp png)
{
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxChunks);
    static const png_byte skipped[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0,
                                       'i', 'C', 'C', 'P', 0, 's', 'P', 'L', 'T', 0, 'e', 'X', 'I', 'f', 0,
                                       'p', 'C', 'A', 'L', 0, 's', 'C', 'A', 'L', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skipped, static_cast<int>(sizeof skipped / 5));
}

// Whether input bytes can hold the pixel data of the header just read.
bool DataCanHoldPixels(png_structp png, png_infop info, long long input)
{
    const long long pw = png_get_image_width(png, info), ph = png_get_image_height(png, info);
    const long long bits = pw * ph * png_get_bit_depth(png, info) * png_get_channels(png, info);
    return bits / 8 / kMaxInflation <= input;
}

// Whether every chunk of a PNG file in memory lies inside it. The simplified reader, which
// takes no limits, would otherwise allocate what a chunk's header claims.
bool ChunksFit(const uint8_t* p, size_t size)
{
    size_t at = 8;  // the signature
    while (at + 12 <= size) {
        const size_t len = size_t(p[at]) << 24 | size_t(p[at + 1]) << 16 | size_t(p[at + 2]) << 8 | p[at + 3];
        if (len > size - at - 12) return false;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0) return true;
        at += 12 + len;
    }
    return at == size;
}

// Every colour type and depth is read as 8-bit blue, green, red, alpha, which is the byte
// order of the image's pixels, straight into the image's rows. input is the size of the
// whole file.
int DecodePng(png_structp png, png_infop info, SImage& si, std::vector<png_bytep>& rows, long long input)
{
    if (setjmp(png_jmpbuf(png))) return 0;
    png_read_info(png, info);
    const png_uint_32 pw = png_get_image_width(png, info), ph = png_get_image_height(png, info);
    if (pw == 0 || ph == 0 || static_cast<long long>(pw) * ph > PictureFile::kMaxPixels) return 0;
    if (!DataCanHoldPixels(png, info, input)) return 0;
    const int type = png_get_color_type(png, info);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_scale_16(png);
    png_set_packing(png);
    png_set_expand(png);
    png_set_bgr(png);
    png_set_gray_to_rgb(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != static_cast<size_t>(pw) * 4)
        return 0;
    if (!VERI_T("Create(pw, ph)", si.Create(static_cast<int>(pw), static_cast<int>(ph)))) return 0;
    rows.resize(ph);
    for (png_uint_32 y = 0; y < ph; y++) rows[y] = reinterpret_cast<png_bytep>(si.buf + static_cast<size_t>(y) * pw);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    if (alpha) si.Premultiply();
    return 1;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

int EncodePngFile(FILE* fp, SImage& si, int flatten, uint32_t bg)
{
    PngWriter out;
    if (!out.Begin(fp, si.w, si.h, !flatten, 0)) return 0;
    // The row type chooses the layout: 0 straight RGBA, 1 RGB over the background.
    const int rowType = flatten ? 1 : 0;
    for (int y = 0; y < si.h; y++)
        if (!out.WriteRow(si.ExportRow(y, bg, rowType))) return 0;
    return out.End();
}

// The PNG file of w by h straight-alpha pixels, blue in the lowest byte.
int EncodePngMemory(const uint32_t* px, int w, int h, std::vector<unsigned char>& png)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    const void* buf = px;
    if (!VERI_T("png_image_write_to_memory(&image,NULL,&size,0,buf,0,NULL)",
                png_image_write_to_memory(&image, nullptr, &size, 0, buf, 0, nullptr)))
        return 0;
    png.resize(size);
    if (!VERI_T("png_image_write_to_memory(&image,png,&size,0,buf,0,NULL)",
                png_image_write_to_memory(&image, png.data(), &size, 0, buf, 0, nullptr)))
        return 0;
    png.resize(size);
    return 1;
}

}  // namespace

int PictureFile::ReadPng(SImage& si, const char* path, const void* data, int size)
{
    FilePtr fp;
    MemSource src{static_cast<const unsigned char*>(data), size > 0 ? static_cast<size_t>(size) : 0};
    if (path) {
        fp.reset(std::fopen(path, "rb"));
        if (!fp) return 0;
    } else if (!VERI_T("b != NULL", data != nullptr)) {
        return 0;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 0;
    }
    LimitPng(png);
    long long input = static_cast<long long>(src.sz);
    if (fp) {
        png_init_io(png, fp.get());
        input = PictureFile::OpenFileSize(fp.get());
    } else {
        png_set_read_fn(png, &src, PngReadMem);
    }
    std::vector<png_bytep> rows;
    int ok = DecodePng(png, info, si, rows, input);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) si.Free();
    return ok;
}

int PictureFile::Enc64Png(SImage& si, std::string& out)
{
    out.clear();
    if (!si.buf || si.w <= 0 || si.h <= 0) return 0;
    si.Unpremultiply();
    std::vector<unsigned char> png;
    if (!EncodePngMemory(si.buf, si.w, si.h, png) || png.size() > 0x7fffffff) return 0;
    out = Base64Encode(static_cast<int>(png.size()), png.data());
    return out.empty() ? 0 : 1;
}

std::vector<uint8_t> PictureFile::EncPng(const PixelBuffer& pb)
{
    std::vector<uint8_t> png;
    if (pb.Empty() || pb.pixels.size() != static_cast<size_t>(pb.width) * pb.height ||
        !EncodePngMemory(pb.pixels.data(), pb.width, pb.height, png))
        png.clear();
    return png;
}

std::optional<PixelBuffer> PictureFile::DecPng(const std::vector<uint8_t>& bytes)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !ChunksFit(bytes.data(), bytes.size()) ||
        !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    const long long pixels = static_cast<long long>(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || pixels > kMaxPixels ||
        pixels / 8 / kMaxInflation > static_cast<long long>(bytes.size())) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA;
    PixelBuffer pb(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, pb.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pb;
}

int PictureFile::WritePng(SImage& si, const char* path, int flatten, uint32_t bg)
{
    if (!si.buf || si.w <= 0 || si.h <= 0) return 0;
    FILE* fp = std::fopen(path, "wb");
    if (!fp) return 0;
    int ok = EncodePngFile(fp, si, flatten, bg);
    if (std::fclose(fp) != 0) ok = 0;
    if (!ok) std::remove(path);  // no half-written picture is left behind
    return ok;
}
