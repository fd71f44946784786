// Small text helpers of the data tool's source readers and command lines.
#pragma once

#include "platform/Result.h"

#include <ostream>
#include <string>

// s without leading and trailing blanks, tabs and carriage returns.
std::string Trim(const std::string& s);
// A whole decimal integer; false when s holds anything else.
bool ParseIndex(const std::string& s, int& v);
// A command's exit status for a result: 0 when done, else 1 after writing what the result
// says (when anything) to err, where a program without windows shows its failures.
int ExitCode(const Outcome& o, std::ostream& err);
// The file's bytes as text; throws FileError.
std::string ReadText(const std::string& path);
