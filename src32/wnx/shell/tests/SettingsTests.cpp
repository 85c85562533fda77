// Settings: the INI helpers, the registry values the start-up reads with
// their defaults (missing, damaged, safe mode), the audio driver path, the
// zap switches' deletions, the upgrade copy of the older tree and window
// placements.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/nxinit/Engine.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/nxinit/WindowPlacement.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/ProductKeys.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/tests/ProductKey.h"

namespace {

// UpgradeRegistryKeys copies from this tree. The tests plant values in it and check that neither
// the zaps nor the copy touch them.
const std::string kOlder = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\4.0";

class IniSettingsTest : public ShellSandbox {};
class RegistrySettingsTest : public ShellSandbox {};
class ProductKeysTest : public ShellSandbox {};

TEST_F(IniSettingsTest, ValuesRoundTripInTheProgramsSection)
{
    // SetUp has already pointed the helpers at the sandbox's file. The raw read at the end goes to
    // the same path, so the two must agree.
    EXPECT_EQ(m_ini, GetIniPath());
    ASSERT_EQ(1, PutIniString(nullptr, "WorkFileDir", "C:\\Songs"));
    ASSERT_EQ(1, PutIniInt(nullptr, "BaseFontSize", 10));
    // One above the smallest 32-bit long, so the sign and all ten digits must survive being
    // written as text and read back.
    ASSERT_EQ(1, PutIniLong(nullptr, "Big", -2147483647L));
    ASSERT_EQ(1, PutIniInt("Track View", "FontHeight", 12));

    char text[MAX_PATH] = "";
    GetIniString(nullptr, "WorkFileDir", "x", text, sizeof text);
    EXPECT_STREQ("C:\\Songs", text);
    EXPECT_EQ(10, GetIniInt(nullptr, "BaseFontSize", 8));
    EXPECT_EQ(-2147483647L, GetIniLong(nullptr, "Big", 0));
    EXPECT_EQ(12, GetIniInt("Track View", "FontHeight", 8));
    // The default section is "DerIdod" of the test's own file.
    EXPECT_EQ(10, static_cast<int>(::GetPrivateProfileIntA("DerIdod", "BaseFontSize", 0, m_ini.c_str())));
}

TEST_F(IniSettingsTest, MissingOrDamagedNumbersReadAsTheirDefault)
{
    struct Case
    {
        const char* stored; // null: missing
        // The number is taken from the front of the text: "42junk" gives 42. Text with no number
        // at its front gives the caller's 7, not the 0 that a plain conversion would give.
        int expected;
    } cases[] = {{nullptr, 7}, {"", 7}, {"abc", 7}, {" x12", 7}, {"12", 12}, {"-3", -3}, {"42junk", 42}};
    for (const Case& c : cases)
    {
        // The null case comes first, while the fresh INI file has no such entry. Each later pass
        // overwrites the one before.
        PutIniString(nullptr, "Value", c.stored);
        EXPECT_EQ(c.expected, GetIniInt(nullptr, "Value", 7)) << (c.stored ? c.stored : "(missing)");
        EXPECT_EQ(c.expected, GetIniLong(nullptr, "Value", 7)) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(IniSettingsTest, AFailedWriteShowsItsMessage)
{
    // The folder cannot be opened for writing, so the write has to fail. The failure is seen
    // twice: as the 0 returned and as a box in the recorder.
    SetIniPath("Q:\\no such drive\\NORVZL.INI", nullptr);
    EXPECT_EQ(0, PutIniString(nullptr, "Key", "value"));
    EXPECT_TRUE(Shown(IDS_CANNOT_WRITE_PROFILE));
    // The path is held outside the fixture, so it is set back to the sandbox's file before the
    // test ends.
    SetIniPath(m_ini.c_str(), nullptr);
}

TEST_F(IniSettingsTest, StartSettingsReadTheirDefaultsAndClampTheOctave)
{
    StartSettings s;
    // The INI file is still empty here, so the values checked next are the defaults themselves.
    ReadIniStartSettings(&s);
    EXPECT_EQ(0, s.baseOctave);
    EXPECT_EQ(1, s.rewindAtEnd);
    EXPECT_EQ(1, s.postRedraws);
    EXPECT_EQ(1, s.soundOnSound);
    EXPECT_EQ(1, s.cachePatches);
    EXPECT_EQ(0, s.rpnMsbLsb);
    EXPECT_EQ(0, s.askSysxAutoSend);
    // The program's folder without its trailing backslash, unless it is a
    // drive's root (as in the test prefix, where the programs lie on D:\).
    std::string program = ProgramFolder();
    if (program.size() > 3)
        program.pop_back();
    EXPECT_EQ(program, s.workFileDir);
    EXPECT_EQ(program, s.layoutFileDir);
    EXPECT_EQ(program, s.qslFileDir);
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    // Unlike the other folders, a missing WaveFileDir falls back to the Windows folder. The empty
    // entry further down gives another result.
    EXPECT_EQ(windows, s.waveFileDir);
    EXPECT_EQ(ProgramFile("NORVZL.HLP"), s.helpFile);

    struct Case
    {
        int stored, expected;
    } octaves[] = {{88, 88}, {89, 89}, {500, 89}, {-7, -7}, {-8, -8}, {-100, -8}, {3, 3}};
    // The octave is held within -8 to 89. Both limits are tried along with the nearest values: 89
    // stays and 500 becomes 89, -8 stays and -100 becomes -8.
    for (const Case& c : octaves)
    {
        PutIniInt(nullptr, "BaseOctave", c.stored);
        ReadIniStartSettings(&s);
        EXPECT_EQ(c.expected, s.baseOctave) << c.stored;
    }

    // Only WorkFileDir is stored. The layout and Panorix folders have no entries of their own, so
    // they must follow it instead of the program's folder.
    PutIniString(nullptr, "WorkFileDir", "C:\\Songs");
    PutIniString(nullptr, "WaveFileDir", "");
    PutIniInt(nullptr, "RewindAtEnd", 0);
    ReadIniStartSettings(&s);
    EXPECT_EQ("C:\\Songs", s.layoutFileDir);
    EXPECT_EQ("C:\\Songs", s.panorixFileDir);
    EXPECT_EQ(program, s.waveFileDir); // present but empty: the program's folder
    EXPECT_EQ(0, s.rewindAtEnd);
}

TEST_F(IniSettingsTest, TheAudioDriverPathIsRewrittenUnlessItNamesTheDriver)
{
    const std::string beside = ProgramFile("VLWAUDMM.DLL");
    struct Case
    {
        const char* stored;
        std::string expected;
    } cases[] = {{nullptr, beside},
                 {"", beside},
                 {"C:\\Other\\OTHERAUD.DLL", beside},
                 {"C:\\Other\\vlwaudmm.dll", beside}, // the comparison is case-sensitive
                 {"C:\\Drivers\\VLWAUDMM.DLL", "C:\\Drivers\\VLWAUDMM.DLL"}};
    for (const Case& c : cases)
    {
        // With null the entry is absent, which holds for the first case as nothing has been
        // written yet. The later cases replace whatever path AudioDriverPath left in the file.
        PutIniString(nullptr, "AudExtDLL", c.stored);
        EXPECT_EQ(c.expected, AudioDriverPath()) << (c.stored ? c.stored : "(missing)");
        char text[MAX_PATH] = "";
        // AudioDriverPath also stores its answer: after the call the INI entry must hold the same
        // path that was returned. In the last case that is the user's own path, left unchanged.
        GetIniString(nullptr, "AudExtDLL", "", text, sizeof text);
        EXPECT_EQ(c.expected, text);
    }
}

TEST_F(RegistrySettingsTest, UserValuesRoundTripAndFallBackToTheirDefaults)
{
    struct Case
    {
        const char* subKey;
        const char* name;
        DWORD defaultValue;
    } cases[] = {{"", "SplashDelay", 1000},          {"", "WinAutoActivate", 0},
                 {"", "WinEat1stClick", 1},          {"", "DosViewKeys", 0},
                 {"", "ToolTips", 1},                {"", "ShowQuickStart", 1},
                 {"", "PasteAdvanced", 0},           {"", "ShowFxLoopTip", 1},
                 {"Control Bar", "ControlBarAtBottom", 0},
                 {"MIDI Activity Monitor", "Enabled", 1}, {"MIDI Activity Monitor", "Residue", 200},
                 {"TipOfTheDay", "Show", 1},         {"TipOfTheDay", "NextFascinatingTip", 0},
                 {"Window Layouts", "LoadFromWrkFiles", 1}, {"Window Layouts", "OnLoadCloseOld", 1},
                 {"SoundFonts", "SFSynthEmu", 0}};
    for (const Case& c : cases)
    {
        {
            // Each step opens its key in a block of its own, so the key object is gone before the
            // next step opens the same key with other access.
            CRegKey key(c.subKey, CRegKey::Read, CRegKey::User);
            EXPECT_EQ(c.defaultValue, key.GetDword(c.name, c.defaultValue)) << c.name << " missing";
        }
        {
            CRegKey key(c.subKey, CRegKey::Write, CRegKey::User);
            // Adding 5 gives a number that differs from the default, so a read that ignored the
            // stored value would show: 1000 becomes 1005 and 0 becomes 5.
            key.SetDword(c.name, c.defaultValue + 5);
        }
        // An empty subkey stands for the product key itself, so no backslash may be added to the
        // path.
        const std::string path = *c.subKey ? kProduct + "\\" + c.subKey : kProduct;
        // This reads through the plain registry calls, not through CRegKey. A wrong path used
        // alike by its reads and writes would otherwise go unnoticed.
        EXPECT_EQ(c.defaultValue + 5, DwordValue(HKEY_CURRENT_USER, path, c.name)) << c.name;
        CRegKey key(c.subKey, CRegKey::Read, CRegKey::User);
        EXPECT_EQ(c.defaultValue + 5, key.GetDword(c.name, c.defaultValue)) << c.name;
    }

    // A value of the wrong kind (text where a number belongs) reads as the
    // default.
    {
        CRegKey key("", CRegKey::Write, CRegKey::User);
        // This replaces the number 6 that the loop left in ToolTips. Taken as a number the text
        // would give 0, so the 1 expected below can only be the default.
        key.SetString("ToolTips", "0");
    }
    StartSettings s;
    ReadRegistryStartSettings(&s);
    EXPECT_EQ(1, s.toolTips);
    // The SplashDelay from the loop, 1000 + 5, is still stored. It shows that one damaged value
    // does not send the others back to their defaults.
    EXPECT_EQ(1005ul, s.splashDelay);
}

TEST_F(RegistrySettingsTest, SafeModeReadsDefaultsAndDropsWrites)
{
    // Both stored values differ from their defaults of 1 and 1000, so reading the defaults proves
    // that the registry was not consulted.
    SetDwordValue(HKEY_CURRENT_USER, kProduct, "ToolTips", 0);
    SetDwordValue(HKEY_CURRENT_USER, kProduct, "SplashDelay", 0);
    // The switch acts on every key opened without force and outlasts this test's objects. TearDown
    // turns the keys on again with EnableAll.
    CRegKeyBase::DisableAll();
    StartSettings s;
    ReadRegistryStartSettings(&s);
    EXPECT_EQ(1, s.toolTips);
    EXPECT_EQ(1000ul, s.splashDelay);
    {
        CRegKey key("", CRegKey::Write, CRegKey::User);
        key.SetDword("DosViewKeys", 1);
    }
    // 0xDEADBEEF is what DwordValue returns for a missing value, so the write above left nothing
    // behind.
    EXPECT_EQ(0xDEADBEEFu, DwordValue(HKEY_CURRENT_USER, kProduct, "DosViewKeys"));
    // A forced key is opened all the same.
    CRegKey forced("", CRegKey::Read, CRegKey::User, 1);
    // The 0 stored before DisableAll comes back, not the default of 1 passed here.
    EXPECT_EQ(0ul, forced.GetDword("ToolTips", 1));
}

TEST_F(RegistrySettingsTest, WindowPlacementsKeepTwentyBytes)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWMAXIMIZED;
    // The rectangle is left, top, right and bottom, while loading gives a position and a size: the
    // width is 310 - 10 = 300 and the height 420 - 20 = 400.
    placement.rcNormalPosition = {10, 20, 310, 420};
    SaveWindowPlacement("Main Window", placement);

    int show = 1, x = 0, y = 0, width = 0, height = 0;
    LoadWindowPlacement("Main Window", &show, &x, &y, &width, &height);
    EXPECT_EQ(SW_SHOWMAXIMIZED, show);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(300, width);
    EXPECT_EQ(400, height);

    // Another size is not a placement: nothing changes.
    {
        CRegKey key("Window Placements", CRegKey::Write, CRegKey::User);
        // Twelve bytes are too few for a placement. LoadWindowPlacement must leave its arguments
        // alone instead of filling them from part of the data.
        char shorter[12] = {1};
        key.SetData("Odd", shorter, sizeof shorter);
    }
    // These differ from the values just loaded, so any write to them would be seen.
    show = 5;
    x = 1;
    LoadWindowPlacement("Odd", &show, &x, &y, &width, &height);
    EXPECT_EQ(5, show);
    EXPECT_EQ(1, x);
}

TEST_F(RegistrySettingsTest, AStoredShowCommandThatWouldHideTheWindowIsNotTaken)
{
    const struct
    {
        UINT stored;
        int expected; // the caller's SW_SHOWNORMAL when the stored one is not taken
    } cases[] = {{SW_HIDE, SW_SHOWNORMAL},          {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
                 {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED}, {SW_MAX + 1, SW_SHOWNORMAL},
                 {0xFFFFFFFFu, SW_SHOWNORMAL}};
    for (const auto& c : cases)
    {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        placement.showCmd = c.stored;
        placement.rcNormalPosition = {10, 20, 310, 420};
        SaveWindowPlacement("Main Window", placement);
        // The show command goes in as the fallback and the sizes as 0, so a width of 300 can only
        // come from the stored rectangle.
        int show = SW_SHOWNORMAL, x = 0, y = 0, width = 0, height = 0;
        LoadWindowPlacement("Main Window", &show, &x, &y, &width, &height);
        EXPECT_EQ(c.expected, show) << c.stored;
        EXPECT_EQ(300, width) << c.stored << ": the rectangle is still taken";
    }
}

TEST_F(ProductKeysTest, ZapUserDeletesOnlyTheUsersTree)
{
    SetDwordValue(HKEY_CURRENT_USER, kProduct + "\\TipOfTheDay", "Show", 0);
    SetDwordValue(HKEY_CURRENT_USER, kOlder, "Kept", 1);
    // This is the same path as the user's tree but under the other root, so it shows that
    // ZapUserKey picks the root as well as the path.
    SetDwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences", 1);
    // A neighbour of the product key under the same parent: deleting from the parent down would
    // take it along.
    SetDwordValue(HKEY_CURRENT_USER, "Software\\Norvanta Music Software\\Audio Drivers", "Other", 1);

    ZapUserKey();
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, kOlder, "Kept"));
    EXPECT_EQ(1u, DwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences"));
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, "Software\\Norvanta Music Software\\Audio Drivers", "Other"));

