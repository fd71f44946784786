// How a camera says its picture is to be shown: the orientation tag of the EXIF block that
// phones and cameras write into their JPEG files. The sensor's rows are stored as taken, so
// a portrait photo is stored lying on its side and every viewer turns it upright.
#pragma once

#include <cstddef>
#include <cstdint>

class ExifOrientation {
public:
    // The tag's value, 1 to 8, from the payload of an APP1 marker ("Exif\0\0" and a TIFF
    // block in either byte order). 1, as stored, for anything else: another APP1 block, a
    // damaged or truncated one, a missing tag or a value out of range.
    static int Read(const uint8_t* data, size_t size);

    // The placement of a stored w by h picture shown in orientation o (1 to 8; anything else
    // counts as 1).
    ExifOrientation(int o, int w, int h);
    // The size of the upright picture: width and height trade places for 5 to 8.
    int Width() const { return swap_ ? h_ : w_; }
    int Height() const { return swap_ ? w_ : h_; }
    // Where the stored pixel (0, y) lands in the upright picture's buffer, and how far along
    // that buffer each next pixel of the stored row lands.
    long long RowStart(int y) const;
    long long Step() const;

private:
    long long Offset(int x, int y) const;

    int o_, w_, h_;
    bool swap_;
};
