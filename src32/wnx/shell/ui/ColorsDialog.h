// The "Colors" dialog: each named colour set to a system colour or a
// specific one (previewed in the views while it is chosen), the defaults,
// and the wallpaper behind the MDI windows.
#pragma once

#include <windows.h>

// 1 OK, 0 Cancel.
INT_PTR DoColorsDialog(HWND owner);

// Control ids of the dialog.
enum
{
    IdColorSwatch = 173,
    IdSaveColors = 714,
    IdWallpaperDefault = 900,
    IdWallpaperNone = 901,
    IdWallpaperCustom = 902,
    IdSysWindow = 903,
    IdSysButtonShadow = 908,
    IdSpecificColor = 909,
    IdChooseColor = 1000,
    IdElementList = 1003,
    IdChooserRed = 706,
    IdChooserGreen = 707,
    IdChooserBlue = 708,
    ChooserPreviewTimer = 1
};
