#include "imaging/FtLib.h"

#include "imaging/FontLibFile.h"
#include "imaging/PackedFile.h"
#include "imaging/Veri.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/FontMatcher.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Str.h"

#include <algorithm>
#include <future>
#include <system_error>

FtFont FtLib::fonts[FtLib::kTableSize];
int FtLib::n_fonts = 0;
FT_Library FtLib::library = nullptr;

namespace {

const char kLimitMessage[] = "No more than 500 fonts are allowed to load";
const char kBadFileMessage[] = "Not enough memory or the file is not valid true type font (TTF): ";
const char kBadLibMessage[] =
    "Data file (stdfs.dat) is not valid or corrupted, please reinstall software from the official website ";

std::function<int(const std::string&)> g_shapeLibLoad;
std::function<void()> g_shapeLibFree;

// The font library's entries as read from its file; ok is false when the file is missing or
// damaged. Reading touches neither FreeType nor the table, so it may run on another thread.
struct UnpackedLib {
    bool ok = false;
    std::vector<FontLibEntry> entries;
};

UnpackedLib UnpackLib(const std::string& path)
{
    UnpackedLib lib;
    std::vector<uint8_t> payload;
    if (!UnpackFileBuffer(path, PackKinds::FontLib, payload)) return lib;
    try {
        lib.entries = ReadFontLib(payload.data(), payload.size());
    } catch (const ArchiveError&) {
        return lib;
    }
    lib.ok = true;
    return lib;
}

// The start-up's font library while it unpacks, between StartInitFt and FinishInitFt, and
// what opening it gave: a look-up may have opened it before the start-up finishes, and
// keeps the result and the notices for FinishInitFt to return.
std::future<UnpackedLib> g_pendingLib;
Outcome g_libResult;
std::vector<Outcome> g_libNotices;

void ResetEntry(FtFont& fd)
{
    fd = FtFont();
}

void FreeEntry(FtFont& fd, const char* traceText)
{
    if (fd.face) VERI_EC_T(traceText, FT_Done_Face(fd.face));
    ResetEntry(fd);
}

std::string FaceName(FT_Face face)
{
    return std::string(face->family_name ? face->family_name : "") + " " +
           (face->style_name ? face->style_name : "");
}

// Text is drawn from outlines scaled to the font's box, so bitmap-only faces and faces
// without a height are of no use.
bool UsableFace(FT_Face face)
{
    return FT_IS_SCALABLE(face) && face->bbox.yMax > face->bbox.yMin;
}

// Opens a face from fd.fdt; on failure the bytes are dropped.
bool OpenMemoryFace(FtFont& fd, int index)
{
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(FtLib::library, fd.fdt.data(), static_cast<FT_Long>(fd.fdt.size()), index,
                           &face) != 0 || !UsableFace(face)) {
        if (face) FT_Done_Face(face);
        fd.fdt = {};
        return false;
    }
    fd.face = face;
    fd.name = FaceName(face);
    return true;
}

void SetProgress(std::string& istr, const char* text, const FtLib::Redraw& redraw)
{
    istr = text;
    if (redraw) VERI_T("iwnd->RedrawWindow()", redraw());
}

// The program cannot run without its font library: the application ends after showing this.
Outcome BadLibrary() { return Outcome::Failed(std::string(kBadLibMessage) + QUILLANE_WEB_SITE); }

Outcome TableFull() { return Outcome::Failed(kLimitMessage); }

void Notice(std::vector<Outcome>* notices, Outcome o)
{
    if (notices && !o && !o.message.empty()) notices->push_back(std::move(o));
}

// Font files by name: every name ending in "tf" in any case (.ttf, .otf and the like). A
// file so named that is not a font is reported when it fails to open rather than passed over.
bool IsFontFileName(const std::string& name)
{
    return name.size() >= 2 && EqualsNoCase(name.substr(name.size() - 2), "tf");
}

Outcome LoadFromFile(FtFont& fd, const std::string& path, bool to_tmp)
{
    const size_t slash = path.rfind('/');
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < begin || dot == begin) return Outcome::Stopped();

    FT_Face face = nullptr;
    if (FT_New_Face(FtLib::library, path.c_str(), 0, &face) != 0 || !UsableFace(face)) {
        if (face) FT_Done_Face(face);
        return Outcome::Failed(kBadFileMessage + path);
    }
    fd.face = face;
    fd.name = FaceName(face);
    fd.src = path.substr(begin, dot - begin);
    fd.fdt = {};
    if (!to_tmp) ++FtLib::n_fonts;
    return Outcome::Done();
}

