/*
 * Checks that the resources the toolkit needs are linked into the running test program: its texts,
 * button pictures and cursors. The texts are compared in three forms, as loaded from the string
 * table, as built in, and as UiText returns them. The pictures are examined through their raw
 * bitmap headers.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "src32/wnx/shell/ui/UiStrings.h"

namespace {

// The program's string table holds every text the toolkit shows, word for
// word as the built-in stand-ins.
TEST(ToolkitResources, TheStringTableHoldsTheToolkitsTexts)
{
    const int ids[] = {UiStr::OutOfMemory, UiStr::NumberRange,   UiStr::UnsignedRange, UiStr::NotAPitch,
                       UiStr::PleaseTryAgain, UiStr::InvalidValue, UiStr::FromAfterThru, UiStr::Close,
                       UiStr::NowItem,     UiStr::FromItem,      UiStr::ThruItem,      UiStr::BeginningItem,
                       UiStr::EndItem,     UiStr::SnapNone,      UiStr::PromptOk,      UiStr::PromptCancel,
                       UiStr::PromptHelp,  UiStr::BoxOk,         UiStr::BoxCancel,     UiStr::BoxIgnore,
                       UiStr::BoxRetry,    UiStr::BoxAbort,      UiStr::BoxHelp,       UiStr::BoxYes,
                       UiStr::BoxNo,       UiStr::Error,         UiStr::BoxFace,       UiStr::BlankTrack,
                       UiStr::YesToAll,    UiStr::NoToAll,       UiStr::WallpaperTitle, UiStr::WallpaperFilter,
                       UiStr::NoneTrack,   UiStr::PromptFace};
    // An id added to the toolkit has to be added to this list by hand to be covered.
    for (int id : ids)
    {
        SCOPED_TRACE(id);
        char text[512] = "";
        // LoadStringA returns 0 for a missing id, and the assertion then ends the test. A text too
        // long for the buffer would be cut and so fail the comparison with the built-in one.
        ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text), 0);
        EXPECT_STREQ(text, UiBuiltInText(id));
        // UiText alone could hide a missing table entry behind the built-in text, so the table is
        // read directly first.
        EXPECT_STREQ(UiText(id), text);
    }
    EXPECT_STREQ(UiText(32767), ""); // neither the table nor the toolkit knows it
}

TEST(ToolkitResources, PicturesAndCursorsAreThere)
{
    const HINSTANCE module = GetModuleHandleA(nullptr);
    struct Picture
    {
        const char* name;
        int bitsPerPixel; // the button pictures are 16-colour, so their key colours can be mapped
    };
    const Picture pictures[] = {{"WALLPAPER_ZL", 24}, {"Lock", 4},  {"RewUp", 4},    {"PlyUp", 4},
                                {"RecUp", 4},        {"Loop", 4},  {"Punch", 4},    {"AutoPunc", 4},
                                {"Overwrit", 4},     {"Step", 4},  {"QuickStart", 4}};
    for (const Picture& p : pictures)
    {
        SCOPED_TRACE(p.name);
        HRSRC found = FindResourceA(module, p.name, MAKEINTRESOURCEA(2)); // RT_BITMAP
        ASSERT_NE(found, nullptr);
        // A bitmap resource is stored without the file header of a .bmp file, so the locked data
        // begins with the BITMAPINFOHEADER. The memory belongs to the loaded module and is not
        // freed here.
        const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->biBitCount, p.bitsPerPixel);
        EXPECT_GT(info->biWidth, 0);
    }
    for (const char* name : {"PENCIL", "SPINCTRL_DRAG"})
    {
        SCOPED_TRACE(name);
        // Passing the module makes the lookup use the program's own named cursors; a missing one
        // gives null.
        EXPECT_NE(LoadCursorA(module, name), nullptr);
    }
}

} // namespace
