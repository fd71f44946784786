/*
 * Sorts errno values into FileError causes and user-facing reasons, and FromErrno builds the
 * exception from both. Codes with no own wording fall back to strerror, so every value of err
 * gives some text.
 */
#include "platform/FileError.h"

#include <cerrno>
#include <cstring>

namespace {

// EISDIR, EIO and every unlisted code count as Generic, and BadFormat never comes from here.
FileError::Cause CauseOf(int err)
{
    switch (err) {
    case ENOENT: case ENOTDIR: return FileError::NotFound;
    case EACCES: case EPERM: case EROFS: return FileError::AccessDenied;
    case ENOSPC: case EDQUOT: return FileError::DiskFull;
    default: return FileError::Generic;
    }
}

} // namespace

// err 0 gives an empty reason, so WithReason adds no line for it.
std::string FileErrorReason(int err, bool writing)
{
    switch (err) {
    case 0: return "";
    case ENOSPC: return "No space left on device";
    case EDQUOT: return "The disk quota is used up";
    case EROFS: return "The disk is read-only";
    case EACCES: case EPERM:
        return writing ? "The folder or the file is read-only" : "Permission denied";
    case ENOENT: return writing ? "The folder does not exist" : "The file does not exist";
    case ENOTDIR: return "The folder does not exist";
    case EISDIR: return "It is a folder";
    case ENAMETOOLONG: return "The name is too long";
    case EFBIG: return "The file is too large for this disk";
    case EIO: return "The disk could not be read or written";
    default: return std::strerror(err);
    }
}

// The constructor appends ": " and the path, so err ENOENT with "cannot open" gives "cannot open
// (<strerror text>): <path>", and the reason is "The file does not exist".
FileError FileError::FromErrno(int err, const std::string& path, const char* what, bool writing)
{
    return FileError(CauseOf(err), path, std::string(what) + " (" + std::strerror(err) + ")",
                     FileErrorReason(err, writing));
}

std::string WithReason(const std::string& message, const std::string& reason)
{
    return reason.empty() ? message : message + "\n" + reason;
}
