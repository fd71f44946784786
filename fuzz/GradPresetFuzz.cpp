// The gradient editor's presets file: read, and what was read written and read back the same.
// The input is the payload, or a whole presets file.
#include "FuzzSupport.h"

#include "controls/GradPreset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    GradPresetList list;
    if (!GradPresets::Load(FuzzPackedFile(data, size, PackKinds::GradSet, ".dat"), list)) return 0;
    GradPresetList again;
    if (!GradPresets::Read(GradPresets::Write(list), again) || again.size() != list.size()) __builtin_trap();
    for (size_t i = 0; i < list.size(); i++)
        if (again[i]->name != list[i]->name || (again[i]->gd != list[i]->gd)) __builtin_trap();
    return 0;
}
