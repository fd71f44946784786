#include "platform/print/PrintService.h"

#include "platform/print/CupsConnection.h"
#include "platform/print/CupsPrintJob.h"

#include <cups/cups.h>

#include <cmath>

namespace {

// A path that is never a socket: the connection gives up at once.
const char* const kNoServer = "/nonexistent/quillane/no-scheduler";

// The scheduler's destinations over one bounded connection; empty when there is no scheduler.
// A scheduler found unreachable once is not asked again by the same service, so a hung one
// costs one timeout, not one per question.
class CupsDests {
public:
    CupsDests(const std::string& server, double timeout, bool& unreachable)
        : connection_(unreachable ? kNoServer : server, timeout)
    {
        unreachable = !connection_.Http();
        if (connection_.Http()) count_ = cupsGetDests2(connection_.Http(), &dests_);
        if (count_ < 0) count_ = 0;
    }
    ~CupsDests()
    {
        if (info_) cupsFreeDestInfo(info_);
        if (dests_) cupsFreeDests(count_, dests_);
    }
    CupsDests(const CupsDests&) = delete;
    CupsDests& operator=(const CupsDests&) = delete;

    int Count() const { return count_; }
    const cups_dest_t& At(int i) const { return dests_[i]; }
    http_t* Http() const { return connection_.Http(); }

    // Selects a destination by name for the questions below; false when there is none.
    bool Select(const std::string& name)
    {
        dest_ = name.empty() ? nullptr : cupsGetDest(name.c_str(), nullptr, count_, dests_);
        if (dest_) info_ = cupsCopyDestInfo(Http(), dest_);
        return dest_ && info_;
    }

    bool Paper(const std::string& media, PaperSize& out) const
    {
        cups_size_t size;
        const bool found = (!media.empty() && cupsGetDestMediaByName(Http(), dest_, info_, media.c_str(),
                                                                     CUPS_MEDIA_FLAGS_DEFAULT, &size)) ||
                           cupsGetDestMediaDefault(Http(), dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        if (found) out = ToPaper(size);
        return found;
    }

    std::vector<PaperSize> Papers() const
    {
        std::vector<PaperSize> out;
        const int n = cupsGetDestMediaCount(Http(), dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < n; ++i) {
            cups_size_t size;
            if (!cupsGetDestMediaByIndex(Http(), dest_, info_, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) continue;
            PaperSize p = ToPaper(size);
            bool seen = false;  // borderless and other variants repeat a name
            for (const PaperSize& q : out) seen = seen || q.name == p.name;
            if (!seen) out.push_back(std::move(p));
        }
        return out;
    }

    // Dots per inch of the default resolution; 0 when the printer names none.
    int Dpi() const
    {
        ipp_attribute_t* attr = cupsFindDestDefault(Http(), dest_, info_, "printer-resolution");
        if (!attr) return 0;
        int yres = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int xres = ippGetResolution(attr, 0, &yres, &units);
        return units == IPP_RES_PER_CM ? static_cast<int>(std::lround(xres * 2.54)) : xres;
    }

private:
    PaperSize ToPaper(cups_size_t& size) const
    {
        const char* label = cupsLocalizeDestMedia(Http(), dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        return {size.media, label ? label : size.media, size.width, size.length,
                size.left, size.top, size.right, size.bottom};
    }

    CupsConnection connection_;
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

const PaperSize& PdfPaper(const std::string& media)
{
    const PaperSize* p = FindStandardPaper(media);
    return p ? *p : PaperForLocale(EnvironmentPaperLocale());
}

} // namespace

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
    out.push_back({kPdfFileDestination, !anyDefault, true});
    return out;
}

std::string PrintService::DefaultDestination() const
{
    for (const PrintDestination& d : Destinations())
        if (d.isDefault) return d.name;
    return kPdfFileDestination;
}

std::string PrintService::Resolve(const PrinterRecord& record) const
{
    std::string fallback;
    for (const PrintDestination& d : Destinations()) {
        if (d.name == record.printer) return d.name;
        if (d.isDefault) fallback = d.name;
    }
    return fallback;
}

std::vector<PaperSize> PrintService::Papers(const std::string& destination) const
{
    if (destination == kPdfFileDestination) return StandardPaperSizes();
    CupsDests cups(server_, timeout_, unreachable_);
    if (!cups.Select(destination)) return StandardPaperSizes();
    std::vector<PaperSize> papers = cups.Papers();
    return papers.empty() ? StandardPaperSizes() : papers;
}

std::string PrintService::DefaultPaper(const std::string& destination) const
{
    if (destination != kPdfFileDestination) {
        CupsDests cups(server_, timeout_, unreachable_);
        PaperSize paper;
        if (cups.Select(destination) && cups.Paper("", paper)) return paper.name;
    }
    return PaperForLocale(EnvironmentPaperLocale()).name;
}

PageCaps PrintService::Caps(const PrinterRecord& record) const
{
    const std::string destination = Resolve(record);
    if (destination != kPdfFileDestination) {
        CupsDests cups(server_, timeout_, unreachable_);
        PaperSize paper;
        if (cups.Select(destination) && cups.Paper(record.media, paper)) {
            const int dpi = cups.Dpi();
            return PageCapsFor(paper, record.orientation, dpi > 0 ? dpi : kDefaultPrintDpi);
        }
    }
    return PageCapsFor(PdfPaper(record.media), record.orientation, kDefaultPrintDpi);
}

std::unique_ptr<PrintJob> PrintService::OpenJob(const PrinterRecord& record,
                                                PdfPrintJob::PathChooser choosePdfPath) const
{
    const std::string destination = Resolve(record);
    const PageCaps caps = Caps(record);
    if (destination == kPdfFileDestination) return std::make_unique<PdfPrintJob>(caps, std::move(choosePdfPath));
    return std::make_unique<CupsPrintJob>(caps, server_, timeout_, destination, record.media);
}
