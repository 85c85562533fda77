/*
 * Checks how window placement, zoom state, key lists and single values are turned into settings
 * text and back. The parsers are first run on literal text through tables of cases, which shows
 * their limits and what they do with bad input. The tests built on the SettingsFile fixture then
 * write through a Settings object on a temporary file and read the values back. Output variables
 * are preset before a parse, because a field that is not read keeps its earlier value.
 */
#include "src32/kscape/logic/KeyMap.h"
#include "src32/kscape/logic/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include <windows.h>

#include <string>

using namespace kscape;

namespace {

// A settings file of this process alone, in the temp folder.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[MAX_PATH];
        ::GetTempPathA(MAX_PATH, folder);
        // GetTempPathA ends the folder with a backslash, so the name is appended directly. Tests
        // in one process share this path, so the file is deleted both before and after each of
        // them.
        m_path = std::string(folder) + "kscape_tests_" + std::to_string(::GetCurrentProcessId()) + ".ini";
        ::DeleteFileA(m_path.c_str());
    }
    void TearDown() override { ::DeleteFileA(m_path.c_str()); }

    std::string m_path;
};

// Fixed metrics make the expected positions independent of the machine's real screen. A window
// brought back from off screen gets top 768 - 18 - 4 = 746.
ScreenMetrics Screen1024()
{
    ScreenMetrics screen;
    screen.width = 1024;
    screen.height = 768;
    screen.vScrollWidth = 16;
    screen.captionHeight = 18;
    screen.frameHeight = 4;
    return screen;
}

