// The gradient presets of the gradient editor, kept in "\data\gset.dat": the packed container
// of every data file, whose payload is the magic, version 1, the count, then per preset
// its gradient record and its name. Presets are always linear: the style is set to 0 on
// reading. The user's copy is read first, else the program folder's; saving writes the
// user's copy atomically.
#pragma once

#include "imaging/GradData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GradPreset {
    GradData gd;
    std::string name;
};

using GradPresetList = std::vector<std::unique_ptr<GradPreset>>;

namespace GradPresets {

inline constexpr const char* kFileName = "\\data\\gset.dat";
inline constexpr uint32_t kMagic = 0x34915099u;
inline constexpr uint32_t kVersion = 1;

// The payload of a list, and the list of a payload. Reading answers 0 for another magic, a
// version above 1, a count the payload cannot hold, a damaged gradient (fewer than two stops
// of a kind, values that are no numbers) or a payload that ends early; out is replaced only
// on success.
std::vector<uint8_t> Write(const GradPresetList& list);
int Read(const std::vector<uint8_t>& payload, GradPresetList& out);

// The file the editor reads and the one it writes.
std::string ReadPath();
std::string WritePath();
// Reads the file at path into out (unchanged on failure); answers 1 or 0.
int Load(const std::string& path, GradPresetList& out);
// Packs and writes the list to path atomically; answers false when it could not be written.
bool Save(const std::string& path, const GradPresetList& list);

} // namespace GradPresets
