#include "scene/LibFile.h"

#include "platform/FileError.h"
#include "platform/MemFile.h"

Outcome OpenFailed(const std::string& path) { return Outcome::Failed("File could not be opened: " + path); }

Outcome SaveFailed(const std::string& path) { return Outcome::Failed("File could not be saved: " + path); }

Outcome WritePacked(MemFile& mf, const std::string& path, PackKind kind)
{
    try {
        PackMemFile(mf, path, kind);
        return Outcome::Done();
    } catch (const FileError&) {
    } catch (const ArchiveError&) {
        // A payload beyond the container's limit.
    }
    return SaveFailed(path);
}
