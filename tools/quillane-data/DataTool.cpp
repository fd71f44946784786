/*
 * Reads the command word and argument count and runs the matching subcommand. It returns 0 on
 * success, 1 on a failed operation, and 2 for usage errors or an unknown kind. Pack and unpack
 * look up their kind by name, list tries every kind on each file, and fontlib checks each font
 * with FreeType before packing all of them as one library. RunDataTool turns file and archive
 * errors thrown below into a message and status 1.
 */
#include "DataTool.h"

#include "GradTool.h"
#include "IresTool.h"
#include "ShapeTool.h"
#include "StyleTool.h"
#include "TemplateTool.h"

#include "imaging/FontLibFile.h"
#include "imaging/PackedFile.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <ostream>

namespace {

using Args = std::vector<std::string>;

const char kUsage[] =
    "usage: quillane-data kinds\n"
    "       quillane-data list FILE...\n"
    "       quillane-data pack KIND PAYLOAD OUT\n"
    "       quillane-data unpack KIND FILE OUT\n"
    "       quillane-data fontlib OUT FONTFILE...\n"
    "       quillane-data styles|shapes|templates|gradients ... (each lists its own commands)\n";

const NamedPackKind* KindOrComplain(const std::string& name, std::ostream& err)
{
    const NamedPackKind* k = FindPackKind(name);
    if (!k) err << "unknown kind '" << name << "' (see: quillane-data kinds)\n";
    return k;
}

int Kinds(std::ostream& out)
{
    for (const NamedPackKind& k : AllPackKinds())
        out << k.name << " magic 0x" << std::hex << k.kind.magic << std::dec << "\n";
    return 0;
}

int Pack(const Args& a, std::ostream& err)
{
    // Status 2 here matches the usage error, keeping it apart from status 1 for a file that fails
    // to unpack.
    const NamedPackKind* k = KindOrComplain(a[1], err);
    if (!k) return 2;
    const std::vector<uint8_t> payload = ReadWholeFile(a[2]);
    PackToFile(payload.data(), payload.size(), a[3], k->kind);
    return 0;
}

int Unpack(const Args& a, std::ostream& err)
{
    const NamedPackKind* k = KindOrComplain(a[1], err);
    if (!k) return 2;
    std::vector<uint8_t> payload;
    if (!UnpackFileBuffer(a[2], k->kind, payload)) {
        err << a[2] << ": not a valid " << k->name << " file\n";
        return 1;
    }
    WriteFileAtomic(a[3], payload);
    return 0;
}

void ListFonts(const std::vector<uint8_t>& payload, std::ostream& out)
{
    try {
        for (const FontLibEntry& e : ReadFontLib(payload.data(), payload.size()))
            out << "  " << e.src << " " << e.data.size() << " bytes\n";
    } catch (const ArchiveError& e) {
        out << "  damaged font library: " << e.what() << "\n";
    }
}

// Prints which kinds read the file; kinds that share magic and step are listed together.
int ListOne(const std::string& path, std::ostream& out, std::ostream& err)
{
    std::vector<uint8_t> raw = ReadWholeFile(path);
    std::string names;
    std::vector<uint8_t> payload;
    for (const NamedPackKind& k : AllPackKinds()) {
        // Each kind gets a fresh copy of the raw bytes, so every attempt starts from the same
        // input whatever an earlier UnpackBuffer did to its buffer.
        std::vector<uint8_t> copy = raw, got;
        if (!UnpackBuffer(copy.data(), copy.size(), k.kind, got)) continue;
        names += names.empty() ? k.name : std::string("|") + k.name;
        // Payload keeps the last kind that matched, and the sizes printed are for that kind.
        payload = std::move(got);
    }
    if (names.empty()) {
        err << path << ": not a packed data file of any kind\n";
        return 1;
    }
    out << path << ": " << names << ", " << raw.size() << " bytes packed, " << payload.size()
        << " bytes unpacked\n";
    // Only a file read by the fonts kind alone lists its fonts, since two matches join their names
    // with '|'.
    if (names == "fonts") ListFonts(payload, out);
    return 0;
}

int List(const Args& a, std::ostream& out, std::ostream& err)
{
    int status = 0;
    for (size_t i = 1; i < a.size(); ++i)
        if (ListOne(a[i], out, err)) status = 1;
    return status;
}

// The face name the font table will show for a font file, or empty when FreeType refuses it.
std::string FaceName(FT_Library lib, const std::vector<uint8_t>& data)
{
    FT_Face face = nullptr;
    // FreeType reads the font from data without copying it, so the face is closed here while data
    // is still alive.
    if (FT_New_Memory_Face(lib, data.data(), static_cast<FT_Long>(data.size()), 0, &face)) return {};
    std::string name;
    if (FT_IS_SCALABLE(face))
        name = std::string(face->family_name ? face->family_name : "") + " " +
               (face->style_name ? face->style_name : "");
    FT_Done_Face(face);
    return name;
}

int FontLib(const Args& a, std::ostream& out, std::ostream& err)
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        err << "cannot start FreeType\n";
        return 1;
    }
    std::vector<FontLibEntry> entries;
    int status = 0;
    // The loop stops after the first rejected font; that font is still reported, and nothing is
    // written.
    for (size_t i = 2; i < a.size() && !status; ++i) {
        FontLibEntry e{FileTitle(a[i]), ReadWholeFile(a[i])};
        const std::string name = FaceName(lib, e.data);
        if (name.empty()) {
            err << a[i] << ": not a scalable TrueType or OpenType font\n";
            status = 1;
        }
        out << e.src << ": " << name << "\n";
        entries.push_back(std::move(e));
    }
    FT_Done_FreeType(lib);
    if (status) return status;
    const std::vector<uint8_t> payload = WriteFontLib(entries);
    // This is reached only when every font was accepted. With OUT alone and no font files, the
    // library is built from no entries.
    PackToFile(payload.data(), payload.size(), a[1], PackKinds::FontLib);
    return 0;
}

int Dispatch(const Args& a, std::ostream& out, std::ostream& err)
{
    const std::string cmd = a.empty() ? "" : a[0];
    // Each command is tried only with the argument count it accepts; any other count falls through
    // to the usage text and status 2.
    if (cmd == "kinds" && a.size() == 1) return Kinds(out);
    if (cmd == "list" && a.size() >= 2) return List(a, out, err);
    if (cmd == "pack" && a.size() == 4) return Pack(a, err);
    if (cmd == "unpack" && a.size() == 4) return Unpack(a, err);
    if (cmd == "fontlib" && a.size() >= 2) return FontLib(a, out, err);
    if (cmd == "ires" && a.size() == 4) return BuildIres(a[1], a[2], a[3], out, err);
    // The sub-tools get the whole argument list, with their own word first, and check the counts
    // themselves.
    if (cmd == "styles") return RunStyleTool(a, out, err);
    if (cmd == "shapes") return RunShapeTool(a, out, err);
    if (cmd == "templates") return RunTemplateTool(a, out, err);
    if (cmd == "gradients") return RunGradTool(a, out, err);
    err << kUsage;
    return 2;
}

} // namespace

int RunDataTool(const Args& args, std::ostream& out, std::ostream& err)
{
    try {
        return Dispatch(args, out, err);
    } catch (const FileError& e) {
        err << e.what() << "\n";
    } catch (const ArchiveError& e) {
        err << e.what() << "\n";
    }
    return 1;
}
