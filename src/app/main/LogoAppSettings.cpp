// The settings the application writes at start-up: the system information and the default
// list of the user's fonts.
#include "app/main/LogoApp.h"

#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/Settings.h"
#include "platform/ui/UiScale.h"
#include "scene/IRound.h"

#include <cmath>
#include <cstdio>

float LogoApp::ScaleForDpi(int dpi) { return static_cast<float>(UiScaleForDpi(dpi)); }

// "w%dh%ds%dd%dos%d": screen width and height, logical dpi, diagonal in inches and the
// operating-system code, which is 0 here (the code names versions of another system).
std::string LogoApp::SystemInfoText(const ScreenInfo& screen)
{
    const double wi = screen.widthMm / 25.4, hi = screen.heightMm / 25.4;
    const int diagonal = IROUND(std::sqrt(wi * wi + hi * hi));
    char text[96];
    std::snprintf(text, sizeof text, "w%dh%ds%dd%dos%d", screen.widthPx, screen.heightPx, screen.dpi, diagonal, 0);
    return text;
}

void LogoApp::WriteSystemInfo(const ScreenInfo& screen)
{
    UiEnv::SetScale(ScaleForDpi(screen.dpi));
    VeriTrace::sysinfo = SystemInfoText(screen);
    Settings::WriteString("sinf", "str", VeriTrace::sysinfo);
}

void LogoApp::AddDefaultFont(const char* family, int& n, std::vector<Settings::Item>& out)
{
    for (int style : {0, 2}) {
        const std::string section = "wFont" + std::to_string(n++);
        out.push_back({section, "font", family});
        out.push_back({section, "style", std::to_string(style)});
        out.push_back({section, "cs1", "1"});
        out.push_back({section, "cs2", "-1"});
    }
}

// Only a first start writes the list, in one write of the settings file; families the system
// lacks are skipped when the fonts load, so the list can name them all.
void LogoApp::WriteDefaultFonts()
{
    if (Settings::GetInt("wFonts", "num", 0) != 0) return;
    static const char* const families[] = {"Arial",           "Comic Sans MS", "Courier New",
                                           "Georgia",         "Palatino Linotype", "Tahoma",
                                           "Times New Roman", "Trebuchet MS",  "Verdana"};
    int n = 0;
    std::vector<Settings::Item> items;
    for (const char* family : families) AddDefaultFont(family, n, items);
    items.push_back({"wFonts", "num", std::to_string(n)});
    Settings::WriteAll(items);
}