Outcome LoadInstalled(FtFont& fd, const FontRequest& request, bool to_tmp)
{
    MatchedFont m;
    if (!MatchInstalledFont(request, m)) return Outcome::Stopped();
    if (m.bytes.size() < kMinFontFileSize || m.bytes.size() > kMaxFontFileSize) return Outcome::Stopped();
    fd.fdt = std::move(m.bytes);
    if (!OpenMemoryFace(fd, m.index)) return Outcome::Stopped();
    fd.src = request.family;
    if (!to_tmp) ++FtLib::n_fonts;
    return Outcome::Done();
}

// The library's faces after the entries already in the table; fails when the file was
// missing or damaged or a face does not open, a full table is a notice.
Outcome OpenLib(UnpackedLib& lib, std::vector<Outcome>* notices)
{
    if (!lib.ok) return BadLibrary();
    for (FontLibEntry& e : lib.entries) {
        if (FtLib::n_fonts >= FtLib::kMaxFonts) {
            Notice(notices, TableFull());
            break;
        }
        FtFont& fd = FtLib::fonts[FtLib::n_fonts];
        fd.fdt = std::move(e.data);
        if (!OpenMemoryFace(fd, 0)) return BadLibrary();
        fd.src = std::move(e.src);
        fd.charset = -1;
        ++FtLib::n_fonts;
    }
    return Outcome::Done();
}

// Opens the start-up's library once it has unpacked. Nothing is shown here: a damaged one
// is kept for FinishInitFt, and the look-ups go on with what the table holds.
void OpenPendingLib()
{
    if (!g_pendingLib.valid()) return;
    UnpackedLib lib = g_pendingLib.get();
    VeriScope scope("ReadLib(0,str+\"\\\\data\\\\stdfs.dat\",iwnd,istr)", __FILE__, __LINE__);
    g_libResult = OpenLib(lib, &g_libNotices);
    // Text needs at least entry 0 to fall back on.
    if (g_libResult && FtLib::n_fonts == 0) g_libResult = BadLibrary();
}

// Entry of the name, the temporary slot for its reserved name, or null. A look-up while
// the start-up's library unpacks waits for it, so that its fonts and the indexes after them
// are there.
FtFont* Lookup(const std::string& name)
{
    OpenPendingLib();
    if (name == FtLib::kTmpFontName) return &FtLib::fonts[FtLib::TMP_FONT];
    for (int i = 0; i < FtLib::n_fonts; ++i)
        if (FtLib::fonts[i].name == name) return &FtLib::fonts[i];
    return nullptr;
}

} // namespace

int FtLib::InitLibrary()
{
    if (library) return 0;
    return FT_Init_FreeType(&library);
}

void FtLib::SetShapeLibHooks(std::function<int(const std::string&)> load, std::function<void()> free)
{
    g_shapeLibLoad = std::move(load);
    g_shapeLibFree = std::move(free);
}

Outcome FtLib::InitFt(std::string& istr, const Redraw& redraw, std::vector<Outcome>* notices)
{
    const Outcome started = StartInitFt(istr, redraw, notices);
    if (!started) return started;
    return FinishInitFt(istr, redraw, notices);
}

Outcome FtLib::StartInitFt(std::string& istr, const Redraw& redraw, std::vector<Outcome>* notices)
{
    VERI_T("n_fonts==0", n_fonts == 0);
    FreeEntry(fonts[TMP_FONT], "FT_Done_Face(fonts[TMP_FONT].face)");
    for (FtFont& fd : fonts) ResetEntry(fd);
    VERI_EC_T("FT_Init_FreeType(&library)", InitLibrary());
    if (g_shapeLibLoad) VERI_EC_T("slib.LoadLib(str+\"\\\\data\\\\out7.dat\")", g_shapeLibLoad(ProgramPath("\\data\\out7.dat")));
    VERI_EC_T("LoadUFonts(str+\"\\\\fonts\\\\*.*\",iwnd,istr)", LoadUFonts(ProgramPath("\\fonts"), istr, redraw, notices));
    const std::string lib = ProgramPath("\\data\\stdfs.dat");
    g_libResult = Outcome::Done();
    g_libNotices.clear();
    try {
        g_pendingLib = std::async(std::launch::async, UnpackLib, lib);
    } catch (const std::system_error&) {
        g_pendingLib = std::async(std::launch::deferred, UnpackLib, lib);  // no thread to spare: read when needed
    }
    return Outcome::Done();
}

Outcome FtLib::FinishInitFt(std::string& istr, const Redraw& redraw, std::vector<Outcome>* notices)
{
    if (g_pendingLib.valid()) SetProgress(istr, "Loading FontLib 2...", redraw);
    OpenPendingLib();
    for (Outcome& n : g_libNotices)
        if (notices) notices->push_back(std::move(n));
    g_libNotices.clear();
    return g_libResult;
}

