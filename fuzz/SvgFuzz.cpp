// SVG files through the reader that turns their elements into shapes.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/PqGroup.h"
#include "scene/PqShape.h"
#include "scene/SvgReader.h"

#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    SvgRead svg;
    if (svg.Read(FuzzFile(data, size, ".svg")) != 0) return 0;
    PqGroup g;
    for (auto& s : svg.shapes) g.objs.push_back(std::move(s));
    FuzzDraw(g);
    return 0;
}
