// The folder of the wave editors' temporary files, found once: the INI
// value "ToolTempFileDir", else the system's temporary folder, else the
// folder "TOOLDATA" beside the program.
#pragma once

#include <string>

// false when no folder could be had.
bool EnsureToolTempFolder();
// The folder found, without a trailing backslash ("" before it is found).
const std::string& ToolTempFolder();
// Forgets the folder, so that the next EnsureToolTempFolder looks again.
void ResetToolTempFolder();
