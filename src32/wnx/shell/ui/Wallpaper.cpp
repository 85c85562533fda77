/*
 * Keeps one process-wide background bitmap and tiles it over a device context. SetWallpaper
 * replaces the bitmap together with its cached size and mode, and DrawWallpaper reads that state
 * at each paint, falling back to a plain fill. Changing the wallpaper repaints nothing by itself.
 */
#include "src32/wnx/shell/ui/Wallpaper.h"

#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/ShellHooks.h"

namespace {

struct WallpaperState
{
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
    int mode = WallpaperNone;
};
WallpaperState wallpaper;

} // namespace

void SetWallpaper(int mode, const char* path)
{
    if (wallpaper.bitmap)
        DeleteObject(wallpaper.bitmap);
    // Resetting before the load means that a failure ends in WallpaperNone, with no handle to the
    // deleted bitmap left behind.
    wallpaper = WallpaperState();
    HBITMAP bitmap = nullptr;
    if (mode == WallpaperBuiltIn)
        bitmap = static_cast<HBITMAP>(
            LoadImageA(GetControlResourceModule(), "WALLPAPER_ZL", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    else if (mode == WallpaperFile && path)
        bitmap = static_cast<HBITMAP>(
            LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
    if (!bitmap)
        return; // none
    BITMAP bm;
    GetObjectA(bitmap, sizeof bm, &bm);
    // The state owns the bitmap from here until the next SetWallpaper call deletes it.
    wallpaper.bitmap = bitmap;
    wallpaper.width = bm.bmWidth;
    wallpaper.height = bm.bmHeight;
    wallpaper.mode = mode;
}

int GetWallpaperMode()
{
    return wallpaper.mode;
}

void DrawWallpaper(HDC dc, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // The size test also protects the tiling loops, whose steps would not advance with a size of
    // 0.
    if (!wallpaper.bitmap || wallpaper.width <= 0 || wallpaper.height <= 0)
    {
        RECT r = {0, 0, width, height};
        FillRect(dc, &r, GetSysColorBrush(COLOR_APPWORKSPACE));
        return;
    }
    // On a palette display the picture's colours map through the program's
    // palette, realised in the foreground like the views' own drawing.
    HPALETTE palette = GetShellHooks().palette;
    HPALETTE oldPalette = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
    if (palette)
        RealizePalette(dc);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, wallpaper.bitmap);
    // For a width of 1000 and a picture 300 wide, tiles start at 0, 300, 600 and 900; the last one
    // runs past the given width.
    for (int x = 0; x < width; x += wallpaper.width)
        for (int y = 0; y < height; y += wallpaper.height)
            BitBlt(dc, x, y, wallpaper.width, wallpaper.height, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC, because one still selected into a DC cannot be deleted
    // by a later SetWallpaper.
    SelectObject(memory, old);
    DeleteDC(memory);
    if (palette)
        SelectPalette(dc, oldPalette, FALSE);
}
