// Template collections, read as at start-up with the fonts loaded (their texts are laid out and
// measured with real faces): loaded, and every template drawn as the template gallery does.
// The input is the payload, or a whole collection file.
#include "FuzzDraw.h"
#include "FuzzSupport.h"

#include "scene/TemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    FuzzLoadFonts();
    TemplateFile t;
    if (t.Load(FuzzPackedFile(data, size, PackKinds::Templates, ".dat")))
        for (TmpScene* s : t.scenes) FuzzDraw(*s);
    return 0;
}