int FtLib::FreeFt()
{
    // A library still unpacking is dropped unopened: its thread only reads the file.
    if (g_pendingLib.valid()) g_pendingLib.wait();
    g_pendingLib = {};
    g_libResult = Outcome::Done();
    g_libNotices.clear();
    for (int n = 0; n < n_fonts; ++n) FreeEntry(fonts[n], "FT_Done_Face(fonts[n].face)");
    FreeEntry(fonts[TMP_FONT], "FT_Done_Face(fonts[TMP_FONT].face)");
    n_fonts = 0;
    if (g_shapeLibFree) g_shapeLibFree();
    if (library) {
        VERI_EC_T("FT_Done_FreeType(library)", FT_Done_FreeType(library));
        library = nullptr;
    }
    return 0;
}

int FtLib::LoadUFonts(const std::string& folder, std::string& istr, const Redraw& redraw, std::vector<Outcome>* notices)
{
    SetProgress(istr, "Loading Installed Fonts...", redraw);
    // The install dialog writes at most one entry per table slot; more is a damaged file.
    const int n = std::min(Settings::GetInt("wFonts", "num", 0), kTableSize);
    for (int i = 0; i < n; ++i) {
        const std::string section = "wFont" + FormatInt(i);
        FontRequest request;
        request.family = Settings::GetString(section, "font", "");
        if (request.family.empty()) continue;
        const int style = Settings::GetInt(section, "style", 0);
        request.weight = style < 2 ? 400 : 700;
        request.italic = style == 1 || style == 3;
        Notice(notices, LoadFont(0, Settings::GetInt(section, "cs2", -1), &request, nullptr));
    }
    for (const std::string& name : ListFiles(folder))
        if (IsFontFileName(name)) Notice(notices, LoadFont(0, -1, nullptr, JoinPath(folder, name).c_str()));
    return 0;
}

Outcome FtLib::LoadFont(int to_tmp, int charset, const FontRequest* request, const char* path)
{
    OpenPendingLib();
    FtFont* fd = &fonts[n_fonts];
    if (to_tmp) {
        fd = &fonts[TMP_FONT];
        FreeEntry(*fd, "FT_Done_Face(fd->face)");
    }
    if (n_fonts >= kMaxFonts) return TableFull();
    if (InitLibrary() != 0) return Outcome::Stopped();
    fd->charset = charset;
    if (path) {
        VERI_T("lf==NULL", request == nullptr);
        return LoadFromFile(*fd, path, to_tmp != 0);
    }
    if (!VERI_T("lf!=NULL", request != nullptr)) return Outcome::Stopped();
    return LoadInstalled(*fd, *request, to_tmp != 0);
}

Outcome FtLib::ReadLib(int, const std::string& path, std::string& istr, const Redraw& redraw,
                       std::vector<Outcome>* notices)
{
    SetProgress(istr, "Loading FontLib 2...", redraw);
    // A traced failure, which has been reported.
    if (VERI_EC_T("FT_Init_FreeType(&library)", InitLibrary()) != 0) return Outcome::Stopped();
    UnpackedLib lib = UnpackLib(path);
    return OpenLib(lib, notices);
}

int FtLib::FindFace(const std::string& name, FT_Face* face, int* charset)
{
    const FtFont* fd = Lookup(name);
    if (!fd || !fd->face) fd = &fonts[0];
    if (face) *face = fd->face;
    if (charset) *charset = fd->charset;
    return 1;
}

int FtLib::IsFontLoaded(const std::string& name)
{
    const FtFont* fd = Lookup(name);
    return fd && fd->face ? 1 : 0;
}

std::string FtLib::FindSrcName(const std::string& name)
{
    OpenPendingLib();
    for (int i = 0; i < n_fonts; ++i)
        if (fonts[i].name == name) return fonts[i].src;
    return {};
}

int FtLib::GetFontCount()
{
    OpenPendingLib();
    // An empty table after a damaged library is the start-up's to report, not a trace's.
    if (g_libResult) VERI_T("nf>0", n_fonts > 0);
    return n_fonts;
}

std::string FtLib::GetFontName(int i)
{
    OpenPendingLib();
    if (i == TMP_FONT || (i >= 0 && i < n_fonts)) return fonts[i].name;
    return {};
}

Outcome FtLib::InstallTmpFont()
{
    OpenPendingLib();
    FtFont& tmp = fonts[TMP_FONT];
    // A traced failure, which has been reported.
    if (!VERI_T("fonts[TMP_FONT].face!=NULL", tmp.face != nullptr)) return Outcome::Stopped();
    if (n_fonts >= kMaxFonts) return TableFull();
    fonts[n_fonts] = std::move(tmp);
    ResetEntry(tmp);
    ++n_fonts;
    return Outcome::Done();
}
