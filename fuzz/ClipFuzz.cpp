// Private clipboard data pasted into a document holding one shape, then drawn. The input is the
// payload, or a whole packed block.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "platform/Clipboard.h"
#include "scene/ClipFormat.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    static MemoryClipboard* clip = [] {
        auto owned = std::make_unique<MemoryClipboard>();
        MemoryClipboard* c = owned.get();
        SetClipboardBackend(std::move(owned));
        return c;
    }();
    ClipContent content;
    content.data[kClipFormatName] = FuzzPacked(data, size, PackKinds::Clipboard);
    clip->Set(std::move(content));
    PqScene doc;
    doc.CreateObj(PQO_SHAPE);
    // Refused data leaves the document as it was, which is then drawn all the same.
    static_cast<void>(PasteFromClipboard(doc));
    FuzzDraw(doc);
    doc.SaveUndo();
    return 0;
}
