// Installed fonts by family name, through fontconfig. A match is accepted only when it is the
// family asked for (ignoring case) or a substitute that fontconfig declares metric-compatible
// with it (e.g. Liberation Sans for Arial); anything else fontconfig would fall back to is
// refused, so a missing family stays missing (unless the request takes any family).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FontRequest {
    std::string family;
    int weight = 400;  // 400 regular, 700 bold
    bool italic = false;
    // Take whatever face fontconfig offers for the family, rather than none: for text that
    // must show in some face (the interface), not for a logo's chosen font.
    bool anyFamily = false;
};

struct MatchedFont {
    std::vector<uint8_t> bytes;  // the whole font file
    int index = 0;               // the face in the file
    std::string family;          // the family fontconfig matched
};

// Font files outside these bounds are not read.
inline constexpr uint64_t kMinFontFileSize = 10;
inline constexpr uint64_t kMaxFontFileSize = 100000000;

// Fills out and answers true when an acceptable installed font exists.
bool MatchInstalledFont(const FontRequest& request, MatchedFont& out);

// Frees fontconfig's configuration and caches; the next match loads them again. Called at
// exit once nothing uses fontconfig any more, so that leak checkers see a clean exit.
void ReleaseInstalledFonts();

using FontMatcher = std::function<bool(const FontRequest& request, MatchedFont& out)>;
// Tests install their own matcher; nullptr restores fontconfig.
void SetFontMatcher(FontMatcher matcher);
