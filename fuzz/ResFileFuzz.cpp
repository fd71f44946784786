// The resource file's payload: its tables, then every picture it names. The input is the
// payload, or a whole resource file unpacked first.
#include "FuzzSupport.h"

#include "imaging/PictureFile.h"
#include "imaging/ResFile.h"
#include "imaging/SImage.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    std::vector<uint8_t> packed = FuzzPacked(data, size, PackKinds::Resource), payload;
    if (!UnpackBuffer(packed.data(), packed.size(), PackKinds::Resource, payload)) return 0;
    std::vector<ResDesc> entries;
    std::vector<uint8_t> block;
    if (!ParseResPayload(payload.data(), payload.size(), entries, block)) return 0;
    // As ResManager::GetImage reads them: an entry without bytes holds no picture to decode.
    for (const ResDesc& e : entries) {
        if (e.size <= 0) continue;
        SImage si;
        PictureFile::ReadPng(si, nullptr, block.data() + e.offset, e.size);
    }
    return 0;
}
