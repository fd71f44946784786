// The common steps of the library and template files: their failures and the packed write
// that says whether it worked.
#pragma once

#include "imaging/PackedFile.h"
#include "platform/Result.h"

#include <string>

class MemFile;

// "File could not be opened: " / "File could not be saved: " followed by the path.
Outcome OpenFailed(const std::string& path);
Outcome SaveFailed(const std::string& path);

// Packs what an archive stored into mf and writes it atomically to path; on failure the
// previous file stays and the result is the save failure.
Outcome WritePacked(MemFile& mf, const std::string& path, PackKind kind);
