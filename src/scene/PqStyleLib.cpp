// The style library's file: magic, version, the picture section of the entries, the entries.
#include "scene/PqStyleLib.h"

#include "imaging/BitmapMan.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/MemFile.h"
#include "platform/Paths.h"
#include "platform/Str.h"
#include "scene/BitmapIds.h"
#include "scene/LibFile.h"
#include "scene/StBase.h"

PqStyleLib StBase::stlib;

PqStyleLib::~PqStyleLib() { DeleteAll(); }

Outcome PqStyleLib::LoadLib() { return LoadFrom(ReadablePath(kFileName)); }

Outcome PqStyleLib::SaveLib() { return SaveTo(WritablePath(kFileName)); }

Outcome PqStyleLib::LoadFrom(const std::string& path)
{
    const Outcome loaded = LoadLibFile(path, [&] { return LoadPayload(path) != 0; });
    // With no file there is nothing to protect: the first save creates the user's copy.
    loadfailed = loaded || !FileExists(path) ? 0 : 1;
    FixEntry0();
    if (loaded) NoteSynced(path);
    return loaded;
}

int PqStyleLib::LoadPayload(const std::string& path)
{
    MemFile mf;
    if (!UnpackFile(path, mf, PackKinds::StyleLib)) return 0;
    Archive ar(mf, Archive::Load);
    const uint32_t magic = static_cast<uint32_t>(ar.ReadInt());
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    if (magic != kMagic || version > static_cast<uint32_t>(kVersion)) return 0;
    DeleteAll();
    if (!StBase::bitman.Read(ar) || !Load(ar)) return 0;
    // Every entry must be a style, that is a shape.
    for (const PqObj* o : objs)
        if (o->type != PQO_SHAPE) return 0;
    return 1;
}

void PqStyleLib::FixEntry0()
{
    // What a failed load left behind is kept only as far as it holds styles.
    objs.erase_if([](const PqObj* o) { return o->type != PQO_SHAPE; });
    if (objs.empty()) CreateObj(PQO_SHAPE);
    if (!objs.empty()) objs.front()->objname = kRecentName;
}

Outcome PqStyleLib::SaveTo(const std::string& path)
{
    // The file that failed to load may hold the user's styles: it is not written over.
    if (loadfailed) return SaveFailed(path, kLibNotRead);
    // Another copy of the program must not write between our reading and our writing.
    const FolderLock lock(FolderOf(path));
    if (FileExists(path) && (path != syncedPath_ || StampOf(path) != syncedStamp_)) MergeWithFile(path);
    // A library the reader would refuse would hide every style in it.
    if (CountStored() > kMaxObjects) return SaveFailed(path, kLibTooManyObjects);
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << kMagic << kVersion;
    StrArray ids;
    GetBitmapIds(*this, ids);
    if (!StBase::bitman.Write(ar, ids) || !Store(ar)) return SaveFailed(path);
    const Outcome written = WritePacked(mf, path, PackKinds::StyleLib);
    if (written) NoteSynced(path);
    return written;
}

void PqStyleLib::GetNames(StrArray& names) const
{
    for (const PqObj* o : objs) names.Add(o->objname);
}

int PqStyleLib::RemoveStyle(int n)
{
    if (n > 0 && n < GetCount()) objs.erase(size_t(n));
    return 1;
}