struct PlacementCase {
    const char* name;
    const char* text;
    int show, left, top, width, height;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, ParsesAndBringsTheWindowOnScreen)
{
    const PlacementCase& c = GetParam();
    // These presets show through where parsing stops early: "1 10 x 30 40" sets show and left,
    // then leaves top 0, width 200 and height 0.
    int show = 5, left = 100, top = 0, width = 200, height = 0;
    // True does not mean that all five fields were read: the case with the bad character expects
    // it too.
    EXPECT_TRUE(ParsePlacement(c.text, Screen1024(), show, left, top, width, height));
    EXPECT_EQ(show, c.show);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

// Left -20 becomes 0 while top 40 stays, but left 5000, beyond the width of 1024, moves the window
// to 48, 746. Show command 7 becomes 1, and a sixth number is ignored.
INSTANTIATE_TEST_SUITE_P(
    Values, PlacementTest,
    ::testing::Values(
        PlacementCase{"NegativeLeftBecomesZero", "1 -20 40 600 300", 1, 0, 40, 600, 300},
        PlacementCase{"MaximisedOffScreenComesBackBottomLeft", "3 5000 10 600 300", 3, 48, 768 - 18 - 4, 600, 300},
        PlacementCase{"OtherShowCommandsBecomeNormal", "7 10 20 30 40", 1, 10, 20, 30, 40},
        PlacementCase{"MinimisedStays", "2 10 20 30 40 99", 2, 10, 20, 30, 40},
        PlacementCase{"BadCharacterKeepsTheFieldsBefore", "1 10 x 30 40", 1, 10, 0, 200, 0},
        // Ten digits stop at the int range instead of wrapping around (to 0
        // and 300 here): the window comes back on screen.
        PlacementCase{"TenDigitsStopAtTheIntRange", "1 4294967296 40 600 4294967596", 1, 48, 768 - 18 - 4, 600,
                      INT_MAX}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(Placement, AnEmptyValueChangesNothing)
{
    int show = 5, left = 7, top = 8, width = 9, height = 10;
    EXPECT_FALSE(ParsePlacement("", Screen1024(), show, left, top, width, height));
    EXPECT_EQ(show, 5);
    EXPECT_EQ(left, 7);
    EXPECT_EQ(height, 10);
}

TEST_F(SettingsFile, PlacementWrittenAtExitIsReadAtStart)
{
    Settings settings(m_path);
    int show = 5, left = 0, top = 0, width = 0, height = 0;
    EXPECT_FALSE(ReadPlacement(settings, show, left, top, width, height));
    // The last two arguments are the right and bottom edges, but the stored text holds a size: 630
    // - 30 = 600 and 340 - 40 = 300.
    WritePlacement(settings, 1, 30, 40, 630, 340);
    EXPECT_EQ(settings.ReadText("Placement"), "1 30 40 600 300");
    EXPECT_TRUE(ReadPlacement(settings, show, left, top, width, height));
    EXPECT_EQ(show, 1);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(width, 600);
}

struct ZoomCase {
    const char* name;
    const char* text;
    int keyWidth, scroll;
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class ZoomStateTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomStateTest, ReadsAWidthThatCanBeLaidOut)
{
    const ZoomCase& c = GetParam();
    // The caller's defaults, which remain when the text is empty or starts with a minus sign.
    int keyWidth = 10, scroll = 0;
    ParseZoomState(c.text, keyWidth, scroll);
    EXPECT_EQ(keyWidth, c.keyWidth);
    EXPECT_EQ(scroll, c.scroll);
}

// The width is held to 3 through 45, while the scroll has no upper limit here. 4294967306 is 2^32
// + 10 and would wrap to a plausible 10; it stops at INT_MAX instead and is then clamped to 45.
INSTANTIATE_TEST_SUITE_P(
    Values, ZoomStateTest,
    ::testing::Values(
        ZoomCase{"Stored", "12 240", 12, 240},
        ZoomCase{"Absent", "", 10, 0},
        ZoomCase{"ZeroWidthClampedUp", "0 30", 3, 30},
        ZoomCase{"TwoClampedUp", "2 0", 3, 0},
        ZoomCase{"HugeWidthClampedDown", "400 0", 45, 0},
        ZoomCase{"NoSignAllowed", "-5 7", 10, 0},
        ZoomCase{"OnlyTheWidth", "20", 20, 0},
        ZoomCase{"TenDigitsStopAtTheIntRange", "4294967306 4294967376", 45, INT_MAX}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, ZoomStateRoundTrips)
{
    Settings settings(m_path);
    // Both values differ from the presets below, so a read that changed nothing would fail; 17
    // also lies inside the width limits.
    WriteZoomState(settings, 17, 340);
    int keyWidth = 10, scroll = 0;
    ReadZoomState(settings, keyWidth, scroll);
    EXPECT_EQ(keyWidth, 17);
    EXPECT_EQ(scroll, 340);
}

TEST_F(SettingsFile, AKeyListLongerThanAFixedBufferSurvivesARestart)
{
    KeyMapList written;
    std::string text;
    // Ten entries of 6 characters and seventy of 7 give 550, enough to pass the 500 checked below;
    // the last pair is 179 and 79.
    for (int i = 0; i < 80; ++i)
        text += std::to_string(100 + i) + " " + std::to_string(i) + " ";
    written.ParseKeyList(kFixedKey, text.c_str());
    const std::string saved = written.FormatKeyList(kFixedKey);
    ASSERT_GT(saved.size(), 500u);
    Settings settings(m_path);
    ASSERT_TRUE(settings.WriteText("FixedKeys", saved));

    KeyMapList read;
    read.ParseKeyList(kFixedKey, settings.ReadText("FixedKeys").c_str());
    // Fatal, because back() on an empty list would be undefined.
    ASSERT_EQ(read.Entries().size(), 80u);
    EXPECT_EQ(read.Entries().back().key, 179);
    EXPECT_EQ(read.Entries().back().value, 79);
}

TEST_F(SettingsFile, AbsentValuesGiveTheirDefaults)
{
    Settings settings(m_path);
    EXPECT_EQ(settings.ReadText("WhiteKeyDesc1", "QWERTYU"), "QWERTYU");
    EXPECT_EQ(settings.ReadInt("AlwaysOnTop", 0), 0);
    settings.WriteInt("SpeakerDuration", 250);
    // The default is 0, so 250 can only come from the stored value.
    EXPECT_EQ(settings.ReadInt("SpeakerDuration", 0), 250);
}

} // namespace
