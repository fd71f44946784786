// A print job written as a PDF file: one PDF page per page, the sheet's size, each band an
// image placed at its device position. The file is written through AtomicFile and takes its
// place when the document ends, so a cancelled or failed job leaves an earlier file of that
// name as it was.
#pragma once

#include "platform/AtomicFile.h"
#include "platform/print/PrintJob.h"

#include <functional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

class PdfPrintJob : public PrintJob {
public:
    // Asked for the file when the document begins; an empty answer cancels the job.
    using PathChooser = std::function<std::string(const std::string& title)>;

    PdfPrintJob(const PageCaps& caps, PathChooser choosePath);
    ~PdfPrintJob() override;

    // The file the finished document was written to (empty until then).
    const std::string& Path() const { return path_; }

protected:
    bool OnBeginDoc(const std::string& title, PrintResult& failure) override;
    bool OnBeginPage() override;
    bool OnPutBand(int x, int y, const PrintBand& band) override;
    bool OnEndPage() override;
    bool OnEndDoc() override;
    void Discard() override;

private:
    bool Healthy() const;
    void Close();

    PathChooser choosePath_;
    std::string target_, path_;
    AtomicFile file_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};
