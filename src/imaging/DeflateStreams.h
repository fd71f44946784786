// Raw deflate streams at PNG's usual settings, kept for reuse by the pieces of a PNG. Making
// a stream allocates some 270 KiB of tables, fresh pages that fault in one by one, and
// freeing it returns them: done for every half-megabyte piece, that was a fifth of the time
// spent compressing. A kept stream is reset instead, which gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct z_stream_s;

class DeflateStreams {
public:
    DeflateStreams() = default;
    DeflateStreams(const DeflateStreams&) = delete;
    DeflateStreams& operator=(const DeflateStreams&) = delete;
    ~DeflateStreams();

    // Compresses in as one piece of a stream: raw deflate primed with dict, ended on a byte
    // boundary (an empty stored block) or, when last, with the final block. Callable from
    // several threads at once; each call has a stream of its own.
    bool Piece(const uint8_t* in, size_t n, const uint8_t* dict, size_t dictLen, bool last, std::vector<uint8_t>& out);

private:
    z_stream_s* Take();
    void Give(z_stream_s* z);

    std::mutex mu_;
    std::vector<z_stream_s*> free_;
};
