/*
 * Checks the colour settings, the Colors dialog and the wallpaper drawing against a registry key
 * that belongs to this process. The fixture points the shell hooks at that key and counts the
 * colour hints sent to the views. A dialog test first hands uitest::OnDialog a callback and then
 * calls DoColorsDialog; the callback plays the user, notes what it sees and closes the dialog, and
 * the checks follow once the call returns. The wallpaper tests do without the fixture: they draw
 * into a memory bitmap and compare pixels.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/ColorSettings.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ColorsDialog.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/Wallpaper.h"

namespace {

HKEY testKey = nullptr;
int colourHints = 0;

// The program's key is one of this test process's own, so tests can run
// side by side; only that key is deleted afterwards.
class ColorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        keyName = "Software\\VlwUiTests\\Colors" + std::to_string(GetCurrentProcessId());
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &testKey, nullptr),
                  ERROR_SUCCESS);
        // The hooks are copied before two of them are replaced, so TearDown can put them back.
        // InitColors comes last because it reads its settings through productKey, which must
        // already return the open test key.
        saved = GetShellHooks();
        GetShellHooks().productKey = [] { return testKey; };
        GetShellHooks().updateAllViews = [](int hint, long value) {
            if (hint == ColorsChangedHint && value == -1)
                ++colourHints;
        };
        colourHints = 0;
        InitColors();
    }
    void TearDown() override
    {
        TermColors();
        GetShellHooks() = saved;
        RegCloseKey(testKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, keyName.c_str());
    }

    void PutDword(const char* subkey, const char* name, DWORD value)
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExA(testKey, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
        RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(k);
    }

    std::string keyName;
    ShellHooks saved;
};

TEST_F(ColorsTest, StoredValuesAndOlderAssignments)
{
    PutDword("Colors", "Drawing", 0x30000000);   // follows the button face
    PutDword("Color Assignments", "Rules", 12);  // red in the older palette
    PutDword("Color Assignments", "Values", 30); // no such index: ignored
    // SetUp loaded the colours before these three values existed, so they are loaded again here.
    // The refused index 30 leaves Values at its default, RGB(255, 0, 255).
    InitColors();
    // A system colour is kept as a marker, not as RGB: GetElementValue returns 0x30000000 as
    // stored, while GetElementColor turns it into the present button face colour.
    EXPECT_EQ(GetElementValue(ColorDrawing), 0x30000000u);
    EXPECT_EQ(GetElementColor(ColorDrawing), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetElementColor(ColorRules), RGB(255, 0, 0));
    EXPECT_EQ(GetElementColor(ColorValues), RGB(255, 0, 255));
    EXPECT_EQ(GetElementColor(ColorWindowBackground), GetSysColor(COLOR_WINDOW));
}

TEST_F(ColorsTest, CancelRestoresAChosenSystemColourAndTellsTheViewsAgain)
{
    DWORD during = 0;
    int hintsDuring = 0;
    uitest::OnDialog([&](HWND d) {
        SendDlgItemMessageA(d, IdElementList, LB_SETCURSEL, ColorRules, 0);
        // LB_SETCURSEL does not make a list box send LBN_SELCHANGE, so the test sends it; the
        // later dialog tests that pick an element do the same.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IdElementList, LBN_SELCHANGE), 0);
        uitest::Click(d, IdSysWindow + 2); // button face
        during = GetElementValue(ColorRules);
        hintsDuring = colourHints;
        uitest::Shot(d, "colors_dialog");
        uitest::Click(d, IDCANCEL);
    });
    EXPECT_EQ(DoColorsDialog(nullptr), 0);
    EXPECT_EQ(during, 0x30000000u);
    // The click previews the colour at once with one hint. Cancel puts RGB(0, 128, 128) back and
    // sends the second, or the views would keep showing the preview.
    EXPECT_EQ(hintsDuring, 1);
    EXPECT_EQ(GetElementValue(ColorRules), RGB(0, 128, 128));
    EXPECT_EQ(colourHints, 2);
}

TEST_F(ColorsTest, OkStoresTheColoursWhenAskedTo)
{
    uitest::OnDialog([&](HWND d) {
        SendDlgItemMessageA(d, IdElementList, LB_SETCURSEL, ColorMajorRules, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IdElementList, LBN_SELCHANGE), 0);
        uitest::Click(d, IdSysWindow + 1); // window text
        uitest::Click(d, IDOK);
    });
    EXPECT_EQ(DoColorsDialog(nullptr), 1);
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(testKey, "Colors", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD v = 0, size = sizeof v;
    EXPECT_EQ(RegQueryValueExA(k, "Major Rules", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(v, 0x20000000u);
}

TEST_F(ColorsTest, AWallpaperChangeStaysAfterCancel)
{
    SetWallpaper(WallpaperBuiltIn, nullptr);
    std::string cancelText;
    uitest::OnDialog([&](HWND d) {
        uitest::Click(d, IdWallpaperNone);
        cancelText = uitest::TextOf(GetDlgItem(d, IDCANCEL));
        uitest::Click(d, IDCANCEL);
    });
    EXPECT_EQ(DoColorsDialog(nullptr), 0);
    // The wallpaper is changed and stored at the click, which Cancel does not undo; the button
    // then reads Close.
    EXPECT_EQ(cancelText, "Close");
    EXPECT_EQ(GetWallpaperMode(), WallpaperNone);
    std::string stored;
    ASSERT_TRUE(ReadWallpaperSetting(&stored));
    EXPECT_EQ(stored, "-none-");
}

TEST_F(ColorsTest, TypingAComponentInTheChooserPreviewsAfterItsTimer)
{
    DWORD typed = 0;
    // Starting at -1 tells a callback that never ran from one that counted 0 hints.
    int hintsBeforeTimer = -1, hintsAfterTimer = -1;
    uitest::OnDialog([&](HWND d) {
        SendDlgItemMessageA(d, IdElementList, LB_SETCURSEL, ColorRules, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IdElementList, LBN_SELCHANGE), 0);
        uitest::OnDialog([&](HWND chooser) {
            SetDlgItemTextA(chooser, IdChooserRed, "255");
            typed = GetElementValue(ColorRules);
            hintsBeforeTimer = colourHints;
            SendMessageA(chooser, WM_TIMER, ChooserPreviewTimer, 0); // the 500 ms have passed
            hintsAfterTimer = colourHints;
            uitest::Click(chooser, IDCANCEL);
            uitest::OnDialog([](HWND colors) { uitest::Click(colors, IDCANCEL); });
        });
        // Posted, so this callback returns before the chooser opens. The chooser's callback is
        // already registered, and it registers a third one to close the Colors dialog afterwards.
        PostMessageA(d, WM_COMMAND, MAKEWPARAM(IdChooseColor, BN_CLICKED), 0);
    });
    EXPECT_EQ(DoColorsDialog(nullptr), 0);
    // Rules starts at RGB(0, 128, 128); typing 255 for red changes the element at once, but the
    // views hear of it after the timer message.
    EXPECT_EQ(typed, RGB(255, 128, 128));
    EXPECT_EQ(hintsBeforeTimer, 0);
    EXPECT_EQ(hintsAfterTimer, 1);
    EXPECT_EQ(GetElementValue(ColorRules), RGB(0, 128, 128)); // the chooser's Cancel restored it
}

TEST(Wallpaper, AMissingFileGivesNoneAndTheWorkspaceColour)
{
    SetWallpaper(WallpaperFile, "T:\\no such wallpaper.bmp");
    EXPECT_EQ(GetWallpaperMode(), WallpaperNone);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawWallpaper(dc, 8, 8);
    EXPECT_EQ(GetPixel(dc, 4, 4), GetSysColor(COLOR_APPWORKSPACE));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST(Wallpaper, TheBuiltInPictureTilesUnderTheProgramsPalette)
{
    ShellHooks saved = GetShellHooks();
    SetWallpaper(WallpaperBuiltIn, nullptr);
    ASSERT_EQ(GetWallpaperMode(), WallpaperBuiltIn);
    HDC screen = GetDC(nullptr);
    HPALETTE palette = CreateHalftonePalette(screen);
    GetShellHooks().palette = palette;
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 150);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const HGDIOBJ paletteBefore = GetCurrentObject(dc, OBJ_PAL);
    DrawWallpaper(dc, 200, 150); // the picture is 64 x 64: tiles at 0, 64, 128, 192
    // The palette from the hooks may be selected for the drawing but must not stay: the device
    // context has to come back with the one it had.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), paletteBefore);
    for (int x : {0, 5, 33})
        for (int y : {0, 17})
        {
            // The trace packs both coordinates into one number: 33017 means x 33, y 17.
            SCOPED_TRACE(x * 1000 + y);
            EXPECT_EQ(GetPixel(dc, x + 64, y), GetPixel(dc, x, y));
            EXPECT_EQ(GetPixel(dc, x + 128, y + 64), GetPixel(dc, x, y));
        }
    EXPECT_NE(GetPixel(dc, 0, 0), GetPixel(dc, 8, 0)); // a picture, not a plain fill
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(palette);
    ReleaseDC(nullptr, screen);
    GetShellHooks() = saved;
    SetWallpaper(WallpaperNone, nullptr);
}

} // namespace
