#include "platform/window/WindowSystem.h"

std::unique_ptr<WindowSystem> WindowSystem::StartOnDisplay(std::string& error)
{
    error = "no display backend is built into this program yet";
    return nullptr;
}
