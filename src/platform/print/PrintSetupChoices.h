// What the print-setup dialog offers and what the user has chosen in it: the destination, a
// paper that destination offers, the orientation. Kept apart from the controls, so that the
// choices behave the same whatever shows them.
#pragma once

#include "platform/print/PrintService.h"

class PrintSetupChoices {
public:
    // Starts from the record: its destination (the default when it is gone), its paper (the
    // destination's default when it names none the destination offers), its orientation.
    PrintSetupChoices(const PrintService& service, const PrinterRecord& record);

    const std::vector<PrintDestination>& Destinations() const { return destinations_; }
    const std::vector<PaperSize>& Papers() const { return papers_; }
    int Destination() const { return destination_; }
    int Paper() const { return paper_; }
    int Orientation() const { return orientation_; }
    // Why the record's paper is not the one chosen (it is gone); empty when it is.
    const std::string& Notice() const { return notice_; }

    // A new destination brings its own papers; the chosen paper stays when it offers it too.
    void SelectDestination(int index);
    void SelectPaper(int index);
    void SelectOrientation(int orientation);

    PrinterRecord Record() const;

private:
    void LoadPapers(const std::string& keep);

    const PrintService& service_;
    std::vector<PrintDestination> destinations_;
    std::vector<PaperSize> papers_;
    int destination_ = 0, paper_ = 0, orientation_ = kPortrait;
    std::string notice_;
};
