// The style library: loaded and drawn. The input is the payload, or a whole library file.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/PqStyleLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    PqStyleLib lib;
    if (lib.LoadFrom(FuzzPackedFile(data, size, PackKinds::StyleLib, ".dat"))) FuzzDraw(lib);
    return 0;
}
