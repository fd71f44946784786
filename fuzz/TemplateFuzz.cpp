// Template collections: loaded, and every template drawn as the template gallery does.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/TemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    TemplateFile t;
    if (t.Load(FuzzFile(data, size, ".dat")))
        for (TmpScene* s : t.scenes) FuzzDraw(*s);
    return 0;
}
