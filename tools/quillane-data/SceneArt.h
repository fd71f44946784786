// The product pictures made with the program's own scene: a quill shape and the product's
// name as a text, both with a gradient fill, a stroke, a drop shadow and a gloss, rendered
// through the document's export path. They change whenever the renderer does.
#pragma once

#include "BuiltinArt.h"

#include <string>

// Renders the logo picture of that name ("about", "banner", "badge", "appicon") with the
// name set in the font file at fontPath. False for another name or an unusable font.
bool RenderScenePicture(const std::string& name, const std::string& fontPath, BuiltinPicture& out);
