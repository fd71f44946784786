// The printers the user can print to: the CUPS destinations and, always, "Print to PDF file",
// so that printing works on a machine without printers or without a scheduler. Every question
// to the scheduler is bounded by the service's timeout.
#pragma once

#include "platform/print/PaperSize.h"
#include "platform/print/PdfPrintJob.h"
#include "platform/print/PrinterRecord.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kPdfFileDestination = "Print to PDF file";

struct PrintDestination {
    std::string name;
    bool isDefault = false;
    bool isPdfFile = false;
};

class PrintService {
public:
    // server: a host or local socket path; empty for CUPS's configured server.
    explicit PrintService(std::string server = "", double timeoutSeconds = 3.0);

    // The CUPS printers in CUPS's order, then the PDF file; exactly one is the default.
    std::vector<PrintDestination> Destinations() const;
    std::string DefaultDestination() const;
    // The destination the record names, or the default when it names none that exists.
    std::string Resolve(const PrinterRecord& record) const;

    // The papers the destination offers (the standard sizes for the PDF file).
    std::vector<PaperSize> Papers(const std::string& destination) const;
    // The name of the paper the destination uses when the record names none.
    std::string DefaultPaper(const std::string& destination) const;
    // The record's paper (or the destination's default, or the locale's) at the destination's
    // resolution (300 dpi when it names none), in the record's orientation.
    PageCaps Caps(const PrinterRecord& record) const;

    // A job for the record's destination. For the PDF file, choosePdfPath is asked for the file
    // when the document begins.
    std::unique_ptr<PrintJob> OpenJob(const PrinterRecord& record, PdfPrintJob::PathChooser choosePdfPath) const;

private:
    std::string server_;
    double timeout_;
    mutable bool unreachable_ = false;  // found so once: not asked again
};
