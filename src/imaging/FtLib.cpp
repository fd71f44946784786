#include "imaging/FtLib.h"

#include "imaging/FontLibFile.h"
#include "imaging/PackedFile.h"
#include "imaging/PackedBytes.h"
#include "imaging/Veri.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/FontMatcher.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Str.h"

#include <algorithm>
#include <memory>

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
// Between StartInitFt and FinishInitFt: nothing the first frame shows comes from the shape
// library, so it is read after that frame.
bool g_shapesPending = false;

// A font library being opened: its stream, where the walk through its entries stands, and
// what opening it gave. The faces of its entries read its bytes, so it lives until FreeFt.
struct LibReader {
    PackedBytes stream;
    FontLibCursor cursor{0};
    bool done = false;  // every entry seen or the library found damaged: result is final
    bool full = false;  // the table filled up: the rest is only checked
    Outcome result = Outcome::Done();
    std::vector<Outcome> notices;
};

std::vector<std::unique_ptr<LibReader>> g_libs;
// The start-up's library between StartInitFt and FreeFt; a look-up may open part of it before
// FinishInitFt, which returns the result and the notices kept here.
LibReader* g_startLib = nullptr;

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

// Opens a face from fd.bytes; on failure the bytes are dropped.
bool OpenMemoryFace(FtFont& fd, int index)
{
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(FtLib::library, fd.bytes.data(), static_cast<FT_Long>(fd.bytes.size()), index,
                           &face) != 0 || !UsableFace(face)) {
        if (face) FT_Done_Face(face);
        fd.fdt = {};
        fd.bytes = {};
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
    fd.bytes = {};
    if (!to_tmp) ++FtLib::n_fonts;
    return Outcome::Done();
}

Outcome LoadInstalled(FtFont& fd, const FontRequest& request, bool to_tmp)
{
    MatchedFont m;
    if (!MatchInstalledFont(request, m)) return Outcome::Stopped();
    if (m.bytes.size() < kMinFontFileSize || m.bytes.size() > kMaxFontFileSize) return Outcome::Stopped();
    fd.fdt = std::move(m.bytes);
    fd.bytes = fd.fdt;
    if (!OpenMemoryFace(fd, m.index)) return Outcome::Stopped();
    fd.src = request.family;
    if (!to_tmp) ++FtLib::n_fonts;
    return Outcome::Done();
}

bool Fail(LibReader& lib)
{
    lib.result = BadLibrary();
    lib.done = true;
    return false;
}

// The file's header is checked at once; a library that does not open is damaged.
std::unique_ptr<LibReader> OpenLibFile(const std::string& path)
{
    auto lib = std::make_unique<LibReader>();
    if (lib->stream.Open(path, PackKinds::FontLib)) lib->cursor = FontLibCursor(lib->stream.Length());
    else Fail(*lib);
    return lib;
}

// The next entry of the library into span, unpacking as far as it needs; false at the end or
// on damage, after which the library is done.
bool NextEntry(LibReader& lib, FontLibSpan& span)
{
    while (!lib.done) {
        switch (lib.cursor.Next(lib.stream.Data(), lib.stream.Ready(), span)) {
        case FontLibCursor::Entry:
            return true;
        case FontLibCursor::More:
            if (lib.stream.FillTo(lib.cursor.Need()) < lib.cursor.Need()) return Fail(lib);
            break;
        case FontLibCursor::End:
            if (!lib.stream.Whole()) return Fail(lib);
            lib.done = true;
            return false;
        case FontLibCursor::Damaged:
            return Fail(lib);
        }
    }
    return false;
}

// Opens the library's next face after the entries in the table; false once there is none
// to open: the library is done, or the table is full (a notice) and the rest is left for
// FinishLib to check.
bool OpenNext(LibReader& lib)
{
    FontLibSpan span;
    if (lib.full || !NextEntry(lib, span)) return false;
    if (FtLib::n_fonts >= FtLib::kMaxFonts) {
        Notice(&lib.notices, TableFull());
        lib.full = true;
        return false;
    }
    FtFont& fd = FtLib::fonts[FtLib::n_fonts];
    fd.bytes = std::span<const uint8_t>(lib.stream.Data() + span.offset, span.size);
    if (!OpenMemoryFace(fd, 0)) return Fail(lib);
    fd.src = std::move(span.src);
    fd.charset = -1;
    ++FtLib::n_fonts;
    return true;
}

// Opens the rest of the library's faces and checks the rest of its file.
void FinishLib(LibReader& lib)
{
    while (OpenNext(lib)) {
    }
    FontLibSpan span;
    while (NextEntry(lib, span)) {
    }
}

// The start-up's library, all of it, once. Nothing is shown here: a damaged one is kept for
// FinishInitFt, and the look-ups go on with what the table holds.
void OpenStartLib()
{
    if (!g_startLib) return;
    if (!g_startLib->done) {
        VeriScope scope("ReadLib(0,str+\"\\\\data\\\\stdfs.dat\",iwnd,istr)", __FILE__, __LINE__);
        FinishLib(*g_startLib);
    }
    // Text needs at least entry 0 to fall back on.
    if (g_startLib->result && FtLib::n_fonts == 0) g_startLib->result = BadLibrary();
}

