// The shape library, which the program loads at start-up: loaded and drawn.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/ShapeLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    ShapeLib lib;
    lib.Read(FuzzFile(data, size, ".dat"));
    FuzzDraw(lib);
    return 0;
}
