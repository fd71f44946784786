// The process-wide font table over FreeType. The FreeType library handle lives here: every
// outline operation allocates through it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

class FtLib {
public:
    static FT_Library library;
    // Creates the FreeType handle when it does not exist yet; 0 on success.
    static int InitLibrary();
};
