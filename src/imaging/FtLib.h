// The process-wide font table over FreeType. The FreeType library handle lives here: every
// outline operation allocates through it. At start-up the table takes, in this order, the
// fonts the user installed (listed in the settings), the font files of the program's fonts
// folder and the built-in font library; the install dialog previews a font in a temporary
// slot and moves it into the table. The table only grows while the program runs, so entry
// indexes are stable; documents address fonts by name.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FontRequest;

struct FtFont {
    FT_Face face = nullptr;     // null for an empty entry
    std::string name;           // family, a blank and style: the look-up and display name
    std::string src;            // file title, installed face name or library entry name
    std::vector<uint8_t> fdt;   // the file's bytes for a face opened from memory, else empty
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

    // Start-up loading; istr receives the progress text. 0, or 1 after a fatal data-file
    // message whose exit a test hook turned into a return.
    static int InitFt(std::string& istr, const Redraw& redraw = {});
    // The same in two steps, so that the start-up goes on while the font library unpacks:
    // StartInitFt loads the shape library and the user's fonts and starts unpacking the font
    // library on another thread; FinishInitFt waits for that and opens the library's faces
    // after the user's. Every look-up in the table finishes first, so no caller sees the
    // table without the library. Both return as InitFt does.
    static int StartInitFt(std::string& istr, const Redraw& redraw = {});
    static int FinishInitFt(std::string& istr, const Redraw& redraw = {});
    static int FreeFt();
    // The installed fonts of the settings, then the .ttf/.otf files of folder in name order.
    static int LoadUFonts(const std::string& folder, std::string& istr, const Redraw& redraw = {});
    // One face, from the font file at path (request null) or from the installed font the
    // request describes (path null), into the next entry or, with to_tmp, the temporary slot.
    // 0 on success, 1 on failure.
    static int LoadFont(int to_tmp, int charset, const FontRequest* request, const char* path);
    // The built-in font library; a missing or damaged one ends the process after a message.
    static int ReadLib(int, const std::string& path, std::string& istr, const Redraw& redraw = {});

    // Face and charset of the named font, entry 0's when no face has that name; returns 1.
    static int FindFace(const std::string& name, FT_Face* face, int* charset);
    static int IsFontLoaded(const std::string& name);
    static std::string FindSrcName(const std::string& name);
    static int GetFontCount();
    static std::string GetFontName(int i);
    static int InstallTmpFont();
};
