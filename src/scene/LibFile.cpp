#include "scene/LibFile.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/MemFile.h"
#include "platform/Paths.h"

const char* const kLibDamaged = "The file is damaged";
const char* const kLibNotRead = "It could not be read, so it is kept as it is for you to recover";
const char* const kLibTooLarge = "It is too large to be saved";
const char* const kLibTooManyObjects = "The document is too large";

Outcome OpenFailed(const std::string& path, const std::string& reason)
{
    return Outcome::Failed("File could not be opened: " + path, reason);
}

Outcome SaveFailed(const std::string& path, const std::string& reason)
{
    return Outcome::Failed("File could not be saved: " + path, reason);
}

Outcome LoadLibFile(const std::string& path, const std::function<bool()>& load)
{
    try {
        if (load()) return Outcome::Done();
    } catch (const FileError& e) {
        // A file that could not be read, or a record of a newer version inside an entry.
        return OpenFailed(path, e.reason().empty() ? kLibDamaged : e.reason());
    } catch (const ArchiveError& e) {
        // A damaged payload, or a whole one of more objects than a document may hold.
        if (e.cause() == ArchiveError::TooLarge) return OpenFailed(path, kLibTooManyObjects);
    }
    // The readers answer only whether the content was whole: a file that could not even be
    // opened says why.
    const std::string unreadable = UnreadableReason(path);
    return OpenFailed(path, unreadable.empty() ? kLibDamaged : unreadable);
}

Outcome WritePacked(MemFile& mf, const std::string& path, PackKind kind)
{
    try {
        PackMemFile(mf, path, kind);
        return Outcome::Done();
    } catch (const FileError& e) {
        // A data folder that could not be made says why, not merely that it is missing.
        const std::string folder = MissingFolderReason(path);
        return SaveFailed(path, folder.empty() ? e.reason() : folder);
    } catch (const ArchiveError&) {
        // A payload beyond the container's limit.
        return SaveFailed(path, kLibTooLarge);
    }
}
