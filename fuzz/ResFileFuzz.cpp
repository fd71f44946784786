// The resource file's payload: its tables, then every picture it names.
#include "FuzzSupport.h"

#include "imaging/PictureFile.h"
#include "imaging/ResFile.h"
#include "imaging/SImage.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    std::vector<ResDesc> entries;
    std::vector<uint8_t> block;
    if (!ParseResPayload(data, size, entries, block)) return 0;
    // As ResManager::GetImage reads them: an entry without bytes holds no picture to decode.
    for (const ResDesc& e : entries) {
        if (e.size <= 0) continue;
        SImage si;
        PictureFile::ReadPng(si, nullptr, block.data() + e.offset, e.size);
    }
    return 0;
}
