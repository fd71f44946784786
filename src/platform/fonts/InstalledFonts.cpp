#include "platform/fonts/InstalledFonts.h"

#include "platform/fonts/CodePageChars.h"
#include "platform/fonts/SfntClass.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetFree {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetFree>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetFree>;

// Every scalable face whose family fontconfig relates to `family` (all faces when empty). The
// family goes in as a value, so no character of it has a meaning of its own.
FontSetPtr ListFaces(const std::string* family)
{
    if (!FcInit()) return nullptr;
    PatternPtr pat(FcPatternCreate());
    if (family) FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family->c_str()));
    FcPatternAddBool(pat.get(), FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_FONTFORMAT,
                                            FC_SYMBOL, FC_VARIABLE, FC_WEIGHT, FC_SLANT, FC_CHARSET,
                                            static_cast<char*>(nullptr));
    FontSetPtr set(FcFontList(nullptr, pat.get(), objects));
    FcObjectSetDestroy(objects);
    return set;
}

bool IsUsableFace(FcPattern* face)
{
    FcChar8* format = nullptr;
    if (FcPatternGetString(face, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    const char* f = reinterpret_cast<const char*>(format);
    // OpenType with PostScript outlines reports its outline format, CFF.
    if (std::strcmp(f, "TrueType") != 0 && std::strcmp(f, "CFF") != 0) return false;
    FcBool flag = FcFalse;
    if (FcPatternGetBool(face, FC_SYMBOL, 0, &flag) == FcResultMatch && flag) return false;
    // The variable master stands beside its named instances, which are the faces to offer.
    if (FcPatternGetBool(face, FC_VARIABLE, 0, &flag) == FcResultMatch && flag) return false;
    FcChar8* file = nullptr;
    return FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch;
}

// The first family name in English (or without a language), else the first one.
std::string ListedName(FcPattern* face)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        FcChar8* lang = nullptr;
        if (FcPatternGetString(face, FC_FAMILYLANG, i, &lang) != FcResultMatch ||
            std::strcmp(reinterpret_cast<const char*>(lang), "en") == 0)
            return reinterpret_cast<const char*>(name);
    }
    return FcPatternGetString(face, FC_FAMILY, 0, &name) == FcResultMatch ? reinterpret_cast<const char*>(name)
                                                                          : std::string();
}

bool HasFamily(FcPattern* face, const std::string& family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (family == reinterpret_cast<const char*>(name)) return true;
    return false;
}

CharSetPtr CharSetOf(int codePage)
{
    CharSetPtr set(FcCharSetCreate());
    for (char32_t c : CodePageLetters(codePage)) FcCharSetAddChar(set.get(), c);
    return set;
}

// Many Latin display faces lack a few rare letters and signs of their code page (ƒ, Š, Ÿ ...)
// and are still the page's fonts to any user; a face that misses a script's letters misses
// far more than one in eight.
bool Covers(FcPattern* face, const FcCharSet* needed)
{
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(face, FC_CHARSET, 0, &has) != FcResultMatch) return false;
    return FcCharSetSubtractCount(needed, has) <= FcCharSetCount(needed) / 8;
}

// Read from the file, and so only for a face that is listed otherwise.
bool IsPictures(FcPattern* face)
{
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(face, FC_FILE, 0, &file);
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    return file && IsPictureFace(reinterpret_cast<const char*>(file), index);
}

struct FaceStyle {
    double weight = 400;  // OpenType scale
    bool italic = false;
};

FaceStyle StyleOf(FcPattern* face)
{
    FaceStyle s;
    double w = FC_WEIGHT_REGULAR;
    if (FcPatternGetDouble(face, FC_WEIGHT, 0, &w) == FcResultMatch) s.weight = FcWeightToOpenTypeDouble(w);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(face, FC_SLANT, 0, &slant);
    s.italic = slant != FC_SLANT_ROMAN;
    return s;
}

// Smaller is better: a slant mismatch outweighs any weight difference; between two weights
// equally far off, the heavier wins for a bold request and the lighter otherwise.
double Distance(const FaceStyle& s, int weight, bool italic)
{
    const double off = s.weight - weight;
    const double tie = (weight >= 600) == (off > 0) ? 0.0 : 0.5;
    return (s.italic != italic ? 10000.0 : 0.0) + std::abs(off) + tie;
}

} // namespace

std::vector<std::string> ListFontFamilies(int codePage, size_t limit)
{
    std::vector<std::string> out;
    FontSetPtr faces = ListFaces(nullptr);
    if (!faces) return out;
    const CharSetPtr needed = CharSetOf(codePage);
    std::set<std::string> seen;
    for (int i = 0; i < faces->nfont && out.size() < limit; ++i) {
        FcPattern* face = faces->fonts[i];
        if (!IsUsableFace(face)) continue;
        std::string name = ListedName(face);
        if (name.empty() || seen.count(name) || !Covers(face, needed.get()) || IsPictures(face)) continue;
        seen.insert(name);
        out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool FindFontFace(const std::string& family, int weight, bool italic, FontFace& out)
{
    if (family.empty()) return false;
    FontSetPtr faces = ListFaces(&family);
    if (!faces) return false;
    FcPattern* best = nullptr;
    double bestDistance = 0;
    std::string bestFile;
    for (int i = 0; i < faces->nfont; ++i) {
        FcPattern* face = faces->fonts[i];
        if (!IsUsableFace(face) || !HasFamily(face, family)) continue;
        FcChar8* file = nullptr;
        FcPatternGetString(face, FC_FILE, 0, &file);
        const double d = Distance(StyleOf(face), weight, italic);
        // The file name breaks ties, so the answer does not depend on the listing's order.
        if (!best || d < bestDistance || (d == bestDistance && bestFile > reinterpret_cast<const char*>(file))) {
            best = face;
            bestDistance = d;
            bestFile = reinterpret_cast<const char*>(file);
        }
    }
    if (!best) return false;
    int index = 0;
    FcPatternGetInteger(best, FC_INDEX, 0, &index);
    out = {bestFile, index};
    return true;
}

bool FindFaceForChar(char32_t c, const std::string& family, int weight, FontFace& out)
{
    if (!FcInit()) return false;
    PatternPtr pat(FcPatternCreate());
    FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddBool(pat.get(), FC_SCALABLE, FcTrue);
    CharSetPtr wanted(FcCharSetCreate());
    FcCharSetAddChar(wanted.get(), c);
    FcPatternAddCharSet(pat.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    FcResult result = FcResultNoMatch;
    FontSetPtr sorted(FcFontSort(nullptr, pat.get(), FcFalse, nullptr, &result));
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern* face = sorted->fonts[i];
        FcCharSet* has = nullptr;
        if (!IsUsableFace(face) || FcPatternGetCharSet(face, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, c))
            continue;
        FcChar8* file = nullptr;
        FcPatternGetString(face, FC_FILE, 0, &file);
        int index = 0;
        FcPatternGetInteger(face, FC_INDEX, 0, &index);
        out = {reinterpret_cast<const char*>(file), index};
        return true;
    }
    return false;
}
