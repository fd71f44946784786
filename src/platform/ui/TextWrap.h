// Fitting text to a width: breaking it into lines at line breaks (CR LF or LF), after blanks
// where a line is full, and inside a word only when the word alone is wider than the line; or
// cutting one line short with an ellipsis.
#pragma once

#include <string>
#include <vector>

class UiFont;

std::vector<std::string> WrapText(const UiFont& font, const std::string& text, int width);

// The text as it is when it fits width, else as much of it as fits followed by "…" (whole
// UTF-8 characters; the ellipsis alone when nothing else fits).
std::string FitText(const UiFont& font, const std::string& text, int width);
