// The style library commands of the data tool: build "\data\style.dat" from a text source,
// list it and remove entries.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class PqStyleLib;

// args[0] is "styles". Returns the process status.
int RunStyleTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reads the source: "style NAME" starts an entry; each following "PATH = VALUE" line sets a
// property path of that entry. A value is one integer (in the style forms' units), three
// numbers (a hue, saturation, lightness colour) or gradient stops "POS H S L OPACITY" joined
// by '/'. '#' starts a comment line. Returns an error text, empty on success.
std::string ReadStyleSource(const std::string& text, PqStyleLib& lib);
