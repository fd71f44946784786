// The shape library, which the program loads at start-up: loaded and drawn. The input is the
// payload, or a whole library file.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/ShapeLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    ShapeLib lib;
    // A refusal is the expected answer to most inputs; only a crash or a trace is a fault.
    static_cast<void>(lib.Read(FuzzPackedFile(data, size, PackKinds::ShapeLib, ".dat")));
    FuzzDraw(lib);
    return 0;
}
