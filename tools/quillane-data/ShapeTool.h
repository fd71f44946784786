// The shape library commands of the data tool: build "\data\out7.dat" from SVG artwork, list
// it, write its index, and edit it in place.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class PqObj;
class ShapeLib;

// args[0] is "shapes". Returns the process status.
int RunShapeTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Appends one item made of the SVG document's geometry (a shape, or a group when the document
// draws several elements) to category cat; false when it draws nothing.
bool AddSvgItem(ShapeLib& lib, int cat, const std::string& svgText, const std::string& name);
