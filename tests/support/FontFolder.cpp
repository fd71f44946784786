/*
 * Builds a private fontconfig setup in a temporary folder. Fonts are copied in from the source
 * tree, or from an installed family found through the machine's own fontconfig. Use then writes a
 * configuration naming only that folder and its own cache, points FONTCONFIG_FILE at it and
 * reloads. The destructor removes the variable and shuts fontconfig down.
 */
#include "support/FontFolder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

std::string ProgramFont(const std::string& file)
{
    // Without QUILLANE_SOURCE_DIR the path is taken from the current directory.
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return ReadTestFile(std::string(src ? src : ".") + "/data/fonts/" + file);
}

FontFolder::FontFolder() : fonts_(dir_.file("fonts")) { std::filesystem::create_directories(fonts_); }

FontFolder::~FontFolder()
{
    config_.Set(nullptr);
    // Releases fontconfig's loaded state, so a later start reads whatever configuration the
    // environment then names.
    FcFini();
}

void FontFolder::AddProgramFont(const std::string& file, const std::string& as)
{
    WriteTestFile(fonts_ + "/" + (as.empty() ? file : as), ProgramFont(file));
}

bool FontFolder::AddInstalledFont(const std::string& family, const std::string& as)
{
    if (!FcInit()) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The list must end with a null pointer, as the variadic call needs.
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(nullptr, pat, os);
    // The upright face nearest the regular weight: some families have only a medium one.
    std::string file;
    int bestOff = 0;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* f = nullptr;
        // A face lacking either property counts as upright and regular.
        int slant = FC_SLANT_ROMAN, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
        FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
        const int off = std::abs(weight - FC_WEIGHT_REGULAR);
        // Only a strictly nearer face replaces the choice, so the first of equally near faces
        // wins; a family with only medium and bold upright faces yields the medium.
        if (slant == FC_SLANT_ROMAN && (file.empty() || off < bestOff) &&
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &f) == FcResultMatch) {
            file = reinterpret_cast<const char*>(f);
            bestOff = off;
        }
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (file.empty()) return false;
    WriteTestFile(fonts_ + "/" + as, ReadTestFile(file));
    return true;
}

bool FontFolder::Use()
{
    const std::string conf = dir_.file("fonts.conf");
    WriteTestFile(conf, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                        "<fontconfig><dir>" + fonts_ + "</dir><cachedir>" + dir_.file("cache") +
                        "</cachedir></fontconfig>\n");
    config_.Set(conf);
    // Rereads the configuration that FONTCONFIG_FILE now names.
    return FcInitReinitialize();
}
