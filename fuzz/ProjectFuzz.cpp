// Project files of every version: read, drawn, snapshot for undo and saved again. The input is
// the payload, or a whole project file.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/PqScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    const std::string path = FuzzPackedFile(data, size, PackKinds::Project, ".ql4");
    PqScene doc;
    if (doc.Read(path)) {
        FuzzDraw(doc);
        doc.SaveUndo();
        // The document read back must also write; a full disk is no fault of the reader.
        static_cast<void>(doc.Write(path));
    }
    return 0;
}
