#include "controls/UiEnv.h"

#include <cmath>

namespace {

// The process-wide settings of the interface; the application object owns what they point to.
struct Env {
    float scale = 1.0f;
    const ResManager* res = nullptr;
    Wnd* mainWnd = nullptr;
};

Env& Get()
{
    static Env env;
    return env;
}

} // namespace

float UiEnv::Scale() { return Get().scale; }

void UiEnv::SetScale(float s)
{
    // A screen that reports nonsense keeps the plain scale rather than sizing every control by it.
    Get().scale = std::isfinite(s) && s > 0 ? s : 1.0f;
}

int UiEnv::T(float k) { return static_cast<int>(k * Get().scale); }

const ResManager* UiEnv::Res() { return Get().res; }
void UiEnv::SetRes(const ResManager* res) { Get().res = res; }

Wnd* UiEnv::MainWnd() { return Get().mainWnd; }
void UiEnv::SetMainWnd(Wnd* w) { Get().mainWnd = w; }
