#include "platform/ui/UiScale.h"

#include "platform/window/WindowSystem.h"

int ScreenDpi()
{
    WindowSystem* ws = WindowSystem::Get();
    int dpi = ws ? ws->Screen().dpi : 96;
    return dpi > 0 ? dpi : 96;
}

double UiScale() { return ScreenDpi() / 96.0; }

int UiScaled(int n)
{
    int v = static_cast<int>(n * UiScale());
    return n > 0 && v < 1 ? 1 : v;
}
