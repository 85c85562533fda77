// The start-up connects the dialog toolkit to the program: the control
// classes are registered with the window classes, the hooks reach the
// program's fonts, frame, song and settings, the colour table is loaded
// from the user's settings, and the wallpaper setting picks the picture.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/nxinit/DialogToolkit.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/MarkerPick.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/Wallpaper.h"

namespace {

// The shell hooks are shared by the whole process, so each test works on them between a saved copy
// and its restoration.
class DialogToolkitStart : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        saved = GetShellHooks();
    }
    void TearDown() override
    {
        // Comes before the hooks are put back, so that the saved copy has the last word over
        // anything the toolkit's shutdown does to them.
        TermDialogToolkit();
        GetShellHooks() = saved;
        SetWallpaper(WallpaperNone, nullptr);
        ShellSandbox::TearDown();
    }
    ShellHooks saved;
};

TEST_F(DialogToolkitStart, ControlsHooksAndColoursAreReadyAfterStart)
{
    {
        // Written before InitDialogToolkit, which loads the colour table; the scope ends the key's
        // use first. The checks below expect the raw value to be kept in the table and its colour
        // to resolve to the system's button face.
        CRegKey colors("Colors", CRegKey::Write, CRegKey::User);
        colors.SetDword("Rules", 0x30000000); // follows the button face
    }
    ASSERT_EQ(RegisterWindowClasses(), 1);
    WNDCLASSA info;
    for (const char* name : {"SemiStatic", "ChkBit", "SpinCtrl", "EnvCtl"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), name, &info));
    }
    InitDialogToolkit();
    const ShellHooks& hooks = GetShellHooks();
    EXPECT_EQ(hooks.pickMarkerTime, &PickMarkerTime);
    EXPECT_EQ(hooks.uiFont, UiFont);
    EXPECT_EQ(hooks.palette, HalftonePalette);
    // These stop the test on null, because currentSong and trackName are called further down.
    ASSERT_NE(hooks.currentSong, nullptr);
    ASSERT_NE(hooks.productKey, nullptr);
    ASSERT_NE(hooks.trackName, nullptr);
    EXPECT_EQ(GetElementValue(ColorRules), 0x30000000u);
    EXPECT_EQ(GetElementColor(ColorRules), GetSysColor(COLOR_BTNFACE));

    CSeq* previous = CurrentSeq;
    // The song is made only after InitDialogToolkit, so the hooks pass only if they look up
    // CurrentSeq when called, not when installed.
    CurrentSeq = CSeq::Create();
    ASSERT_NE(CurrentSeq, nullptr);
    CTrack::Create(CurrentSeq, 3)->SetName("Bass");
    char name[32] = "";
    EXPECT_TRUE(hooks.trackName(3, name, sizeof name));
    EXPECT_STREQ(name, "Bass");
    // Track 3 was created and answers "Bass"; no track 4 was, and the hook must report that by
    // returning false.
    EXPECT_FALSE(hooks.trackName(4, name, sizeof name));
    EXPECT_EQ(hooks.currentSong(), CurrentSeq);
    // No view: the selection keys and the control bar read the
    // application selection's range.
    ASSERT_NE(hooks.selectionTimes, nullptr);
    GetAppSelection()->SetTickRange(120, 480);
    // Start values outside the range set above, so a hook that returns true without filling them
    // in is noticed.
    long from = -1, thru = -1;
    EXPECT_TRUE(hooks.selectionTimes(&from, &thru));
    EXPECT_EQ(120, from);
    EXPECT_EQ(480, thru);
    // The selection and CurrentSeq are global: the range 120 to 480 must not reach another test,
    // and the pointer must not keep naming the destroyed song.
    DestroyAppSelection();
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = previous;
}

TEST_F(DialogToolkitStart, TheWallpaperSettingChoosesThePicture)
{
    struct Case
    {
        const char* stored; // null: no value
        int mode;
    };
    // A missing value and an empty one both mean the built-in picture, while a path that yields no
    // picture ends with no wallpaper instead of falling back to the built-in one.
    const Case cases[] = {{nullptr, WallpaperBuiltIn}, {"", WallpaperBuiltIn}, {"-none-", WallpaperNone},
                          {"T:\\no such picture.bmp", WallpaperNone}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        CRegKey product("", CRegKey::Write, CRegKey::User);
        // The cases share one registry value, so a null case has to delete it to be independent of
        // what was stored before. SelectWallpaper runs after each change and must read the setting
        // afresh.
        if (c.stored)
            product.SetString("Wallpaper", c.stored);
        else
            RegDeleteValueA(product, "Wallpaper");
        SelectWallpaper();
        EXPECT_EQ(GetWallpaperMode(), c.mode);
    }
}

} // namespace
