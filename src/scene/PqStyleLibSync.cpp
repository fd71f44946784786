// Keeping the style library of two running copies of the program together: each copy
// remembers the entries as the file last held them, and what it changed since is applied
// to what the file holds now.
#include "scene/PqStyleLib.h"

#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/MemFile.h"
#include "platform/Paths.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

// Takes one equal record out of list, if there is one; true when it did.
bool TakeOne(std::vector<std::vector<uint8_t>>& list, const std::vector<uint8_t>& r)
{
    const auto at = std::find(list.begin(), list.end(), r);
    if (at == list.end()) return false;
    list.erase(at);
    return true;
}

} // namespace

PqStyleLib::FileStamp PqStyleLib::StampOf(const std::string& path)
{
    FileStamp f;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return f;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.size = st.st_size;
    f.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return f;
}

PqStyleLib::Records PqStyleLib::RecordsOf()
{
    Records out;
    for (size_t i = 1; i < objs.size(); i++) {
        MemFile mf;
        Archive ar(mf, Archive::Store);
        ar << objs[i]->type;
        objs[i]->Store(ar);
        out.push_back(mf.Detach());
    }
    return out;
}

void PqStyleLib::NoteSynced(const std::string& path)
{
    synced_ = RecordsOf();
    syncedPath_ = path;
    syncedStamp_ = StampOf(path);
}

void PqStyleLib::MergeWithFile(const std::string& path)
{
    PqStyleLib theirs;
    // A file the other copy left unreadable holds nothing to keep: ours is written whole.
    if (!theirs.LoadFrom(path)) return;
    const Records mine = RecordsOf(), others = theirs.RecordsOf();
    // What this copy changed since it synced: the synced entries it no longer has are its
    // deletions, the entries the synced file lacked its additions.
    Records deleted = synced_;
    std::vector<bool> added(mine.size());
    for (size_t i = 0; i < mine.size(); i++) added[i] = !TakeOne(deleted, mine[i]);

    std::vector<std::unique_ptr<PqObj>> ours, their;
    objs.drain([&](std::unique_ptr<PqObj> o) { ours.push_back(std::move(o)); });
    theirs.objs.drain([&](std::unique_ptr<PqObj> o) { their.push_back(std::move(o)); });
    // The page of recent styles is this copy's own; then their entries in their order, less
    // our deletions, then our additions that they do not hold already.
    if (ours.empty() || their.empty()) return;
    objs.push_back(std::move(ours.front()));
    Records present;
    for (size_t i = 0; i < others.size(); i++) {
        if (TakeOne(deleted, others[i])) continue;
        objs.push_back(std::move(their[i + 1]));
        present.push_back(others[i]);
    }
    for (size_t i = 0; i < mine.size(); i++)
        if (added[i] && !TakeOne(present, mine[i])) objs.push_back(std::move(ours[i + 1]));
    // The file as it is now is what later changes are measured against.
    synced_ = others;
    syncedPath_ = path;
    syncedStamp_ = StampOf(path);
}

bool PqStyleLib::ReloadIfChanged()
{
    if (loadfailed) return false;
    const std::string path = ReadablePath(kFileName);
    if ((path == syncedPath_ && StampOf(path) == syncedStamp_) || !FileExists(path)) return false;
    const Records before = RecordsOf();
    MergeWithFile(path);
    return RecordsOf() != before;
}
