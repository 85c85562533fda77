// The choice of template for File New: the "*.TPL" files of the templates'
// folder by their base names, with "Normal" always offered and selected.
#pragma once

#include <string>
#include <vector>

// The base names of the templates in folder, in the order the file system
// lists them (folders and hidden, system, temporary or compressed files
// left out), with "Normal" added when missing.
std::vector<std::string> ListTemplates(const std::string& folder);

// Runs the "NEW" dialog over the templates of folder; false on Cancel.
// With one template only there is nothing to choose: it is taken at once.
bool RunTemplateDialog(const std::string& folder, std::string* chosen);
