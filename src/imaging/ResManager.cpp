/*
 * Loads the resource payload into the manager and answers lookups by a linear scan of its entries,
 * taking the first entry whose name matches.
 */
#include "imaging/ResManager.h"

#include "imaging/PackedFile.h"
#include "imaging/PictureFile.h"
#include "imaging/Veri.h"
#include "platform/Paths.h"

#include <cstring>

std::string ResFileDamagedMessage()
{
    return std::string("Data file (ires.dat) is not valid or corrupted, please reinstall software "
                       "from the official website ") +
           QUILLANE_WEB_SITE;
}

Outcome ResManager::Load() { return Load(ProgramPath("\\data\\ires.dat")); }

Outcome ResManager::Load(const std::string& path)
{
    VERI_T("(rdata==NULL)&&(fdesc==NULL)", rdata.empty() && fdesc.empty());
    std::vector<uint8_t> payload;
    std::vector<ResDesc> entries;
    std::vector<uint8_t> data;
    // The members are replaced only once unpacking and parsing both succeed. On failure they stay
    // as they were.
    if (!UnpackFileBuffer(path, PackKinds::Resource, payload) ||
        !ParseResPayload(payload.data(), payload.size(), entries, data)) {
        return Outcome::Failed(ResFileDamagedMessage());
    }
    rdata = std::move(data);
    fdesc = std::move(entries);
    count = static_cast<int>(fdesc.size());
    return Outcome::Done();
}

int ResManager::GetData(const char* name, const void** ptr) const
{
    if (!name) return 0;
    for (const ResDesc& d : fdesc) {
        // The entry's std::string is compared with the zero-ended name, so the match is exact and
        // case-sensitive. The pointer handed back points into rdata.
        if (d.name != name) continue;
        *ptr = rdata.data() + d.offset;
        return d.size;
    }
    return 0;
}

int ResManager::GetImage(const char* name, SImage& img) const
{
    const void* ptr = nullptr;
    const int dsz = GetData(name, &ptr);
    if (!VERI_T("dsz>0", dsz > 0)) return 0;
    return PictureFile::ReadPng(img, nullptr, ptr, dsz);
}
