#include "support/FontFolder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

std::string ProgramFont(const std::string& file)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return ReadTestFile(std::string(src ? src : ".") + "/data/fonts/" + file);
}

FontFolder::FontFolder() : fonts_(dir_.file("fonts")) { std::filesystem::create_directories(fonts_); }

FontFolder::~FontFolder()
{
    config_.Set(nullptr);
    FcFini();
}

void FontFolder::AddProgramFont(const std::string& file, const std::string& as)
{
    WriteTestFile(fonts_ + "/" + (as.empty() ? file : as), ProgramFont(file));
}

bool FontFolder::Use()
{
    const std::string conf = dir_.file("fonts.conf");
    WriteTestFile(conf, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                        "<fontconfig><dir>" + fonts_ + "</dir><cachedir>" + dir_.file("cache") +
                        "</cachedir></fontconfig>\n");
    config_.Set(conf);
    return FcInitReinitialize();
}
