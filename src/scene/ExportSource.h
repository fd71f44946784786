// What the raster export needs of a document: the export rectangle at a scale, rendering a
// part of it into an image, and the header fields that decide the file's look.
#pragma once

#include "platform/Rect.h"

#include <cstdint>

class SImage;

class ExportSource {
public:
    virtual ~ExportSource() = default;

    // The rectangle to export, in document pixels at scale.
    virtual Rect GetExportRect(float scale) = 0;
    // Renders the document at scale into img (created and cleared by the caller), document
    // pixel p landing on img pixel p + offset. 0 on success.
    virtual int ExportRender(SImage& img, Point offset, float scale) = 0;
    // Rows of the strips a banded export of a target w pixels wide draws at once; by default
    // pieces of a few million pixels in whole rows.
    virtual int StripRows(int w, float scale);
    // How far beyond a window, in pixels at scale, the document's effects work: every strip
    // draws that margin above and below it again, so strips are made several margins tall
    // where memory allows. None by default.
    virtual int Reach(float scale);
    // Marks the document's cached view stale.
    virtual void InvalidateView() = 0;

    virtual int Transparent() const = 0;
    // The background colour as 0x00RRGGBB.
    virtual uint32_t Background() const = 0;
    // Resolution in dots per inch.
    virtual int Dpi() const = 0;
};
