// The colour table's registry form under the program's key: "Colors" (one
// DWORD per element name, and "Custom Colors", the colour chooser's 16
// custom colours) and the older "Color Assignments" (palette indexes, read
// only); the "Wallpaper" value.
#pragma once

#include <windows.h>
#include <string>

// Defaults for the display, then "Color Assignments", then "Colors".
void LoadColorSettings();
void SaveColorSettings();
void LoadCustomColors(COLORREF* colors, int size);
void SaveCustomColors(const COLORREF* colors, int size);

bool ReadWallpaperSetting(std::string* value);
void WriteWallpaperSetting(const char* value);
