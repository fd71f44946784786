// The template collection commands of the data tool: build a collection from project files or
// make one from a description (TemplateSource.h), list one, preview its templates as PNG,
// reorder and delete templates.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args[0] is "templates". Returns the process status.
int RunTemplateTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
