// The template collection commands of the data tool: build a collection from project files,
// list one, reorder and delete templates.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args[0] is "templates". Returns the process status.
int RunTemplateTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
