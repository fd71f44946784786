// JSON documents through the document's import, then drawn.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/PqScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    PqScene doc;
    if (doc.Read(FuzzFile(data, size, ".json"))) FuzzDraw(doc);
    return 0;
}
