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

// What the user reads when a stored paper is gone from its destination.
std::string PaperGoneNotice(const std::string& media, const std::string& destination, const std::string& label);

class PrintService {
public:
    // server: a host or local socket path; empty for CUPS's configured server.
    explicit PrintService(std::string server = "", double timeoutSeconds = 3.0);

    // The CUPS printers in CUPS's order, then the PDF file; exactly one is the default.
    std::vector<PrintDestination> Destinations() const;
    std::string DefaultDestination() const;
    // The destination the record names, or the default when it names none that exists.
    std::string Resolve(const PrinterRecord& record) const;

    // The papers the destination offers (the standard sizes for the PDF file), each size once
    // under its usual name.
    std::vector<PaperSize> Papers(const std::string& destination) const;
    // The name of the paper the destination uses when the record names none.
    std::string DefaultPaper(const std::string& destination) const;

    // The paper a record prints on: its own while its destination offers it, otherwise the
    // destination's default (the locale's for the PDF file), with a notice that says so.
    struct Choice {
        std::string destination;
        PaperSize paper;
        int dpi = kDefaultPrintDpi;
        std::string notice;  // empty when the record's own paper is used
    };
    Choice Paper(const PrinterRecord& record) const;
    // The page of that paper at the destination's resolution (300 dpi when it names none), in
    // the record's orientation, inside the destination's margins.
    PageCaps Caps(const PrinterRecord& record, std::string* notice = nullptr) const;

    // A job for the record's destination. For the PDF file, choosePdfPath is asked for the file
    // when the document begins.
    std::unique_ptr<PrintJob> OpenJob(const PrinterRecord& record, PdfPrintJob::PathChooser choosePdfPath) const;

private:
    struct Offer {
        std::vector<PaperSize> papers;  // never empty
        std::string defaultPaper;
        int dpi = kDefaultPrintDpi;
        // The paper of that name, or the default.
        const PaperSize& Find(const std::string& name) const;
    };
    Offer Load(const std::string& destination) const;

    std::string server_;
    double timeout_;
    mutable bool unreachable_ = false;  // found so once: not asked again
};
