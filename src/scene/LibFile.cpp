#include "scene/LibFile.h"

#include "platform/FileError.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"

void ReportOpenError(const std::string& path) { ShowMessage("File could not be opened: " + path, MsgOk); }

void ReportSaveError(const std::string& path) { ShowMessage("File could not be saved: " + path, MsgOk); }

bool WritePacked(MemFile& mf, const std::string& path, PackKind kind)
{
    try {
        PackMemFile(mf, path, kind);
        return true;
    } catch (const FileError&) {
    } catch (const ArchiveError&) {
        // A payload beyond the container's limit.
    }
    ReportSaveError(path);
    return false;
}
