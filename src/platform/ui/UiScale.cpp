/*
 * Derives the interface scale from the screen's dpi, taking 96 dpi when no window system runs or
 * it reports none.
 */
#include "platform/ui/UiScale.h"

#include "platform/window/WindowSystem.h"

int ScreenDpi()
{
    WindowSystem* ws = WindowSystem::Get();
    int dpi = ws ? ws->Screen().dpi : 96;
    return dpi > 0 ? dpi : 96;
}

double UiScaleForDpi(int dpi) { return dpi > 100 ? dpi / 100.0 : 1.0; }

double UiScale() { return UiScaleForDpi(ScreenDpi()); }

int UiScaled(int n)
{
    // At 144 dpi a size of 5 gives 7 (7.2 truncated).
    int v = static_cast<int>(n * UiScale());
    return n > 0 && v < 1 ? 1 : v;
}
