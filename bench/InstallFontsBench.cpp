// Opening the Install Fonts dialog on a desktop with many font families, headless:
//   OpenInstallFonts/families:N: from creating the dialog to its first idle moment, the list
//     filled and the first family's preview drawn, with fontconfig narrowed to a folder of N
//     families (faces of the machine's Debian font packages under names of their own) and a
//     CJK collection. The dialog should open in well under 300 ms with a few hundred.
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/InstallFonts.h"
#include "imaging/FtLib.h"
#include "platform/fonts/InstalledFonts.h"
#include "platform/ui/UiFont.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"
#include "support/SfntEdit.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The files of the scalable faces the machine's fontconfig lists: single-face TrueType and
// OpenType files to rename, and collections (the CJK ones) to copy as they are.
void InstalledFiles(std::vector<std::string>& singles, std::vector<std::string>& collections)
{
    if (!FcInit()) return;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(nullptr, pat, os);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        const std::string f = reinterpret_cast<const char*>(file);
        const std::string ext = fs::path(f).extension().string();
        if (ext == ".ttc") collections.push_back(f);
        else if (ext == ".ttf" || ext == ".otf") singles.push_back(f);
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
}

// A folder of `families` renamed faces plus the collections, and fontconfig pointed at it
// alone. Returns the folder, empty when the machine has no fonts to make it from.
std::string MakeFontFolder(int families)
{
    std::vector<std::string> singles, collections;
    InstalledFiles(singles, collections);
    if (singles.empty()) return std::string();
    const fs::path home = fs::temp_directory_path() / ("quillane-install-fonts-bench-" + std::to_string(families));
    fs::remove_all(home);
    fs::create_directories(home / "fonts");
    int made = 0;
    for (size_t i = 0; made < families && i < singles.size() * 4; ++i) {
        try {
            const std::string name = "Bench Family " + std::to_string(made);
            WriteBytes((home / "fonts" / (std::to_string(made) + ".ttf")).string(),
                       RenameFont(ReadBytes(singles[i % singles.size()]), name, "Regular"));
            ++made;
        } catch (const std::exception&) {
            // A face whose tables the renamer cannot read is left out.
        }
    }
    for (size_t i = 0; i < collections.size(); ++i)
        fs::copy_file(collections[i], home / "fonts" / ("collection" + std::to_string(i) + ".ttc"));
    const std::string conf = (home / "fonts.conf").string();
    WriteBytes(conf, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                     "<fontconfig><dir>" + (home / "fonts").string() + "</dir><cachedir>" +
                         (home / "cache").string() + "</cachedir></fontconfig>\n");
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    FcInitReinitialize();
    return home.string();
}

void OpenInstallFonts(benchmark::State& st)
{
    // The dialog's settings go to a file of the benchmark's own, not the user's.
    const std::string settings = (fs::temp_directory_path() / "quillane-install-fonts-bench.ini").string();
    setenv("QUILLANE_SETTINGS_FILE", settings.c_str(), 1);
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws = HeadlessBackend::Start(&hb);
    // The dialog's own face is found on the machine's fonts, before fontconfig is narrowed.
    UiFont::Get(InstallFonts::MakeTemplate().font);
    const std::string home = MakeFontFolder(static_cast<int>(st.range(0)));
    if (home.empty()) {
        st.SkipWithError("no installed fonts to make the folder from");
        return;
    }
    // Fontconfig's cache of the folder is built once, as on a desktop where it exists.
    const size_t listed = ListFontFamilies(-1).size();
    for (auto _ : st) {
        InstallFonts d(nullptr);
        d.Create(nullptr);
        ws->PumpUntilIdle();
        if (d.Names().empty()) st.SkipWithError("the dialog listed no font");
        d.Destroy();
        ws->PumpUntilIdle();
    }
    st.counters["listed"] = static_cast<double>(listed);
    ws.reset();
    FtLib::FreeFt();
    unsetenv("FONTCONFIG_FILE");
    FcInitReinitialize();
    std::filesystem::remove_all(home);
    unsetenv("QUILLANE_SETTINGS_FILE");
    fs::remove(settings);
}

}  // namespace

BENCHMARK(OpenInstallFonts)->ArgName("families")->Arg(300)->Unit(benchmark::kMillisecond);
