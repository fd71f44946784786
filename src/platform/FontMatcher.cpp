/*
 * Builds a fontconfig pattern from a FontRequest, substitutes it and notes the families it binds
 * firmly. fontconfig's best match is taken only when one of its families is among those, or the
 * request takes any family, and its file reads within the size bounds. A replaceable function,
 * fontconfig's by default, answers MatchInstalledFont.
 */
#include "platform/FontMatcher.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/Str.h"

#include <fontconfig/fontconfig.h>

namespace {

// The families a match may have: the one asked for and the metric-compatible aliases that the
// configuration binds to it "same". A "same" alias takes the binding of the name asked for,
// which is strong; the looser suggestions (generic fallbacks and look-alikes) stay weak.
std::vector<std::string> AcceptedFamilies(FcPattern* substituted, const std::string& family)
{
    std::vector<std::string> out{family};
    FcValue v;
    FcValueBinding b;
    // The index runs until fontconfig reports no value at it, so every family of the substituted
    // pattern is checked.
    for (int i = 0; FcPatternGetWithBinding(substituted, FC_FAMILY, i, &v, &b) == FcResultMatch; ++i)
        if ((b == FcValueBindingStrong || b == FcValueBindingSame) && v.type == FcTypeString)
            out.emplace_back(reinterpret_cast<const char*>(v.u.s));
    return out;
}

// which receives the matched font's own spelling of the family, not the requested one.
bool HasAcceptedFamily(FcPattern* font, const std::vector<std::string>& accepted, std::string& which)
{
    FcChar8* fam = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
        for (const std::string& a : accepted)
            if (CompareNoCase(reinterpret_cast<const char*>(fam), a) == 0) {
                which = reinterpret_cast<const char*>(fam);
                return true;
            }
    return false;
}

bool AnyFamily(const FontRequest& request, FcPattern* font, std::string& which)
{
    FcChar8* fam = nullptr;
    // Only the font's first family is reported when any family is taken.
    if (!request.anyFamily || FcPatternGetString(font, FC_FAMILY, 0, &fam) != FcResultMatch) return false;
    which = reinterpret_cast<const char*>(fam);
    return true;
}

bool ReadFontFile(FcPattern* font, MatchedFont& out)
{
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return false;
    // The result is ignored, so a font without FC_INDEX keeps face 0.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const std::string path = reinterpret_cast<const char*>(file);
    const FileStat st = Stat(path);
    // Bounds are checked before reading so that a huge file is never loaded; Stat follows links.
    if (!st.isFile || st.size < kMinFontFileSize || st.size > kMaxFontFileSize) return false;
    try {
        out.bytes = ReadWholeFile(path);
    } catch (const FileError&) {
        return false;
    }
    out.index = index;
    return true;
}

bool FontconfigMatch(const FontRequest& request, MatchedFont& out)
{
    if (request.family.empty() || !FcInit()) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    // Weight collapses to two values: 600 asks for regular, and 700 or more for bold.
    FcPatternAddInteger(pat, FC_WEIGHT, request.weight >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Substitution must come before AcceptedFamilies, since it adds the aliases and their bindings
    // that it reads.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    const std::vector<std::string> accepted = AcceptedFamilies(pat, request.family);

    FcResult res;
    FcPattern* font = FcFontMatch(nullptr, pat, &res);
    bool ok = false;
    if (font) {
        // The family check runs first, so a refused substitute costs no file read; out.family may
        // already be set when the answer is false.
        ok = (HasAcceptedFamily(font, accepted, out.family) || AnyFamily(request, font, out.family)) &&
             ReadFontFile(font, out);
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pat);
    return ok;
}

FontMatcher& Matcher()
{
    // A local static, set to fontconfig's matcher on first use.
    static FontMatcher m = FontconfigMatch;
    return m;
}

} // namespace

bool MatchInstalledFont(const FontRequest& request, MatchedFont& out)
{
    return Matcher()(request, out);
}

void ReleaseInstalledFonts()
{
    FcFini();
}

void SetFontMatcher(FontMatcher matcher)
{
    Matcher() = matcher ? std::move(matcher) : FontMatcher(FontconfigMatch);
}
