#include "imaging/PngWriter.h"

#include "platform/ThreadPool.h"
#include "platform/kernels/ImagePrims.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// About half a megabyte of rows per compressed piece: large enough that starting a stream
// costs nothing in size, small enough that a batch of one piece per thread stays small.
constexpr size_t kPieceBytes = size_t(1) << 19;
constexpr size_t kWindow = DeflateStreams::kWindow;

void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

} // namespace

uint32_t PngWriter::PixelsPerMetre(int dpi)
{
    if (dpi <= 0) return 0;
    return static_cast<uint32_t>(std::floor(dpi * 100.0 / 2.54 + 0.5));
}

int PngWriter::Chunk(const char* type, const uint8_t* data, size_t n)
{
    uint8_t head[8];
    Put32(head, uint32_t(n));
    std::memcpy(head + 4, type, 4);
    uint32_t crc = uint32_t(crc32(0, head + 4, 4));
    if (n) crc = uint32_t(crc32(crc, data, uInt(n)));
    uint8_t tail[4];
    Put32(tail, crc);
    return std::fwrite(head, 1, 8, fp_) == 8 && (n == 0 || std::fwrite(data, 1, n, fp_) == n) &&
           std::fwrite(tail, 1, 4, fp_) == 4;
}

int PngWriter::Begin(FILE* fp, int w, int h, int alpha, uint32_t ppm)
{
    failed_ = 1;
    // Rows of more than four million pixels are beyond any image of the program.
    if (!fp || w <= 0 || h <= 0 || w > (1 << 22)) return 0;
    fp_ = fp;
    bpp_ = alpha ? 4 : 3;
    rowBytes_ = size_t(w) * size_t(bpp_);
    h_ = h;
    written_ = inBatch_ = 0;
    adler_ = 1;
    started_ = false;
    dict_.clear();
    pieceRows_ = int(std::max<size_t>(1, kPieceBytes / rowBytes_));
    batchRows_ = pieceRows_ * ThreadPool::Get().Threads();
    try {
        raw_.assign(rowBytes_ * size_t(batchRows_ + 1), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t ihdr[13];
    Put32(ihdr, uint32_t(w));
    Put32(ihdr + 4, uint32_t(h));
    ihdr[8] = 8;                 // bits a channel
    ihdr[9] = alpha ? 6 : 2;     // RGBA or RGB
    ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filters, not interlaced
    if (std::fwrite(kSignature, 1, 8, fp_) != 8 || !Chunk("IHDR", ihdr, sizeof ihdr)) return 0;
    if (ppm > 0) {
        uint8_t phys[9];
        Put32(phys, ppm);
        Put32(phys + 4, ppm);
        phys[8] = 1;  // metres
        if (!Chunk("pHYs", phys, sizeof phys)) return 0;
    }
    failed_ = 0;
    return 1;
}

int PngWriter::WriteRow(const uint8_t* row)
{
    if (failed_ || !row || written_ >= h_) return 0;
    // A full batch is compressed only when the next row arrives, so that the last batch,
    // the one that ends the stream, is never empty.
    if (inBatch_ == batchRows_ && !Flush(false)) return 0;
    std::memcpy(&raw_[rowBytes_ * size_t(inBatch_ + 1)], row, rowBytes_);
    inBatch_++;
    written_++;
    return 1;
}

int PngWriter::End()
{
    if (failed_ || written_ != h_) return 0;
    if (!Flush(true)) return 0;
    failed_ = 1;
    if (!Chunk("IEND", nullptr, 0)) return 0;
    failed_ = 0;
    return 1;
}

bool PngWriter::FilterBatch()
{
    const size_t stride = rowBytes_ + 1;
    std::atomic<bool> failed{false};
    ParallelRows(inBatch_, int64_t(rowBytes_ / size_t(bpp_)), [&](int y0, int y1) {
        for (int y = y0; y < y1; y++)
            if (prim::PngFilterRow(&raw_[rowBytes_ * size_t(y + 1)], &raw_[rowBytes_ * size_t(y)], int(rowBytes_),
                                   bpp_, &filtered_[stride * size_t(y)]) != prim::kOk)
                failed = true;
    });
    return !failed;
}

bool PngWriter::DeflateBatch(bool last)
{
    const size_t stride = rowBytes_ + 1, total = stride * size_t(inBatch_);
    // The first piece starts from the previous batch's tail.
    if (!streams_.Pieces(filtered_.data(), total, stride * size_t(pieceRows_), dict_.data(), dict_.size(), last, out_, adler_))
        return false;
    // The stream's last 32 KiB so far: the old tail and this batch together.
    std::vector<uint8_t> tail(dict_);
    tail.insert(tail.end(), filtered_.end() - std::min(total, kWindow), filtered_.end());
    dict_.assign(tail.end() - std::min(tail.size(), kWindow), tail.end());
    return true;
}

int PngWriter::Flush(bool last)
{
    failed_ = 1;
    try {
        filtered_.resize((rowBytes_ + 1) * size_t(inBatch_));
        if (!FilterBatch() || !DeflateBatch(last)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!started_) {
        // Deflate with a 32 KiB window at the default level.
        static const uint8_t kZlibHeader[2] = {0x78, 0x9C};
        if (!Chunk("IDAT", kZlibHeader, 2)) return 0;
        started_ = true;
    }
    for (const std::vector<uint8_t>& piece : out_)
        if (!piece.empty() && !Chunk("IDAT", piece.data(), piece.size())) return 0;
    if (last) {
        uint8_t check[4];
        Put32(check, adler_);
        if (!Chunk("IDAT", check, 4)) return 0;
    }
    // The batch's last row is the row above the next batch.
    std::memcpy(raw_.data(), &raw_[rowBytes_ * size_t(inBatch_)], rowBytes_);
    inBatch_ = 0;
    failed_ = 0;
    return 1;
}
