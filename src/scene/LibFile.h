// The common steps of the library and template files: their failures, each with its reason,
// the load that finds that reason, and the packed write that says whether it worked.
#pragma once

#include "imaging/PackedFile.h"
#include "platform/Result.h"

#include <functional>
#include <string>

class MemFile;

// The reasons a library file gives beside those of the file system.
extern const char* const kLibDamaged;  // "The file is damaged"
extern const char* const kLibNotRead;  // why a library that failed to load is not written over
extern const char* const kLibTooLarge;        // a payload beyond the container's limit
extern const char* const kLibTooManyObjects;  // more objects than a document may hold

// "File could not be opened: " / "File could not be saved: " followed by the path and, on a
// line of its own, the reason when there is one.
Outcome OpenFailed(const std::string& path, const std::string& reason = kLibDamaged);
Outcome SaveFailed(const std::string& path, const std::string& reason = "");

// Runs load (which reads path and answers whether its content was whole) and says why it
// failed: the file system's reason when the file could not be read, else that it is damaged.
Outcome LoadLibFile(const std::string& path, const std::function<bool()>& load);

// Packs what an archive stored into mf and writes it atomically to path; on failure the
// previous file stays and the result is the save failure with its reason.
Outcome WritePacked(MemFile& mf, const std::string& path, PackKind kind);
