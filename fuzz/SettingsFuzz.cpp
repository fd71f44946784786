// The settings file: sections and keys read from whatever the file holds.
#include "FuzzSupport.h"

#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    setenv("QUILLANE_SETTINGS_FILE", FuzzFile(data, size, ".ini").c_str(), 1);
    Settings::GetInt("Main", "Zoom", 0);
    Settings::GetString("s", "k0000001", "");
    Settings::GetString("Recent", "File1", "");
    return 0;
}
