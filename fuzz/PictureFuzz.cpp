// Pictures loaded by their file extension, as the picture import does: the first byte chooses
// the extension (PNG, JPEG, another case, or one the program refuses), the rest is the file.
#include "FuzzSupport.h"

#include "imaging/PictureFile.h"
#include "imaging/SImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    if (size == 0) return 0;
    static const char* const kExts[] = {".png", ".jpg", ".jpeg", ".PNG", ".JpG", ".gif"};
    const char* ext = kExts[data[0] % std::size(kExts)];
    SImage si;
    // A refusal is the expected answer to most inputs; only a crash or a trace is a fault.
    static_cast<void>(PictureFile::Load(si, FuzzFile(data + 1, size - 1, ext).c_str()));
    return 0;
}
