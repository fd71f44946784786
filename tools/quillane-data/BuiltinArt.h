// Quillane's own pictures, drawn by the data tool when it builds the resource file: the quill
// emblem with the product's name in the About picture, the banner, the badge and the window
// icon, and the two small markers of menus and of the edit panel.
//
// Each picture is one function of its canvas, so a logo built from the program's own scene
// (a text, a shape and effects) can take the place of the emblem drawing picture by picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuiltinPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // straight-alpha 0xAARRGGBB, rows top-down
};

// Draws the picture of that name ("about", "banner", "badge", "appicon", "marker", "cursor");
// fontPath is the font of the product's name. False for an unknown name or an unusable font.
bool DrawBuiltinPicture(const std::string& name, const std::string& fontPath, BuiltinPicture& out);
