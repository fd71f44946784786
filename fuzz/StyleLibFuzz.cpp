// The style library: loaded and drawn.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/PqStyleLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    PqStyleLib lib;
    if (lib.LoadFrom(FuzzFile(data, size, ".dat"))) FuzzDraw(lib);
    return 0;
}
