// Project files: the payload packed into the project kind of our data-file container, and
// the import of JSON documents. A failure comes back with its message and reason; no
// exception leaves Read or Write.
//
// A file is read into a document of its own, which replaces the open one only when the whole
// file was read: a file that fails leaves the work, its undo history and its name as they were.
#include "scene/PqScene.h"

#include "imaging/PackedFile.h"
#include "imaging/PackedStream.h"
#include "scene/CutTexts.h"
#include "scene/FileProgress.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/MemFile.h"
#include "platform/Str.h"

#include <json/json.h>

#include <memory>
#include <new>

namespace {

constexpr const char* kCannotOpen = "File could not be opened: ";
constexpr const char* kCannotSave = "File could not be saved: ";
constexpr const char* kDamaged = "The file is damaged";
constexpr const char* kNewer = "Made by a newer version";
constexpr const char* kForeign = "The file is not a Quillane project";
constexpr const char* kEmpty = "The file is empty";
constexpr const char* kNoMemory = "There is not enough memory";
constexpr const char* kTooLarge = "The document is too large";
constexpr const char* kOpening = "Opening Project. Please Wait...";
constexpr const char* kSaving = "Saving Project. Please Wait...";
// Deeper documents are refused before the import sees them.
constexpr int kJsonStackLimit = 256;

// Why a payload that unpacked was refused, from the magic and version it starts with: its
// version is one we do not know yet, or it is damaged.
const char* RefusedPayloadReason(int32_t magic, int32_t version)
{
    return magic == PqSceneHolder::kMagic && version > PqSceneHolder::kVersion ? kNewer : kDamaged;
}

Outcome CannotOpen(const std::string& path, std::string reason)
{
    return Outcome::Failed(kCannotOpen + path, std::move(reason));
}

// Opens a project file for unpacking as it is read; a failure says why, or is stopped when
// the user stopped it.
Outcome OpenProject(const std::string& path, PackedStream& stream, FileProgress& progress)
{
    std::vector<uint8_t> raw = ReadWholeFile(path);
    if (!progress.Step(30)) return Outcome::Stopped();
    if (raw.empty()) return CannotOpen(path, kEmpty);
    const size_t size = raw.size();
    if (stream.Open(std::move(raw), PackKinds::Project)) return Outcome::Done();
    // A file of another kind shows it in its first word, once unscrambled.
    return CannotOpen(path, size >= kPackHeaderSize && stream.Magic() != PackKinds::Project.magic ? kForeign : kDamaged);
}

} // namespace

void PqScene::Save(const std::string& path)
{
    FileProgress none(nullptr, "");
    Save(path, none);
}

bool PqScene::Save(const std::string& path, FileProgress& progress)
{
    MemFile mf;
    // Room for what the last save stored and a little more, or a guess for a first save, so
    // that the buffer rarely grows while the objects are stored.
    mf.Reserve(storedbytes_ ? storedbytes_ + storedbytes_ / 8 : kStoreGuessPerObject * size_t(GetCount() + 1));
    Archive ar(mf, Archive::Store);
    if (!Store(ar)) throw FileError(FileError::Generic, path, "document could not be stored", kDamaged);
    storedbytes_ = mf.GetLength();
    if (!progress.Step(40)) return false;
    PackMemFile(mf, path, PackKinds::Project);
    progress.Step(100);
    return true;
}

Outcome PqScene::Write(const std::string& path, Wnd* owner)
{
    std::string reason;
    try {
        FileProgress progress(owner, kSaving);
        return Save(path, progress) ? Outcome::Done() : Outcome::Stopped();
    } catch (const FileError& e) {
        reason = e.reason();
    } catch (const ArchiveError&) {
        reason = kTooLarge;
    } catch (const std::bad_alloc&) {
        reason = kNoMemory;
    }
    return Outcome::Failed(kCannotSave + path, reason);
}

Outcome PqScene::Read(const std::string& path, Wnd* owner)
{
    PqSceneHolder fresh;
    const Outcome read = ReadInto(path, fresh, owner);
    if (read) Replace(fresh);
    return read;
}

Outcome PqScene::ReadInto(const std::string& path, PqSceneHolder& fresh, Wnd* owner)
{
    // Fields that an older layout lacks keep the values of the open document.
    CopyHeader(&fresh);
    Outcome read;
    {
        FileProgress progress(owner, kOpening);
        read = HasExtension(path, "json") ? ReadJson(path, fresh) : ReadPacked(path, fresh, progress);
        if (progress.Stopped()) read = Outcome::Stopped();
    }
    if (read) {
        // A text drawn only in part opens whole; the user is told that its tail is not drawn.
        const std::string cut = CutTextsNotice(fresh);
        return cut.empty() ? read : Outcome::Noted(cut);
    }
    fresh.DeleteAll();
    // The pictures the failed read brought into the image store go with it.
    FreeBitmaps();
    return read;
}

Outcome PqScene::ReadPacked(const std::string& path, PqSceneHolder& into, FileProgress& progress)
{
    try {
        // The payload is unpacked as the document reads it, so that a document refused by
        // its header or its count of objects is refused before the rest is unpacked.
        PackedStream stream;
        if (Outcome opened = OpenProject(path, stream, progress); !opened) return opened;
        if (!progress.Step(60)) return Outcome::Stopped();
        MemFile mf(stream);
        Archive ar(mf, Archive::Load);
        if (into.Load(ar)) {
            // Only a payload that is whole is taken.
            if (!stream.Whole()) return CannotOpen(path, kDamaged);
            return progress.Step(95) ? Outcome::Done() : Outcome::Stopped();
        }
        // The load read the magic and the version before refusing.
        mf.SeekToBegin();
        const int32_t magic = ar.ReadInt();
        return CannotOpen(path, RefusedPayloadReason(magic, ar.ReadInt()));
    } catch (const FileError& e) {
        return CannotOpen(path, e.reason());
    } catch (const ArchiveError& e) {
        // A payload that ends inside a record is as damaged as one that does not unpack; one
        // of more objects than a document holds is whole, just too large.
        return CannotOpen(path, e.cause() == ArchiveError::TooLarge ? kTooLarge : kDamaged);
    } catch (const std::bad_alloc&) {
        // A file claiming more objects than memory holds.
        return CannotOpen(path, kNoMemory);
    }
}

Outcome PqScene::ReadJson(const std::string& path, PqSceneHolder& into)
{
    std::string text;
    try {
        const MappedFile bytes(path);
        // The tree the parser builds takes many times the text: a text beyond what a document
        // of kMaxObjects takes is refused before it is parsed.
        if (bytes.Size() > kMaxJsonBytes) return CannotOpen(path, kTooLarge);
        // The lines are joined without separators.
        text.reserve(bytes.Size());
        for (size_t i = 0; i < bytes.Size(); i++)
            if (const uint8_t c = bytes.Data()[i]; c != '\n' && c != '\r') text.push_back(static_cast<char>(c));
    } catch (const FileError& e) {
        return CannotOpen(path, e.reason());
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kJsonStackLimit;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception&) {
        parsed = false;
    }
    // A value of the wrong type part-way is as damaged as text that does not parse.
    try {
        if (parsed && into.LoadJson(root) != 0) return Outcome::Done();
    } catch (const ArchiveError&) {
        // More objects than a project file holds.
        return CannotOpen(path, kTooLarge);
    }
    return CannotOpen(path, kDamaged);
}
