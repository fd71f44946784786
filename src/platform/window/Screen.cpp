/*
 * Works out the logical dpi from the X resource text, falling back on the physical screen width
 * and then on 96; either source counts only between 24 and 960.
 */
#include "platform/window/Screen.h"

#include <cmath>
#include <charconv>
#include <sstream>

namespace {

// Reads "Xft.dpi: 120" (or "*dpi") style lines; 0 when absent or not a plain positive number.
double ResourceDpi(const std::string& resources)
{
    std::istringstream in(resources);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        // Keys match exactly once trailing blanks are trimmed; leading blanks stay, so a line "
        // Xft.dpi: 120" is skipped.
        if (key != "Xft.dpi" && key != "Xft*dpi" && key != "*dpi") continue;
        const char* v = line.c_str() + colon + 1;
        const char* end = line.c_str() + line.size();
        while (v < end && (*v == ' ' || *v == '\t')) v++;
        double d = 0;
        auto [rest, ec] = std::from_chars(v, end, d);  // independent of the locale
        if (ec == std::errc() && rest != v && d >= 24 && d <= 960) return d;
    }
    return 0;
}

}  // namespace

int LogicalDpi(const std::string& resources, int widthPx, int widthMm)
{
    double d = ResourceDpi(resources);
    if (d > 0) return static_cast<int>(std::lround(d));
    if (widthPx > 0 && widthMm > 0) {
        // Example: 1920 pixels over 508 mm gives 1920 * 25.4 / 508 = 96.
        double phys = widthPx * 25.4 / widthMm;
        if (phys >= 24 && phys <= 960) return static_cast<int>(std::lround(phys));
    }
    return 96;
}
