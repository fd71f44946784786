// Fontconfig narrowed to one folder of fonts, so that what a test finds does not depend on the
// fonts the machine has installed. Put the fonts in Path(), then Use(); fontconfig's own
// configuration comes back when the object goes.
#pragma once

#include <string>

#include "support/EnvVar.h"
#include "support/TempDir.h"

// A font file of the program's own, from the source tree.
std::string ProgramFont(const std::string& file);

class FontFolder {
public:
    FontFolder();
    ~FontFolder();
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;

    const std::string& Path() const { return fonts_; }
    // Copies one of the program's fonts into the folder, under its own name or as `as`.
    void AddProgramFont(const std::string& file, const std::string& as = "");
    // Copies the regular face of a family installed on the system (from a Debian font package
    // the tests need), found through the machine's own fontconfig: so call it before Use().
    // False when the family is not installed.
    bool AddInstalledFont(const std::string& family, const std::string& as);
    // Points fontconfig at the folder alone; false when fontconfig cannot read it.
    bool Use();

private:
    TempDir dir_{"quillane-fonts"};
    std::string fonts_;
    EnvVar config_{"FONTCONFIG_FILE", nullptr};
};
