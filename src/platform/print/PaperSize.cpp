#include "platform/print/PaperSize.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Hundredths of a millimetre to device pixels, rounded down so that a page never claims a
// pixel that the sheet does not have.
int ToPixels(int hmm, int dpi)
{
    return static_cast<int>(static_cast<long long>(hmm) * dpi / 2540);
}

} // namespace

const std::vector<PaperSize>& StandardPaperSizes()
{
    static const std::vector<PaperSize> sizes = {
        {"iso_a4_210x297mm", "A4", 21000, 29700},
        {"na_letter_8.5x11in", "Letter", 21590, 27940},
        {"na_legal_8.5x14in", "Legal", 21590, 35560},
        {"iso_a3_297x420mm", "A3", 29700, 42000},
        {"iso_a5_148x210mm", "A5", 14800, 21000},
    };
    return sizes;
}

const PaperSize* FindStandardPaper(const std::string& name)
{
    for (const PaperSize& p : StandardPaperSizes())
        if (p.name == name) return &p;
    return nullptr;
}

const PaperSize& PaperForLocale(const std::string& locale)
{
    static const char* const letterCountries[] = {"US", "CA", "MX", "CL", "CO", "CR", "DO", "GT",
                                                  "NI", "PA", "PH", "PR", "SV", "VE", "BZ"};
    const size_t sep = locale.find('_');
    const std::string country = sep == std::string::npos ? "" : locale.substr(sep + 1, 2);
    for (const char* c : letterCountries)
        if (country == c) return *FindStandardPaper("na_letter_8.5x11in");
    return *FindStandardPaper("iso_a4_210x297mm");
}

std::string EnvironmentPaperLocale()
{
    for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "";
}

std::string PaperSizeKey(const std::string& name)
{
    static const std::string suffix = "_borderless";
    const size_t n = suffix.size();
    if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) return name.substr(0, name.size() - n);
    return name;
}

const PaperSize* FindPaper(const std::vector<PaperSize>& papers, const std::string& name)
{
    if (name.empty()) return nullptr;
    for (const PaperSize& p : papers)
        if (p.name == name) return &p;
    for (const PaperSize& p : papers)
        if (p.name == PaperSizeKey(name)) return &p;
    return nullptr;
}

PageCaps PageCapsFor(const PaperSize& paper, int orientation, int dpi)
{
    int w = paper.width, h = paper.length;
    int left = paper.left, top = paper.top, right = paper.right, bottom = paper.bottom;
    if (orientation == kLandscape) {
        // The print system lays a landscape page on the sheet turned a quarter counter-
        // clockwise (the drivers' usual landscape orientation): the page's top runs along the
        // sheet's left edge, so the sheet's left margin is the page's top, and so on round.
        std::swap(w, h);
        const int oldLeft = left;
        left = bottom;
        bottom = right;
        right = top;
        top = oldLeft;
    }
    PageCaps caps;
    caps.dpi = dpi;
    caps.paperWidth = ToPixels(w, dpi);
    caps.paperHeight = ToPixels(h, dpi);
    caps.offsetX = ToPixels(left, dpi);
    caps.offsetY = ToPixels(top, dpi);
    caps.width = std::max(0, caps.paperWidth - caps.offsetX - ToPixels(right, dpi));
    caps.height = std::max(0, caps.paperHeight - caps.offsetY - ToPixels(bottom, dpi));
    return caps;
}