    // The machine's tree goes only with this second call. The older tree must outlive both.
    ZapMachineKey();
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProduct));
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, kOlder, "Kept"));
}

TEST_F(ProductKeysTest, TheOlderTreeIsCopiedOnlyWhereThisVersionHasNone)
{
    // Both roots get the same older tree, so the different outcomes below come only from whether
    // the product key was there before the call.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    {
        SetDwordValue(root, kOlder, "Migrated Existing Preferences", 1);
        SetDwordValue(root, kOlder + "\\Control Bar", "State", 3);
    }
    // The user already has this version's tree: it stays as it is.
    SetDwordValue(HKEY_CURRENT_USER, kProduct, "ToolTips", 0);

    UpgradeRegistryKeys();
    // The machine had no tree for this version, so the whole older one is copied, subkeys
    // included.
    EXPECT_EQ(1u, DwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences"));
    EXPECT_EQ(3u, DwordValue(HKEY_LOCAL_MACHINE, kProduct + "\\Control Bar", "State"));
    EXPECT_EQ(0u, DwordValue(HKEY_CURRENT_USER, kProduct, "ToolTips"));
    // An existing tree is not merged with the older one: the user's Control Bar settings are not
    // brought over, even though nothing stands in their place.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct + "\\Control Bar"));
    // The older tree is left where it was.
    EXPECT_EQ(3u, DwordValue(HKEY_LOCAL_MACHINE, kOlder + "\\Control Bar", "State"));
}

TEST_F(ProductKeysTest, WithoutAnOlderTreeNothingIsCreated)
{
    UpgradeRegistryKeys();
    // KeyExists finds even a key without values, so this also rules out an empty product key made
    // on the way.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProduct));
}

} // namespace
