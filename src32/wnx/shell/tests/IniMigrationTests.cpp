// The moves of the settings migration from the program's INI file into the
// user's product key, one setting at a time (no drive is searched here):
// numbers and texts arrive under the right key and leave the INI file; an
// empty or missing entry stays; a value the registry did not take stays in
// the INI file.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "src32/wnx/shell/migration/IniMigration.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "util/settings/RegKeyBase.h"
#include "src32/wnx/shell/tests/ProductKey.h"

namespace {

class IniMigrationMoves : public ShellSandbox
{
protected:
    std::string ini(const char* section, const char* key)
    {
        char text[MAX_PATH] = "";
        ::GetPrivateProfileStringA(section, key, "<gone>", text, sizeof text, GetIniPath());
        return text;
    }
};

TEST_F(IniMigrationMoves, EachKindOfEntryMovesOrStays)
{
    struct Case
    {
        const char* section;
        const char* key;
        const char* iniText; // null: no entry
        bool text;
        bool registryOff;
        int moved;
        const char* subKey; // where the value lands
    } cases[] = {
        {"Deridod", "WinAutoActivate", "3", false, false, 1, ""},
        {"Deridod", "Wallpaper", "C:\\Pictures\\Sky.bmp", true, false, 1, ""},
        {"Control Bar", "X", "-12", false, false, 1, "\\Control Bar"},
        {"Big Time", "FontName", "Courier New", true, false, 1, "\\Big Time"},
        {"Staff View", "Trim", "", false, false, 0, "\\Staff View"},
        {"Tempo View", "Xres", nullptr, false, false, 0, "\\Tempo View"},
        // The registry refuses (safe mode keeps every key closed): the
        // setting must not be lost.
        {"Audio View", "HUnits", "2", false, true, 0, "\\Audio View"},
        {"Lyrics view", "Font1Name", "Arial", true, true, 0, "\\Lyrics view"},
    };
    for (const Case& c : cases)
    {
        if (c.iniText)
            PutIniString(c.section, c.key, c.iniText);
        if (c.registryOff)
            CRegKeyBase::DisableAll();
        const int moved = c.text ? MoveIniStringToRegistry(c.section, c.key) : MoveIniDwordToRegistry(c.section, c.key);
        CRegKeyBase::EnableAll();
        EXPECT_EQ(c.moved, moved) << c.section << "/" << c.key;
        const std::string path = kProduct + c.subKey;
        if (c.moved)
        {
            EXPECT_EQ("<gone>", ini(c.section, c.key)) << c.key;
            if (c.text)
                EXPECT_EQ(c.iniText, StringValue(HKEY_CURRENT_USER, path, c.key)) << c.key;
            else
                EXPECT_EQ(static_cast<DWORD>(std::strtol(c.iniText, nullptr, 10)),
                          DwordValue(HKEY_CURRENT_USER, path, c.key))
                    << c.key;
        }
        else
        {
            EXPECT_EQ(c.iniText ? c.iniText : "<gone>", ini(c.section, c.key)) << c.key;
            EXPECT_EQ(0xDEADBEEFu, DwordValue(HKEY_CURRENT_USER, path, c.key)) << c.key;
            EXPECT_EQ("", StringValue(HKEY_CURRENT_USER, path, c.key)) << c.key;
        }
    }
    EXPECT_EQ(0, MoveIniDwordToRegistry(nullptr, "X"));
    EXPECT_EQ(0, MoveIniStringToRegistry("Deridod", nullptr));
}

TEST_F(IniMigrationMoves, TheTableHoldsEveryKeyOnce)
{
    EXPECT_EQ(91, MovedSettingCount());
    for (int i = 0; i < MovedSettingCount(); ++i)
        for (int j = i + 1; j < MovedSettingCount(); ++j)
            EXPECT_FALSE(std::string(MovedSettingAt(i).section) == MovedSettingAt(j).section &&
                         std::string(MovedSettingAt(i).key) == MovedSettingAt(j).key)
                << MovedSettingAt(i).section << "/" << MovedSettingAt(i).key;
}

} // namespace
