// The port tables' sections of "VLWSEQ.INI": one key per port number with
// its device name, and the highest port number under its own key.
#pragma once

#include <vector>

// Replaces the section with the named ports: key i = names[i] for each
// non-null name, then maxKey = the count of names less one.
void SavePortSection(const char* section, const char* maxKey, const std::vector<const char*>& names);
