// Sheets of paper: the sizes the PDF destination offers, the default by the user's locale, and
// the page a sheet gives in device pixels.
#pragma once

#include "platform/print/PrintJob.h"

#include <string>
#include <vector>

// A medium as CUPS names it; sizes and margins in hundredths of a millimetre.
struct PaperSize {
    std::string name;   // self-describing name, "iso_a4_210x297mm"
    std::string label;  // what the user reads, "A4"
    int width = 0, length = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // unprintable margins
};

enum PaperOrientation { kPortrait = 0, kLandscape = 1 };

inline constexpr int kDefaultPrintDpi = 300;

// A4, Letter, Legal, A3, A5 without margins.
const std::vector<PaperSize>& StandardPaperSizes();
// The standard size of that name, or nullptr.
const PaperSize* FindStandardPaper(const std::string& name);
// Letter where the locale's country uses it (the Americas' letter countries and the
// Philippines), A4 elsewhere. locale: "en_US.UTF-8", "de_DE" ...
const PaperSize& PaperForLocale(const std::string& locale);
// The paper locale of the process's environment (LC_ALL, LC_PAPER, LANG in that order).
std::string EnvironmentPaperLocale();

// The paper of that name among papers, or nullptr. A name with CUPS's borderless suffix finds
// the size itself where the list has it only once (as an older choice was stored).
const PaperSize* FindPaper(const std::vector<PaperSize>& papers, const std::string& name);
// The name without CUPS's borderless suffix: the size itself.
std::string PaperSizeKey(const std::string& name);

// The page of a sheet at dpi, turned a quarter for landscape (the margins turn with it, as the
// print system turns the page onto the sheet).
PageCaps PageCapsFor(const PaperSize& paper, int orientation, int dpi);
