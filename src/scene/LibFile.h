// The common steps of the library and template files: their messages and the packed write
// that reports its own failure.
#pragma once

#include "imaging/PackedFile.h"

#include <string>

class MemFile;

// "File could not be opened: " / "File could not be saved: " followed by the path, with OK.
void ReportOpenError(const std::string& path);
void ReportSaveError(const std::string& path);

// Packs what an archive stored into mf and writes it atomically to path; on failure the
// previous file stays, the save error is reported and the result is false.
bool WritePacked(MemFile& mf, const std::string& path, PackKind kind);
