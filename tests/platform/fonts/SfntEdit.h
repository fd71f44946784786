// Fixture fonts made from the program's own fonts: a copy under another family name, or a
// copy whose Unicode character map is declared a symbol map.
#pragma once

#include <string>

// The font file (TrueType or OpenType) with a new name table: family, style, full name.
std::string RenameFont(const std::string& font, const std::string& family, const std::string& style);
// The font file with its Unicode character maps relabelled as the symbol encoding.
std::string MakeSymbolFont(const std::string& font);
