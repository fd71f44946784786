// Builds the resource file "\data\ires.dat" from a picture list (data/icons/icons.txt): each
// line names a picture of the resource file and its source, a PNG file beside the list or
// "@name" for a picture the tool draws (BuiltinArt.h) with the given font.
#pragma once

#include <iosfwd>
#include <string>

int BuildIres(const std::string& outPath, const std::string& listPath, const std::string& fontPath,
              std::ostream& out, std::ostream& err);
