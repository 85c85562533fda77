// The reverb's setting in "QFX.INI" beside the module: section "Reverb",
// key "FloatingPoint" (default 1; nonzero the float path, 0 fixed point).
#pragma once

// The setting from the INI file at path (a missing file or key gives 1).
int ReadReverbFloatingPoint(const char* iniPath);
// The setting from "QFX.INI" beside the module that holds this code.
int ReadReverbFloatingPoint();
