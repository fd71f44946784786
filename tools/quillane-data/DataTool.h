// The data tool: lists, packs and unpacks the program's packed data files and builds the
// built-in ones from the sources in data/. Answers the process exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int RunDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
