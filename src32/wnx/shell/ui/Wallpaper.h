// The picture tiled behind the MDI child windows: the built-in picture
// (resource "WALLPAPER_ZL"), none, or a bitmap file.
#pragma once

#include <windows.h>

enum WallpaperMode
{
    WallpaperBuiltIn = 0,
    WallpaperNone = 1,
    WallpaperFile = 2
};

// A picture that cannot be loaded gives none (mode 1).
void SetWallpaper(int mode, const char* path);
int GetWallpaperMode();
// Tiles the picture from the top left, or fills with COLOR_APPWORKSPACE.
void DrawWallpaper(HDC dc, int width, int height);
