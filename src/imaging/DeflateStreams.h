// Raw deflate streams kept for reuse by the pieces of one long zlib stream (a PNG's pixels, a
// large packed file). Making a stream allocates some 270 KiB of tables, fresh pages that fault
// in one by one, and freeing it returns them: done for every half-megabyte piece, that was a
// fifth of the time spent compressing. A kept stream is reset instead, which gives the same
// bytes.
//
// A long input is cut into pieces that are compressed on the pixel workers at once: each piece
// starts from the 32 KiB before it as its dictionary and ends on a byte boundary (an empty
// stored block), so the pieces joined after a zlib header, with the Adler-32 of the whole
// behind them, make one ordinary zlib stream. The cut depends only on the piece size, never on
// the number of threads, so the bytes are the same on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct z_stream_s;

class DeflateStreams {
public:
    // How the streams compress. The search fields are deflateTune's; 0 keeps the level's own.
    struct Settings {
        int level = 6;
        bool filtered = true;  // the filtered strategy, for PNG's filtered rows
        int goodLength = 0, maxLazy = 0, niceLength = 0, maxChain = 0;
    };
    // deflate's reach: the dictionary each piece starts from.
    static constexpr size_t kWindow = 32768;

    // PNG's usual settings: level 6, filtered.
    DeflateStreams() = default;
    explicit DeflateStreams(const Settings& settings) : settings_(settings) {}
    DeflateStreams(const DeflateStreams&) = delete;
    DeflateStreams& operator=(const DeflateStreams&) = delete;
    ~DeflateStreams();

    // Compresses in as one piece of a stream: raw deflate primed with dict, ended on a byte
    // boundary (an empty stored block) or, when last, with the final block. Callable from
    // several threads at once; each call has a stream of its own.
    bool Piece(const uint8_t* in, size_t n, const uint8_t* dict, size_t dictLen, bool last, std::vector<uint8_t>& out);

    // Compresses data[0, n) as pieces of pieceBytes on the pixel workers: out gets one
    // compressed piece each, and adler (the Adler-32 of everything before data) is carried
    // over data. The first piece starts from dict, every later one from the bytes before it;
    // the last ends the stream when last is set. false when a stream failed or memory ran out.
    bool Pieces(const uint8_t* data, size_t n, size_t pieceBytes, const uint8_t* dict, size_t dictLen, bool last,
                std::vector<std::vector<uint8_t>>& out, uint32_t& adler);

private:
    z_stream_s* Take();
    void Give(z_stream_s* z);
    bool Tune(z_stream_s* z) const;

    Settings settings_;
    std::mutex mu_;
    std::vector<z_stream_s*> free_;
};
