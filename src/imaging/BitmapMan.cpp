#include "imaging/BitmapMan.h"

#include "imaging/PictureFile.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cerrno>
#include <unordered_set>

namespace {

std::string FileId(const std::string& path, const FileStat& st)
{
    return path + "," + FormatInt64(st.birthTime) + "," + FormatInt64(st.mtime) + "," +
           FormatInt64(static_cast<long long>(st.size));
}

} // namespace

const MipImage* BitmapMan::Find(const std::string& id) const
{
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second;
}

void BitmapMan::Keep(std::unique_ptr<MipImage> e)
{
    index_.emplace(e->id, e.get());
    list_.push_back(std::move(e));
}

std::string BitmapMan::NewRandomId() const
{
    // A repeated draw moves the time part on, so even a generator that keeps answering the
    // same number finds a free id after at most one try per entry.
    const uint64_t t = TickCount();
    for (uint64_t k = 0;; k++) {
        std::string id = FormatC("R%dT%u", Rand(), static_cast<unsigned>(t + k));
        if (!Find(id)) return id;
    }
}

std::string BitmapMan::Append(const SImage& img0, const std::string& id)
{
    auto e = std::make_unique<MipImage>();
    if (!e->Set(img0, id)) return std::string();
    Keep(std::move(e));
    return id;
}

std::string BitmapMan::Append(SImage&& img0, const std::string& id)
{
    auto e = std::make_unique<MipImage>();
    if (!e->Set(std::move(img0), id)) return std::string();
    Keep(std::move(e));
    return id;
}

std::string BitmapMan::AddImage(const SImage& img)
{
    if (!img.IsValid()) return std::string();
    return Append(img, NewRandomId());
}

Outcome BitmapMan::AddFile(const std::string& path, std::string& id)
{
    id.clear();
    const FileStat st = Stat(path);
    if (!st.ok) return Outcome::Failed("File couldn't be opened: " + path, FileErrorReason(errno, false));
    const std::string fileId = FileId(path, st);
    if (Find(fileId)) {
        id = fileId;
        return Outcome::Done();
    }
    SImage img0;
    Outcome loaded = PictureFile::Load(img0, path.c_str());
    if (!loaded) return loaded;
    // The decoded picture becomes the entry's first level: a large photo is not held twice.
    id = Append(std::move(img0), fileId);
    return id.empty() ? Outcome::Failed("File couldn't be loaded: " + path, "There is not enough memory") : Outcome::Done();
}

SImage* BitmapMan::GetBitmap(const char* id, float* scale)
{
    if (id == nullptr) return nullptr;
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second->GetLevel(id, scale);
}

int BitmapMan::Write(Archive& ar, const StrArray& ids) const
{
    // Ids are unique in the store (the index holds each once), so each names one entry or none.
    for (const std::string& id : ids) {
        const int nbm = Find(id) ? 1 : 0;
        if (!VERI(nbm!=0)) return 0;
    }
    ar << kVersion << int32_t(ids.GetSize());
    for (const std::string& id : ids) Find(id)->Write(ar, id);
    return 1;
}

int BitmapMan::Read(Archive& ar)
{
    const int32_t version = ar.ReadInt();
    if (version > kVersion) return 0;
    const int32_t count = ar.ReadInt();
    if (count < 0) return 0;
    // No room is reserved for count: each record is read before it is kept, so a damaged
    // count ends at the end of the data.
    for (int32_t i = 0; i < count; i++) {
        auto e = std::make_unique<MipImage>();
        if (!e->Read(ar)) return 0;
        if (!Find(e->id)) Keep(std::move(e));
    }
    return 1;
}

uint64_t BitmapMan::FreeBitmaps(const StrArray& ub2, const StrArray& fb)
{
    // Sets of the lists: a document of many pictures would otherwise compare every pair.
    const std::unordered_set<std::string> undo(ub2.begin(), ub2.end()), kept(fb.begin(), fb.end());
    uint64_t total = 0;
    std::erase_if(list_, [&](const std::unique_ptr<MipImage>& e) {
        if (undo.count(e->id)) {
            if (!kept.count(e->id)) total += uint64_t(e->GetMemSize());
            return false;
        }
        if (kept.count(e->id)) return false;
        index_.erase(e->id);
        return true;
    });
    return total;
}
