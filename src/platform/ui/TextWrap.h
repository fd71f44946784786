// Breaking text into lines that fit a width: at line breaks (CR LF or LF), after blanks where
// a line is full, and inside a word only when the word alone is wider than the line.
#pragma once

#include <string>
#include <vector>

class UiFont;

std::vector<std::string> WrapText(const UiFont& font, const std::string& text, int width);
