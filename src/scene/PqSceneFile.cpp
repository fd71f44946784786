// Project files: the payload packed into the project kind of our data-file container, and
// the import of JSON documents. Failures are reported to the user here.
#include "scene/PqScene.h"

#include "imaging/PackedFile.h"
#include "platform/MessageBox.h"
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
// Deeper documents are refused before the import sees them.
constexpr int kJsonStackLimit = 256;

bool EndsWithJson(const std::string& path)
{
    return path.size() >= 5 && ToLowerAscii(path.substr(path.size() - 5)) == ".json";
}

} // namespace

int PqScene::Write(const std::string& path)
{
    try {
        MemFile mf;
        Archive ar(mf, Archive::Store);
        if (!Store(ar)) throw FileError(FileError::Generic, path, "document could not be stored");
        PackMemFile(mf, path, PackKinds::Project);
    } catch (const FileError&) {
        ShowMessage(kCannotSave + path);
        return 0;
    } catch (const ArchiveError&) {
        ShowMessage(kCannotSave + path);
        return 0;
    }
    return 1;
}

bool PqScene::Read(const std::string& path)
{
    ResetView();
    Clear();
    return EndsWithJson(path) ? ReadJson(path) : ReadPacked(path);
}

bool PqScene::ReadPacked(const std::string& path)
{
    try {
        MemFile mf;
        Archive ar(mf, Archive::Load);
        if (UnpackFile(path, mf, PackKinds::Project) && Load(ar)) return true;
    } catch (const FileError&) {
    } catch (const ArchiveError&) {
        // A payload that ends inside a record is as damaged as one that does not unpack.
    } catch (const std::bad_alloc&) {
        // A file claiming more objects than memory holds: what was read goes, to free it.
        Clear();
    }
    ShowMessage(kCannotOpen + path);
    return false;
}

bool PqScene::ReadJson(const std::string& path)
{
    std::string text;
    try {
        const std::vector<uint8_t> bytes = ReadWholeFile(path);
        // The lines are joined without separators.
        text.reserve(bytes.size());
        for (uint8_t c : bytes)
            if (c != '\n' && c != '\r') text.push_back(static_cast<char>(c));
    } catch (const FileError&) {
        ShowMessage(kCannotOpen + path);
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
    if (!parsed) {
        ShowMessage(kCannotOpen + path);
        return false;
    }
    return LoadJson(root) != 0;
}
