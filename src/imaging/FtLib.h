// The process-wide font table over FreeType. The FreeType library handle lives here: every
// outline operation allocates through it. At start-up the table takes, in this order, the
// fonts the user installed (listed in the settings), the font files of the program's fonts
// folder and the built-in font library; the install dialog previews a font in a temporary
// slot and moves it into the table. The table only grows while the program runs, so entry
// indexes are stable; documents address fonts by name.
#pragma once

#include "platform/Result.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct FontRequest;

struct FtFont {
    FT_Face face = nullptr;     // null for an empty entry
    std::string name;           // family, a blank and style: the look-up and display name
    std::string src;            // file title, installed face name or library entry name
    std::vector<uint8_t> fdt;   // the bytes of an installed font, which the entry owns, else empty
    std::span<const uint8_t> bytes;  // what a face opened from memory reads: fdt or a part of the font library
    int charset = -1;           // code page of the text's 8-bit characters; -1 the default
};

class FtLib {
public:
    static constexpr int kMaxFonts = 500;
    static constexpr int kTableSize = 1000;
    static constexpr int TMP_FONT = kTableSize - 1;  // the install preview's slot
    static constexpr const char* kTmpFontName = "TMP_FONT";

    static FtFont fonts[kTableSize];
    static int n_fonts;
    static FT_Library library;

    // Creates the FreeType handle when it does not exist yet; 0 on success.
    static int InitLibrary();

    // The shape library belongs to the scene library, which installs how to load it (from the
    // path given; 0 on success) and how to empty it. Without hooks nothing happens.
    static void SetShapeLibHooks(std::function<int(const std::string& path)> load,
                                 std::function<void()> free);

    // Redraws the window that shows the progress text; nonzero on success. May be empty.
    using Redraw = std::function<int()>;

    // Start-up loading; istr receives the progress text. Fails when the built-in font library
    // is missing or damaged, which the program cannot run without. What went wrong on the way
    // without stopping it (a font file that doesn't open, a full table) goes to notices.
    static Outcome InitFt(std::string& istr, const Redraw& redraw = {}, std::vector<Outcome>* notices = nullptr);
    // The same in two steps, so that the first frame pays only for the fonts it shows:
    // StartInitFt loads the user's fonts and opens the font library's file; FinishInitFt
    // loads the shape library, unpacks and opens the rest of the font library's faces after
    // the user's and returns what InitFt would. In between, a look-up by name unpacks and opens the library's faces
    // in order up to the first of that name (all of them for a name none has); every other
    // look-up opens them all, so no caller sees an entry out of its place. A look-up that
    // finds the library damaged shows nothing and goes on with the table as it is, and
    // FinishInitFt fails then.
    static Outcome StartInitFt(std::string& istr, const Redraw& redraw = {}, std::vector<Outcome>* notices = nullptr);
    static Outcome FinishInitFt(std::string& istr, const Redraw& redraw = {}, std::vector<Outcome>* notices = nullptr);
    static int FreeFt();
    // The installed fonts of the settings, then the .ttf/.otf files of folder in name order;
    // each font that fails with a message adds it to notices.
    static int LoadUFonts(const std::string& folder, std::string& istr, const Redraw& redraw = {},
                          std::vector<Outcome>* notices = nullptr);
    // One face, from the font file at path (request null) or from the installed font the
    // request describes (path null), into the next entry or, with to_tmp, the temporary slot.
    // A full table and a font file that doesn't open say so; an installed font that can't be
    // used fails without a word (Stopped).
    static Outcome LoadFont(int to_tmp, int charset, const FontRequest* request, const char* path);
    // The built-in font library; a missing or damaged one fails, a full table is a notice.
    static Outcome ReadLib(int, const std::string& path, std::string& istr, const Redraw& redraw = {},
                           std::vector<Outcome>* notices = nullptr);

    // Face and charset of the named font, entry 0's when no face has that name; returns 1.
    static int FindFace(const std::string& name, FT_Face* face, int* charset);
    static int IsFontLoaded(const std::string& name);
    static std::string FindSrcName(const std::string& name);
    static int GetFontCount();
    static std::string GetFontName(int i);
    static Outcome InstallTmpFont();
    // Empties the temporary slot: a previewed face that turned out unusable is not installed.
    static void FreeTmpFont();
};
