/*
 * Keeps a mutex-guarded pool of raw deflate streams: Take reuses a pooled stream after a reset or
 * creates a new one, and Give returns it. Piece compresses one block on a borrowed stream. Pieces
 * cuts a long input into fixed-size pieces, compresses them in parallel and folds their Adler-32
 * sums into the caller's value.
 */
#include "imaging/DeflateStreams.h"

#include "platform/ThreadPool.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

DeflateStreams::~DeflateStreams()
{
    for (z_stream* z : free_) {
        deflateEnd(z);
        delete z;
    }
}

// A reset puts the level's own search back, so the tuning is set again on every stream taken.
bool DeflateStreams::Tune(z_stream_s* z) const
{
    const Settings& s = settings_;
    return s.maxChain == 0 || deflateTune(z, s.goodLength, s.maxLazy, s.niceLength, s.maxChain) == Z_OK;
}

z_stream_s* DeflateStreams::Take()
{
    {
        std::lock_guard lk(mu_);
        if (!free_.empty()) {
            z_stream* z = free_.back();
            free_.pop_back();
            // A stream that fails to reset or retune is destroyed and replaced by a new one below.
            if (deflateReset(z) == Z_OK && Tune(z)) return z;
            deflateEnd(z);
            delete z;
        }
    }
    auto z = std::make_unique<z_stream>();
    const int strategy = settings_.filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY;
    // A windowBits of -15 makes raw deflate with a 32 KiB window and no zlib header or trailer.
    if (deflateInit2(z.get(), settings_.level, Z_DEFLATED, -15, 8, strategy) != Z_OK) return nullptr;
    if (!Tune(z.get())) {
        deflateEnd(z.get());
        return nullptr;
    }
    return z.release();
}

void DeflateStreams::Give(z_stream_s* z)
{
    std::lock_guard lk(mu_);
    try {
        free_.push_back(z);
    } catch (...) {
        deflateEnd(z);
        delete z;
    }
}

bool DeflateStreams::Piece(const uint8_t* in, size_t n, const uint8_t* dict, size_t dictLen, bool last,
                           std::vector<uint8_t>& out)
{
    z_stream* z = Take();
    if (!z) return false;
    bool ok = dictLen == 0 || deflateSetDictionary(z, dict, uInt(dictLen)) == Z_OK;
    if (ok) {
        try {
            // The buffer is sized so that one deflate call can take all the input plus the sync
            // flush's empty stored block.
            out.resize(deflateBound(z, uLong(n)) + 16);
        } catch (...) {
            Give(z);
            throw;
        }
        z->next_in = const_cast<uint8_t*>(in);
        z->avail_in = uInt(n);
        z->next_out = out.data();
        z->avail_out = uInt(out.size());
        const int r = deflate(z, last ? Z_FINISH : Z_SYNC_FLUSH);
        // A sync-flushed piece must consume all its input; the last piece must reach the end of
        // the stream.
        ok = last ? r == Z_STREAM_END : r == Z_OK && z->avail_in == 0;
        out.resize(out.size() - z->avail_out);
    }
    Give(z);
    return ok;
}

bool DeflateStreams::Pieces(const uint8_t* data, size_t n, size_t pieceBytes, const uint8_t* dict, size_t dictLen,
                            bool last, std::vector<std::vector<uint8_t>>& out, uint32_t& adler)
{
    pieceBytes = std::max<size_t>(pieceBytes, 1);
    // Ceiling division: n = 1,000,000 with pieceBytes 524,288 gives 2 pieces, while n = 0 gives
    // none and leaves adler unchanged.
    const size_t pieces = (n + pieceBytes - 1) / pieceBytes;
    std::vector<uint32_t> adlers;
    try {
        out.resize(pieces);
        adlers.assign(pieces, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::atomic<bool> failed{false};
    ThreadPool::Get().For(int64_t(pieces), 1, [&](int64_t p0, int64_t p1) {
        for (int64_t p = p0; p < p1 && !failed; p++) {
            const size_t begin = pieceBytes * size_t(p), end = std::min(n, begin + pieceBytes);
            // Later pieces are primed with up to 32 KiB taken from just before them; the first
            // piece uses dict.
            const size_t back = std::min(begin, kWindow);
            const uint8_t* from = p ? data + begin - back : dict;
            // Each piece's Adler-32 starts from 1 and is combined in order below, so the threads
            // share no running sum.
            adlers[size_t(p)] = uint32_t(adler32(1, data + begin, uInt(end - begin)));
            try {
                if (!Piece(data + begin, end - begin, from, p ? back : dictLen, last && size_t(p) + 1 == pieces, out[size_t(p)]))
                    failed = true;
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        }
    });
    if (failed) return false;
    for (size_t p = 0; p < pieces; p++) {
        // The last piece may be shorter than pieceBytes, and adler32_combine needs each piece's
        // exact length.
        const size_t len = std::min(n, pieceBytes * (p + 1)) - pieceBytes * p;
        adler = uint32_t(adler32_combine(adler, adlers[p], z_off_t(len)));
    }
    return true;
}
