/*
 * Turns preset lists into a byte payload and back, then wraps or unwraps that payload in the
 * packed GradSet container. Read builds into a local list and moves it into out only after every
 * record has passed its checks. Load and Save only add the container step around Read and Write.
 */
#include "controls/GradPreset.h"

#include "imaging/PackedFile.h"
#include "platform/Archive.h"
#include "platform/FileError.h"
#include "platform/MemFile.h"
#include "platform/Paths.h"

#include <cmath>

namespace {

// The smallest preset record: a gradient of two stops of each kind and an empty name.
constexpr size_t kMinPreset = 16 + 2 * 16 + 2 * 8 + 1;

bool Finite(const GradData& gd)
{
    for (const GradStop& s : gd.colors)
        if (!std::isfinite(s.color.x) || !std::isfinite(s.color.y) || !std::isfinite(s.color.z)) return false;
    return true;
}

} // namespace

std::vector<uint8_t> GradPresets::Write(const GradPresetList& list)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << kMagic << kVersion << static_cast<uint32_t>(list.size());
    for (const auto& p : list) ar << p->gd << p->name;
    return mf.Detach();
}

int GradPresets::Read(const std::vector<uint8_t>& payload, GradPresetList& out)
{
    MemFile mf(payload);
    Archive ar(mf, Archive::Load);
    try {
        uint32_t magic = 0, version = 0, count = 0;
        ar >> magic >> version >> count;
        // Bounds count by the bytes left before anything is allocated. With 650 bytes remaining,
        // at most 10 presets pass; a count of 11 or more is refused at once.
        if (magic != kMagic || version > kVersion || count > ar.Remaining() / kMinPreset) return 0;
        GradPresetList list;
        for (uint32_t i = 0; i < count; ++i) {
            auto p = std::make_unique<GradPreset>();
            ar >> p->gd >> p->name;
            // A single colour component that is not finite refuses the whole payload, not just
            // that preset.
            if (!Finite(p->gd)) return 0;
            // Forces every preset to style 0, whatever style the record held.
            p->gd.style = 0;
            list.push_back(std::move(p));
        }
        out = std::move(list);
        return 1;
    } catch (const ArchiveError&) {
    } catch (const FileError&) {
        // A gradient record of a newer version.
    }
    // Reached after a caught read error; out keeps its earlier contents.
    return 0;
}

std::string GradPresets::ReadPath() { return ReadablePath(kFileName); }

std::string GradPresets::WritePath() { return WritablePath(kFileName); }

int GradPresets::Load(const std::string& path, GradPresetList& out)
{
    std::vector<uint8_t> payload;
    if (!UnpackFileBuffer(path, PackKinds::GradSet, payload)) return 0;
    return Read(payload, out);
}

bool GradPresets::Save(const std::string& path, const GradPresetList& list)
{
    const std::vector<uint8_t> payload = Write(list);
    try {
        // Errors thrown while packing or writing are caught below, and Save then answers false.
        PackToFile(payload.data(), payload.size(), path, PackKinds::GradSet);
        return true;
    } catch (const FileError&) {
    } catch (const ArchiveError&) {
    }
    return false;
}
