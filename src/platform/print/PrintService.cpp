/*
 * Answers the print dialog's questions by asking the scheduler through CupsDests on each call, and
 * always adds the PDF file destination. Load gathers one destination's papers, default paper and
 * resolution, then fills each gap in order. Paper resolves a record to a destination, a paper and
 * a notice; Caps and OpenJob turn that choice into device pixels and a job. The unreachable_ flag
 * is handed to each CupsDests.
 */
#include "platform/print/PrintService.h"

#include "platform/print/CupsDests.h"
#include "platform/print/CupsPrintJob.h"

#include <cups/cups.h>

std::string PaperGoneNotice(const std::string& media, const std::string& destination, const std::string& label)
{
    return "The paper \"" + media + "\" is not offered by \"" + destination + "\" any more, so its default paper \"" +
           label + "\" is used instead.";
}

PrintService::PrintService(std::string server, double timeoutSeconds)
    : server_(std::move(server)), timeout_(timeoutSeconds)
{
}

std::vector<PrintDestination> PrintService::Destinations() const
{
    std::vector<PrintDestination> out;
    CupsDests cups(server_, timeout_, unreachable_);
    bool anyDefault = false;
    for (int i = 0; i < cups.Count(); ++i) {
        const cups_dest_t& d = cups.At(i);
        if (d.instance) continue;  // instances are option sets of a printer listed already
        out.push_back({d.name, d.is_default != 0, false});
        anyDefault = anyDefault || d.is_default;
    }
    // The PDF file is the default only when no CUPS printer is, so there is always a default, even
    // with no printers.
    out.push_back({kPdfFileDestination, !anyDefault, true});
    return out;
}

std::string PrintService::DefaultDestination() const
{
    // Each call lists the destinations afresh.
    for (const PrintDestination& d : Destinations())
        if (d.isDefault) return d.name;
    return kPdfFileDestination;
}

std::string PrintService::Resolve(const PrinterRecord& record) const
{
    // A name match wins; otherwise the default is used. Since the PDF entry is the default
    // whenever no printer is, fallback is never left empty.
    std::string fallback;
    for (const PrintDestination& d : Destinations()) {
        if (d.name == record.printer) return d.name;
        if (d.isDefault) fallback = d.name;
    }
    return fallback;
}

// The destination's papers, its default and its resolution over one connection. The PDF file
// (and a destination that is gone or lists no paper) offers the standard sizes.
PrintService::Offer PrintService::Load(const std::string& destination) const
{
    Offer offer;
    if (destination != kPdfFileDestination) {
        CupsDests cups(server_, timeout_, unreachable_);
        if (cups.Select(destination)) {
            offer.papers = cups.Papers();
            offer.defaultPaper = cups.DefaultPaper(offer.papers);
            offer.dpi = cups.Dpi();
        }
    }
    // The standard sizes replace an empty list, and the scheduler's default is cleared because it
    // may not name one of them.
    if (offer.papers.empty()) {
        offer.papers = StandardPaperSizes();
        offer.defaultPaper.clear();
    }
    // For example, with LANG set to en_US.UTF-8 the default becomes Letter, but only if this
    // destination lists it.
    if (offer.defaultPaper.empty()) {
        const std::string local = PaperForLocale(EnvironmentPaperLocale()).name;
        for (const PaperSize& p : offer.papers)
            if (p.name == local) offer.defaultPaper = local;
    }
    // This is safe because papers is never empty at this point.
    if (offer.defaultPaper.empty()) offer.defaultPaper = offer.papers.front().name;
    if (offer.dpi <= 0) offer.dpi = kDefaultPrintDpi;
    return offer;
}

const PaperSize& PrintService::Offer::Find(const std::string& name) const
{
    // The order is the record's name, then the default, both also matched without the borderless
    // suffix, then the first paper.
    if (const PaperSize* p = FindPaper(papers, name)) return *p;
    if (const PaperSize* p = FindPaper(papers, defaultPaper)) return *p;
    return papers.front();
}

std::vector<PaperSize> PrintService::Papers(const std::string& destination) const
{
    // Papers and DefaultPaper each call Load, so using both queries the scheduler twice.
    return Load(destination).papers;
}

std::string PrintService::DefaultPaper(const std::string& destination) const
{
    return Load(destination).defaultPaper;
}

PrintService::Choice PrintService::Paper(const PrinterRecord& record) const
{
    const std::string destination = Resolve(record);
    const Offer offer = Load(destination);
    Choice choice{destination, offer.Find(record.media), offer.dpi, ""};
    // An empty media quietly takes the default; a notice appears only when a named paper is not
    // found, even by its size key.
    if (!record.media.empty() && !FindPaper(offer.papers, record.media))
        choice.notice = PaperGoneNotice(record.media, destination, choice.paper.label);
    return choice;
}

PageCaps PrintService::Caps(const PrinterRecord& record, std::string* notice) const
{
    const Choice choice = Paper(record);
    if (notice) *notice = choice.notice;
    return PageCapsFor(choice.paper, record.orientation, choice.dpi);
}

std::unique_ptr<PrintJob> PrintService::OpenJob(const PrinterRecord& record,
                                                PdfPrintJob::PathChooser choosePdfPath) const
{
    // The choice is made again when the job opens, so the job uses what the destination offers
    // now.
    const Choice choice = Paper(record);
    const PageCaps caps = PageCapsFor(choice.paper, record.orientation, choice.dpi);
    if (choice.destination == kPdfFileDestination)
        return std::make_unique<PdfPrintJob>(caps, std::move(choosePdfPath));
    // The CUPS job receives the paper's name as its media option.
    return std::make_unique<CupsPrintJob>(caps, server_, timeout_, choice.destination, choice.paper.name);
}
