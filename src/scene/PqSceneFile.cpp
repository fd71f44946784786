// Project files: the payload packed into the project kind of our data-file container, and
// the import of JSON documents. A failure comes back with its message and reason; no
// exception leaves Read or Write.
//
// A file is read into a document of its own, which replaces the open one only when the whole
// file was read: a file that fails leaves the work, its undo history and its name as they were.
#include "scene/PqScene.h"

#include "imaging/PackedFile.h"
#include "scene/FileProgress.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/MemFile.h"
#include "platform/Str.h"

#include <json/json.h>

#include <cstring>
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

int32_t PayloadInt(const std::vector<uint8_t>& payload, size_t at)
{
    int32_t v = 0;
    if (payload.size() >= at + 4) std::memcpy(&v, payload.data() + at, 4);
    return v;
}

// Why a payload that unpacked was refused: its version is one we do not know yet, or it is
// damaged.
const char* RefusedPayloadReason(const std::vector<uint8_t>& payload)
{
    return PayloadInt(payload, 0) == PqSceneHolder::kMagic && PayloadInt(payload, 4) > PqSceneHolder::kVersion
               ? kNewer
               : kDamaged;
}

// Unpacks a project file into payload; on failure reason says why (nothing when the user
// stopped it).
bool UnpackProject(const std::string& path, std::vector<uint8_t>& payload, std::string& reason, FileProgress& progress)
{
    std::vector<uint8_t> raw = ReadWholeFile(path);
    if (!progress.Step(30)) return false;
    if (raw.empty()) {
        reason = kEmpty;
        return false;
    }
    if (UnpackBuffer(raw.data(), raw.size(), PackKinds::Project, payload)) return true;
    // The buffer was unscrambled in place: a file of another kind shows it in its first word.
    uint32_t magic = 0;
    if (raw.size() >= 4) std::memcpy(&magic, raw.data(), 4);
    reason = raw.size() >= kPackHeaderSize && magic != PackKinds::Project.magic ? kForeign : kDamaged;
    return false;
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
    // Fields that an older layout lacks keep the values of the open document.
    PqSceneHolder fresh;
    CopyHeader(&fresh);
    std::string reason;
    bool ok = false, stopped = false;
    {
        FileProgress progress(owner, kOpening);
        ok = HasExtension(path, "json") ? ReadJson(path, fresh, reason) : ReadPacked(path, fresh, reason, progress);
        stopped = progress.Stopped();
    }
    if (ok && !stopped) {
        TakeDocument(fresh);
        return Outcome::Done();
    }
    fresh.DeleteAll();
    // The pictures the failed read brought into the image store go with it.
    FreeBitmaps();
    return stopped ? Outcome::Stopped() : Outcome::Failed(kCannotOpen + path, reason);
}

void PqScene::TakeDocument(PqSceneHolder& fresh)
{
    ResetView();
    DeleteAll();
    ClearUndo();
    fresh.PqObj::CopyTo(this);
    fresh.CopyHeader(this);
    objs.splice(0, fresh.objs);
    type = PQO_SCENE;
    selected = 0;
    FreeBitmaps();
}

bool PqScene::ReadPacked(const std::string& path, PqSceneHolder& into, std::string& reason, FileProgress& progress)
{
    try {
        std::vector<uint8_t> payload;
        if (!UnpackProject(path, payload, reason, progress) || !progress.Step(60)) return false;
        const char* refused = RefusedPayloadReason(payload);
        MemFile mf;
        mf.Attach(std::move(payload));
        Archive ar(mf, Archive::Load);
        if (into.Load(ar)) return progress.Step(95);
        reason = refused;
    } catch (const FileError& e) {
        reason = e.reason();
    } catch (const ArchiveError&) {
        // A payload that ends inside a record is as damaged as one that does not unpack.
        reason = kDamaged;
    } catch (const std::bad_alloc&) {
        // A file claiming more objects than memory holds.
        reason = kNoMemory;
    }
    return false;
}

bool PqScene::ReadJson(const std::string& path, PqSceneHolder& into, std::string& reason)
{
    std::string text;
    try {
        const std::vector<uint8_t> bytes = ReadWholeFile(path);
        // The lines are joined without separators.
        text.reserve(bytes.size());
        for (uint8_t c : bytes)
            if (c != '\n' && c != '\r') text.push_back(static_cast<char>(c));
    } catch (const FileError& e) {
        reason = e.reason();
        return false;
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
    if (parsed && into.LoadJson(root) != 0) return true;
    reason = kDamaged;
    return false;
}
