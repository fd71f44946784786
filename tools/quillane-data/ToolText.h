// Small text helpers of the data tool's source readers and command lines.
#pragma once

#include <string>

// s without leading and trailing blanks, tabs and carriage returns.
std::string Trim(const std::string& s);
// A whole decimal integer; false when s holds anything else.
bool ParseIndex(const std::string& s, int& v);
// The file's bytes as text; throws FileError.
std::string ReadText(const std::string& path);
