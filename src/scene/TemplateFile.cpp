// The collection file: magic, version, count, then per template its project payload and its
// mark.
#include "scene/TemplateFile.h"

#include "imaging/PackedStream.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/MemFile.h"
#include "platform/Paths.h"
#include "scene/LibFile.h"

#include <algorithm>

namespace {

bool IsProgramName(const std::string& name) { return !name.empty() && name[0] == '\\'; }
std::string ReadPathOf(const std::string& name) { return IsProgramName(name) ? ReadablePath(name) : name; }
std::string WritePathOf(const std::string& name) { return IsProgramName(name) ? WritablePath(name) : name; }

} // namespace

std::string TemplateFile::CodeName(const std::string& code) { return "\\tmpf\\" + code + ".dat"; }

void TemplateFile::Clear() { scenes.clear(); }

Outcome TemplateFile::Load(const std::string& name)
{
    path = name;
    Clear();
    const std::string file = ReadPathOf(name);
    const Outcome loaded = LoadLibFile(file, [&] { return LoadPayload(file) != 0; });
    // A missing file is an empty collection that the first save creates.
    loadfailed = loaded || !FileExists(file) ? 0 : 1;
    return loaded;
}

int TemplateFile::LoadPayload(const std::string& file)
{
    // Unpacked as it is read: a collection refused by a template's header or count of
    // objects is refused before the rest is unpacked.
    PackedStream stream;
    if (!stream.OpenFile(file, PackKinds::Templates)) return 0;
    MemFile mf(stream);
    Archive ar(mf, Archive::Load);
    const uint32_t magic = static_cast<uint32_t>(ar.ReadInt());
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    const int32_t count = ar.ReadInt();
    if (magic != kMagic || version > static_cast<uint32_t>(kVersion) || count < 0) return 0;
    // A damaged count ends in the archive's end-of-data error: each template takes bytes.
    for (int32_t i = 0; i < count; i++) {
        TmpScene* s = scenes.push_back(std::make_unique<TmpScene>());
        if (!s->Load(ar)) return 0;
        s->marked = version >= 2 ? (ar.ReadInt() != 0 ? 1 : 0) : 1;
    }
    // The templates are measured (their texts laid out) only once the whole file is known
    // to be sound.
    if (!stream.Whole()) return 0;
    for (TmpScene* s : scenes) s->Measure();
    return 1;
}

Outcome TemplateFile::Write()
{
    if (!VERI_T("path.IsEmpty()==0", !path.empty())) return Outcome::Stopped();
    const std::string file = WritePathOf(path);
    // A collection that failed to load is not written over: it may hold the user's work.
    if (loadfailed) return SaveFailed(file, kLibNotRead);
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << kMagic << kVersion << static_cast<int32_t>(scenes.size());
    try {
        for (TmpScene* s : scenes) {
            if (!s->Store(ar)) return SaveFailed(file);
            ar << s->marked;
        }
    } catch (const ArchiveError&) {
        // One template that the reader would refuse would take the whole collection with it.
        return SaveFailed(file, kLibTooManyObjects);
    }
    return WritePacked(mf, file, PackKinds::Templates);
}

Outcome TemplateFile::Save() { return Write(); }

Outcome TemplateFile::Reorder(int n, int op)
{
    const int count = Count();
    const bool any = n >= 0 && n < count;
    const bool notFirst = n >= 1 && n < count;
    const bool notLast = n >= 0 && n < count - 1;
    switch (op) {
    case kFirst: if (notFirst) scenes.move(size_t(n), 0); break;
    case kLast: if (notLast) scenes.move(size_t(n), size_t(count - 1)); break;
    case kUp: if (notFirst) scenes.swap(size_t(n), size_t(n - 1)); break;
    case kDown: if (notLast) scenes.swap(size_t(n), size_t(n + 1)); break;
    case kUp10: if (notFirst) scenes.move(size_t(n), size_t(std::max(n - 10, 0))); break;
    case kDown10: if (notLast) scenes.move(size_t(n), size_t(std::min(n + 10, count - 1))); break;
    case kUnmark: if (any) scenes[size_t(n)]->marked = 0; break;
    case kMark: if (any) scenes[size_t(n)]->marked = 1; break;
    default: VERI_T("0", false); break;
    }
    return Save();
}

Outcome TemplateFile::MoveScene(int n, const char* code)
{
    if (n < 0 || n >= Count()) return Outcome::Done();
    if (code) {
        TemplateFile dst;
        // Into its own collection it would only be lost.
        if (CodeName(code) == path) return Outcome::Done();
        // A destination that doesn't read is not written over (see Write); its failure is
        // what the user hears of, whether the move then happened (the file was missing) or not.
        const Outcome loaded = dst.Load(CodeName(code));
        dst.scenes.insert(0, scenes.take(size_t(n)));
        // Until the destination is written, the template stays in this collection.
        const Outcome written = dst.Write();
        if (!written) {
            scenes.insert(size_t(n), dst.scenes.take(0));
            return loaded ? written : loaded;
        }
        const Outcome saved = Save();
        return loaded ? saved : loaded;
    }
    scenes.erase(size_t(n));
    return Save();
}

Outcome TemplateFile::AddScene(const PqSceneHolder& holder, const std::string& code)
{
    // Refused before the collection is touched (Write would refuse it too).
    if (holder.CountStored() > PqGroup::kMaxObjects) return SaveFailed(WritePathOf(CodeName(code)), kLibTooManyObjects);
    const Outcome loaded = Load(CodeName(code));
    auto s = std::make_unique<TmpScene>();
    holder.CopyScene(s.get());
    scenes.insert(0, std::move(s));
    const Outcome saved = Save();
    // A missing collection is a new one, which the save creates.
    return loaded || !loadfailed ? saved : loaded;
}
