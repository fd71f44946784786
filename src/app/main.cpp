// Quillane: a desktop logo designer.
#include "platform/window/WindowSystem.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::printf("Quillane %s\n", QUILLANE_VERSION);
    // The program needs an X display; say so plainly when there is none.
    std::string error;
    std::unique_ptr<WindowSystem> ws = WindowSystem::StartOnDisplay(error);
    if (!ws) {
        std::fprintf(stderr, "quillane: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
