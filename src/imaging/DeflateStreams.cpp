#include "imaging/DeflateStreams.h"

#include <zlib.h>

#include <memory>

DeflateStreams::~DeflateStreams()
{
    for (z_stream* z : free_) {
        deflateEnd(z);
        delete z;
    }
}

z_stream_s* DeflateStreams::Take()
{
    {
        std::lock_guard lk(mu_);
        if (!free_.empty()) {
            z_stream* z = free_.back();
            free_.pop_back();
            if (deflateReset(z) == Z_OK) return z;
            deflateEnd(z);
            delete z;
        }
    }
    auto z = std::make_unique<z_stream>();
    // Level 6 with the filtered strategy, as PNG encoders do by default.
    if (deflateInit2(z.get(), 6, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return nullptr;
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
        ok = last ? r == Z_STREAM_END : r == Z_OK && z->avail_in == 0;
        out.resize(out.size() - z->avail_out);
    }
    Give(z);
    return ok;
}
