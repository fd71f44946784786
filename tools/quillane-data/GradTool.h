// The gradient preset commands of the data tool: build "\data\gset.dat" from a text source,
// list it, and render a strip of every preset to look at.
#pragma once

#include "controls/GradPreset.h"

#include <iosfwd>
#include <string>
#include <vector>

// args[0] is "gradients". Returns the process status.
int RunGradTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reads the source: "preset NAME" starts a preset; "color" lists its colour stops as
// "POS #RRGGBB" joined by '/', "alpha" its opacity stops as "POS OPACITY" joined by '/'
// (without one the preset is opaque). Positions and opacities run 0..1. '#' at the start of
// a line begins a comment. Returns an error text naming the line, empty on success.
std::string ReadGradSource(const std::string& text, GradPresetList& list);
