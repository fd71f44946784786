/*
 * Holds the print setup dialog's current destination, paper and orientation as indexes into lists
 * loaded from the PrintService. It starts from a stored record and turns the choices back into
 * one. Choosing another destination reloads its papers and keeps the chosen paper when the new
 * destination offers it.
 */
#include "platform/print/PrintSetupChoices.h"

PrintSetupChoices::PrintSetupChoices(const PrintService& service, const PrinterRecord& record)
    : service_(service), destinations_(service.Destinations())
{
    const std::string chosen = service.Resolve(record);
    for (size_t i = 0; i < destinations_.size(); ++i)
        if (destinations_[i].name == chosen) destination_ = static_cast<int>(i);
    // Any value other than landscape counts as portrait.
    orientation_ = record.orientation == kLandscape ? kLandscape : kPortrait;
    LoadPapers(record.media);
    // This builds the same notice that PrintService::Paper gives for a paper that is gone.
    if (!record.media.empty() && !FindPaper(papers_, record.media))
        notice_ = PaperGoneNotice(record.media, destinations_[destination_].name, papers_[paper_].label);
}

void PrintSetupChoices::LoadPapers(const std::string& keep)
{
    const std::string& name = destinations_[destination_].name;
    papers_ = service_.Papers(name);
    const std::string fallback = service_.DefaultPaper(name);
    // The paper to keep is tried first, then the destination's default, and otherwise index 0.
    const PaperSize* found = FindPaper(papers_, keep);
    if (!found) found = FindPaper(papers_, fallback);
    // The pointer difference from the start of papers_ gives the index.
    paper_ = found ? static_cast<int>(found - papers_.data()) : 0;
}

void PrintSetupChoices::SelectDestination(int index)
{
    // Choosing the current destination again does nothing, so no reload happens.
    if (index < 0 || index >= static_cast<int>(destinations_.size()) || index == destination_) return;
    // The current paper's name is taken before the list is replaced.
    const std::string keep = papers_.empty() ? std::string() : papers_[paper_].name;
    destination_ = index;
    LoadPapers(keep);
}

void PrintSetupChoices::SelectPaper(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < static_cast<int>(papers_.size())) paper_ = index;
}

void PrintSetupChoices::SelectOrientation(int orientation)
{
    orientation_ = orientation == kLandscape ? kLandscape : kPortrait;
}

PrinterRecord PrintSetupChoices::Record() const
{
    PrinterRecord r;
    r.printer = destinations_[destination_].name;
    r.media = papers_.empty() ? std::string() : papers_[paper_].name;
    r.orientation = orientation_;
    return r;
}
