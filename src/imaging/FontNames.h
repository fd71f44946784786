// Font names the interface and new texts use. The label and caption faces stand in for two
// commercial faces of the original design: a narrow sans for labels and a hand-drawn display
// face for category captions. Every name here is in the built-in font library.
#pragma once

namespace FontNames {

// Labels of the controls, and one of the default text fonts.
inline constexpr const char* kLabelFont = "Roboto Condensed Regular";
// Captions of categories and galleries.
inline constexpr const char* kCaptionFont = "Cabin Sketch Regular";

// A new text takes one of these at random (index rand() * 17 / 32767; 17 picks the last too).
inline constexpr int kDefaultTextFontCount = 17;
inline constexpr const char* kDefaultTextFonts[kDefaultTextFontCount + 1] = {
    "Roboto Regular",          "Roboto Bold",
    "Roboto Condensed Regular", "Roboto Mono Regular",
    "Open Sans Regular",       "Open Sans Bold",
    "Lato Regular",            "Lato Bold",
    "Montserrat Regular",      "Montserrat Bold",
    "Source Sans Pro Regular", "Source Sans Pro Black Regular",
    "Raleway Regular",         "Raleway Black Regular",
    "Poppins Regular",         "Poppins Black Regular",
    kLabelFont,                kLabelFont,
};

} // namespace FontNames
