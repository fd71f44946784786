// The scheduler's destinations over one bounded connection, and what one of them offers: its
// papers, its default paper and its resolution. Empty when there is no scheduler.
#pragma once

#include "platform/print/CupsConnection.h"
#include "platform/print/PaperSize.h"

#include <cups/cups.h>

#include <string>
#include <vector>

class CupsDests {
public:
    // A scheduler found unreachable once (unreachable set) is not asked again, so a hung one
    // costs one timeout, not one per question.
    CupsDests(const std::string& server, double timeout, bool& unreachable);
    ~CupsDests();
    CupsDests(const CupsDests&) = delete;
    CupsDests& operator=(const CupsDests&) = delete;

    int Count() const { return count_; }
    const cups_dest_t& At(int i) const { return dests_[i]; }

    // Selects a destination by name for the questions below; false when there is none.
    bool Select(const std::string& name);

    // Every size the destination lists, once, under its usual name. A size offered both with
    // margins and without is listed twice, the borderless one marked as such.
    std::vector<PaperSize> Papers() const;
    // The name, among papers, of the one the destination uses when the user names none
    // (the user's own default first, then the printer's); empty when it names none of them.
    std::string DefaultPaper(const std::vector<PaperSize>& papers) const;
    // Dots per inch of the default resolution; 0 when the printer names none.
    int Dpi() const;

private:
    struct Size {
        std::string key;               // the size's name without CUPS's borderless suffix
        bool has[2] = {false, false};  // with margins, borderless
        cups_size_t variant[2] = {};
    };
    std::vector<Size> Sizes() const;
    std::string Label(const std::string& key, const PaperSize& size, bool borderless) const;

    CupsConnection connection_;
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};
