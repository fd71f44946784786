// Reads the object records of the oldest project files (versions 0 to 9): an outer part
// (version 0 or 1) around a base part (version 0 to 3).
#pragma once

#include "scene/PqOldObj.h"

class Archive;

constexpr int32_t kOldOuterVersion = 1;
constexpr int32_t kOldBaseVersion = 3;

// Fills rec from the archive; 0 for a newer version or a damaged font name or outline. The
// archive's own errors propagate.
int ReadOldObj(Archive& ar, PqOldObj& rec);
