// Project files of every version: read, drawn, snapshot for undo and saved again.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/PqScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    const std::string path = FuzzFile(data, size, ".ql4");
    PqScene doc;
    if (doc.Read(path)) {
        FuzzDraw(doc);
        doc.SaveUndo();
        doc.Write(path);
    }
    return 0;
}