// The start-up's library up to its first face of the name; null when none has it.
FtFont* OpenStartLibUpTo(const std::string& name)
{
    if (!g_startLib) return nullptr;
    VeriScope scope("ReadLib(0,str+\"\\\\data\\\\stdfs.dat\",iwnd,istr)", __FILE__, __LINE__);
    while (OpenNext(*g_startLib))
        if (FtLib::fonts[FtLib::n_fonts - 1].name == name) return &FtLib::fonts[FtLib::n_fonts - 1];
    return nullptr;
}

// Entry of the name, the temporary slot for its reserved name, or null. The first entry of
// the name wins: the entries in the table come before every face the library has left.
FtFont* Lookup(const std::string& name)
{
    if (name == FtLib::kTmpFontName) return &FtLib::fonts[FtLib::TMP_FONT];
    for (int i = 0; i < FtLib::n_fonts; ++i)
        if (FtLib::fonts[i].name == name) return &FtLib::fonts[i];
    return OpenStartLibUpTo(name);
}

Outcome StartResult() { return g_startLib ? g_startLib->result : Outcome::Done(); }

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
    g_shapesPending = true;
    VERI_EC_T("LoadUFonts(str+\"\\\\fonts\\\\*.*\",iwnd,istr)", LoadUFonts(ProgramPath("\\fonts"), istr, redraw, notices));
    g_libs.push_back(OpenLibFile(ProgramPath("\\data\\stdfs.dat")));
    g_startLib = g_libs.back().get();
    return Outcome::Done();
}

Outcome FtLib::FinishInitFt(std::string& istr, const Redraw& redraw, std::vector<Outcome>* notices)
{
    if (g_shapesPending) {
        g_shapesPending = false;
        if (g_shapeLibLoad) VERI_EC_T("slib.LoadLib(str+\"\\\\data\\\\out7.dat\")", g_shapeLibLoad(ProgramPath("\\data\\out7.dat")));
    }
    if (!g_startLib) return Outcome::Done();
    if (!g_startLib->done) SetProgress(istr, "Loading FontLib 2...", redraw);
    OpenStartLib();
    for (Outcome& n : g_startLib->notices)
        if (notices) notices->push_back(std::move(n));
    g_startLib->notices.clear();
    return g_startLib->result;
}

int FtLib::FreeFt()
{
    for (int n = 0; n < n_fonts; ++n) FreeEntry(fonts[n], "FT_Done_Face(fonts[n].face)");
    FreeEntry(fonts[TMP_FONT], "FT_Done_Face(fonts[TMP_FONT].face)");
    g_shapesPending = false;
    // After the faces that read them; a library never needed goes unopened.
    g_startLib = nullptr;
    g_libs.clear();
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
    OpenStartLib();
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
    // Whole or not at all: a damaged file leaves the table as it was.
    std::unique_ptr<LibReader> lib = OpenLibFile(path);
    if (lib->done || !lib->stream.Whole()) return BadLibrary();
    FontLibCursor check(lib->stream.Length());
    FontLibSpan span;
    FontLibCursor::Step step;
    while ((step = check.Next(lib->stream.Data(), lib->stream.Ready(), span)) == FontLibCursor::Entry) {
    }
    if (step != FontLibCursor::End) return BadLibrary();
    FinishLib(*lib);
    for (Outcome& n : lib->notices) Notice(notices, std::move(n));
    const Outcome result = lib->result;
    g_libs.push_back(std::move(lib));
    return result;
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
    OpenStartLib();
    for (int i = 0; i < n_fonts; ++i)
        if (fonts[i].name == name) return fonts[i].src;
    return {};
}

int FtLib::GetFontCount()
{
    OpenStartLib();
    // An empty table after a damaged library is the start-up's to report, not a trace's.
    if (StartResult()) VERI_T("nf>0", n_fonts > 0);
    return n_fonts;
}

std::string FtLib::GetFontName(int i)
{
    OpenStartLib();
    if (i == TMP_FONT || (i >= 0 && i < n_fonts)) return fonts[i].name;
    return {};
}

Outcome FtLib::InstallTmpFont()
{
    OpenStartLib();
    FtFont& tmp = fonts[TMP_FONT];
    // A traced failure, which has been reported.
    if (!VERI_T("fonts[TMP_FONT].face!=NULL", tmp.face != nullptr)) return Outcome::Stopped();
    if (n_fonts >= kMaxFonts) return TableFull();
    fonts[n_fonts] = std::move(tmp);
    ResetEntry(tmp);
    ++n_fonts;
    return Outcome::Done();
}

void FtLib::FreeTmpFont() { FreeEntry(fonts[TMP_FONT], "FT_Done_Face(fonts[TMP_FONT].face)"); }
