// Rows y0 .. y0 + n − 1 of an image as an image of their own, sharing its pixels: rows are
// contiguous, so a run of them has the layout of a whole image. Drawing into the view draws
// into the image; the view is never created anew or freed (the pixels stay the image's), and
// the image must outlive it. Given a width below the image's, the view lays its n rows that
// many pixels apart instead, from the same start: a scratch image then serves smaller pieces.
#pragma once

#include "imaging/SImage.h"

#include <cstddef>

class SImageRows {
public:
    SImageRows(SImage& of, int y0, int n) : SImageRows(of, y0, n, of.w) {}
    SImageRows(SImage& of, int y0, int n, int w)
    {
        img_.buf = of.buf + size_t(y0) * size_t(of.w);
        img_.w = w;
        img_.h = n;
    }
    ~SImageRows()
    {
        // Handed back before the image's destructor would free what it does not own.
        img_.buf = nullptr;
        img_.w = img_.h = 0;
    }
    SImageRows(const SImageRows&) = delete;
    SImageRows& operator=(const SImageRows&) = delete;

    SImage& Image() { return img_; }

private:
    SImage img_;
};
