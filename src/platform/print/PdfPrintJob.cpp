/*
 * Renders a print job into a PDF through a cairo PDF surface whose output streams into an
 * AtomicFile. OnBeginDoc asks the chooser for a path, opens the file and makes a surface the size
 * of the sheet in points. Each band becomes an image painted at its device position, under a
 * pixel-to-point scale and clipped to the printable area. OnEndDoc finishes the surface and
 * commits the file, and only then sets Path(). Any failure leaves the cleanup to Discard.
 */
#include "platform/print/PdfPrintJob.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>

namespace {

// Device pixels to PDF points (1/72 inch).
double Points(int pixels, int dpi)
{
    // For example, 2480 pixels at 300 dpi give 2480 * 72 / 300 = 595.2 points.
    return pixels * 72.0 / dpi;
}

cairo_status_t WriteToFile(void* file, const unsigned char* data, unsigned int length)
{
    // A false Write turns into a cairo write error, which puts the surface in an error state that
    // Healthy and OnEndDoc then see.
    return static_cast<AtomicFile*>(file)->Write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

PdfPrintJob::PdfPrintJob(const PageCaps& caps, PathChooser choosePath)
    : PrintJob(caps), choosePath_(std::move(choosePath))
{
}

PdfPrintJob::~PdfPrintJob()
{
    Discard();
}

bool PdfPrintJob::Healthy() const
{
    // cairo records errors in the objects rather than failing each call, so the status is checked
    // after every step.
    return surface_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

void PdfPrintJob::Close()
{
    if (cr_) cairo_destroy(cr_);
    if (surface_) {
        // Finishing flushes the last output into the file before the surface is freed.
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    cr_ = nullptr;
    surface_ = nullptr;
}

bool PdfPrintJob::OnBeginDoc(const std::string& title, PrintResult& failure)
{
    const PageCaps& caps = Caps();
    // The failure is preset to Failed, so every false return below reports Failed except the
    // empty-path case.
    failure = PrintResult::Failed;
    if (caps.dpi <= 0 || caps.paperWidth <= 0 || caps.paperHeight <= 0) return false;
    target_ = choosePath_ ? choosePath_(title) : std::string();
    if (target_.empty()) {
        failure = PrintResult::Cancelled;
        return false;
    }
    if (!file_.Open(target_)) return false;
    surface_ = cairo_pdf_surface_create_for_stream(WriteToFile, &file_, Points(caps.paperWidth, caps.dpi),
                                                   Points(caps.paperHeight, caps.dpi));
    cr_ = cairo_create(surface_);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quillane");
    if (Healthy()) return true;
    // PrintJob::BeginDoc does not call Discard when this hook fails, so the surface and file must
    // be released here.
    Discard();
    return false;
}

bool PdfPrintJob::OnBeginPage()
{
    return Healthy();
}

bool PdfPrintJob::OnPutBand(int x, int y, const PrintBand& band)
{
    const PageCaps& caps = Caps();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, band.width, band.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    // cairo's RGB24 is the band's own layout: 32 bits per pixel, red in bits 16 to 23.
    unsigned char* dst = cairo_image_surface_get_data(image);
    const int dstStride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < band.height; ++row)
        std::memcpy(dst + size_t(row) * dstStride, band.pixels + size_t(row) * band.stride, size_t(band.width) * 4);
    // This tells cairo that the image data was written directly.
    cairo_surface_mark_dirty(image);

    cairo_save(cr_);
    // From here on, coordinates are device pixels.
    cairo_scale(cr_, 72.0 / caps.dpi, 72.0 / caps.dpi);
    // Device pixels outside the printable area are not the program's to paint.
    cairo_rectangle(cr_, caps.offsetX, caps.offsetY, caps.width, caps.height);
    cairo_clip(cr_);
    // x and y are relative to the printable area, so the offset places the band on the sheet.
    cairo_set_source_surface(cr_, image, caps.offsetX + x, caps.offsetY + y);
    // Pixels stay pixels: a viewer or printer must not smooth one band into the next.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr_, caps.offsetX + x, caps.offsetY + y, band.width, band.height);
    cairo_fill(cr_);
    // Restoring drops the clip and the scale, so the next band starts from points again.
    cairo_restore(cr_);
    cairo_surface_destroy(image);
    return Healthy();
}

bool PdfPrintJob::OnEndPage()
{
    cairo_show_page(cr_);
    return Healthy();
}

bool PdfPrintJob::OnEndDoc()
{
    // The context is freed before the surface is finished.
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    // Checked after finish, because the final write can fail there.
    const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (!ok || !file_.Commit()) {
        Discard();
        return false;
    }
    // Path() is set only once the file is in place.
    path_ = target_;
    return true;
}

void PdfPrintJob::Discard()
{
    // Close runs before Abandon, so cairo writes nothing into a file that is already given up.
    Close();
    file_.Abandon();
}
