// Quillane's own pictures, made by the data tool when it builds the resource file: the logo
// of the About picture, the banner, the badge and the window icon, built and rendered as a
// scene (SceneArt.h), and the two small markers of menus and of the edit panel.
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
