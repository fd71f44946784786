// The characters that a code page can write, as the font list needs them: a font is offered for
// a code page only when it has a glyph for each of them.
#pragma once

#include <vector>

// Sorted Unicode values of the printable characters of codePage (CodePage.h's pages; any other
// page is 1252). Control characters and private-use values (the user-defined areas of the
// double-byte pages) are left out: no font is expected to carry them.
std::vector<char32_t> CodePageChars(int codePage);
