// The settings migration as the first run offers it, in the Wine prefix that
// the host-side step migration-run.sh makes for it: no drive maps the Linux
// root, C: holds seeded older installations, a folder link loop and a tree
// deeper than a path holds, and D: is the program's folder with its own
// INI file. Elsewhere the suite skips: the search walks every fixed drive.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src32/wnx/shell/migration/IniMigration.h"
#include "src32/wnx/shell/migration/MigrationIds.h"
#include "src32/wnx/shell/migration/MigrationWizard.h"
#include "src32/wnx/shell/nxinit/Engine.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "tests/support/shots/WindowShot.h"
#include "src32/wnx/shell/tests/ProductKey.h"

namespace {

const char kMigrateCaption[] = "Migrate Norvanta Preferences";
const char kUpgradeCaption[] = "Retain Norvanta Preferences";
// The seeded installations (migration-run.sh).
const char kNewer[] = "C:\\Apps\\Norvanta5\\";
const char kOlder[] = "C:\\Old\\Norvanta4\\";
const char kTwoNames[] = "C:\\Older\\Deridod3\\";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Sets the last-write time of a seeded INI file to a day of 2001.
void SetWritten(const std::string& path, int day)
{
    SYSTEMTIME when = {2001, 1, 0, static_cast<WORD>(day), 12, 0, 0, 0};
    FILETIME time;
    ::SystemTimeToFileTime(&when, &time);
    HANDLE file = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    ::SetFileTime(file, nullptr, nullptr, &time);
    ::CloseHandle(file);
}

// What one run of the wizard showed.
struct WizardRun
{
    std::string welcome;
    std::vector<std::string> folders;
    std::string preselected;
    size_t steps = 0;
};

class MigrationRun : public ShellSandbox
{
protected:
    void SetUp() override
    {
        if (!std::getenv("VLW_MIGRATION_PREFIX"))
            GTEST_SKIP() << "VLW_MIGRATION_PREFIX is not set (run by the host-side step migration-run.sh)";
        // The search walks every fixed drive: never one that shows the
        // Linux root.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
        {
            const std::string root = std::string(1, letter) + ":\\";
            if (::GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR)
                continue;
            ASSERT_FALSE(Exists(root + "etc\\passwd") || Exists(root + "proc\\self")) << root << " maps the Linux root";
        }
        ShellSandbox::SetUp();
        g_hInstance = ::GetModuleHandleA(nullptr);
        RemoveProgramFiles();
        seedOldIni();
        SetIniPath(nullptr, "NORVZL.INI");
        ASSERT_EQ(ProgramFile("NORVZL.INI"), GetIniPath());
        // The program's own INI file matches too and is the newest of all.
        ::WritePrivateProfileStringA("DerIdod", "AudExtDLL", "D:\\VLWAUDMM.DLL", GetIniPath());
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, GetIniPath());
        m_ownIni = FileText(GetIniPath());
        MigrationWizardStep = RunMigrationWizard;
    }

    void TearDown() override
    {
        if (!IsSkipped())
            RemoveProgramFiles();
        MigrationWizardStep = nullptr;
        ShellSandbox::TearDown();
    }

    // What a migration may have left in the program's folder.
    static void RemoveProgramFiles()
    {
        for (const char* name : {"NORVZL", "MASTER", "VLWSEQ", "INSTRMAP", "AUD", "AUDMM", "S8"})
        {
            WIN32_FIND_DATAA data;
            HANDLE find = ::FindFirstFileA(ProgramFile((std::string(name) + ".*").c_str()).c_str(), &data);
            if (find == INVALID_HANDLE_VALUE)
                continue;
            do
                ::DeleteFileA(ProgramFile(data.cFileName).c_str());
            while (::FindNextFileA(find, &data));
            ::FindClose(find);
        }
    }

    // The older installation's INI file: key i of the table holds 1000 + i,
    // or the text "text i"; "Trim" is empty; the two sections that go hold
    // keys of their own; a section of its own marks the copy.
    static void seedOldIni()
    {
        const std::string path = std::string(kOlder) + "NORVZL.INI";
        ::DeleteFileA(path.c_str());
        for (int i = 0; i < MovedSettingCount(); ++i)
        {
            const MovedSetting& setting = MovedSettingAt(i);
            const bool empty = std::string(setting.section) == "Staff View" && std::string(setting.key) == "Trim";
            const std::string value = empty ? "" : setting.text ? "text " + std::to_string(i) : std::to_string(1000 + i);
            ::WritePrivateProfileStringA(setting.section, setting.key, value.c_str(), path.c_str());
        }
        ::WritePrivateProfileStringA("Deridod", "AudExtDLL", "C:\\Old\\Norvanta4\\VLWAUDMM.DLL", path.c_str());
        ::WritePrivateProfileStringA("Window Placements", "Main", "0 1 2 3", path.c_str());
        ::WritePrivateProfileStringA("Track View", "FontName", "Arial", path.c_str());
        ::WritePrivateProfileStringA("Old Only", "Marker", "seeded", path.c_str());
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    }

    WizardRun runWizard(bool search, int pick /* -1: Cancel */, const wchar_t* shots = nullptr)
    {
        WizardRun run;
        std::vector<DialogScript::Step> steps = {
            {kMigrateCaption,
             [&, search](HWND dialog) {
                 char text[1024] = "";
                 ::GetDlgItemTextA(dialog, IDC_MIGRATE_TEXT, text, sizeof text);
                 run.welcome = text;
                 if (shots)
                     vlwtest::SaveWindowShot(dialog, std::wstring(shots) + L"-migrate");
                 DialogScript::Command(dialog, search ? IDOK : IDCANCEL);
             }},
        };
        if (search)
            steps.push_back({kUpgradeCaption, [&, pick](HWND dialog) {
                                 run.folders = DialogScript::Items(dialog, IDC_MIGRATE_FOLDERS);
                                 const LRESULT current =
                                     ::SendDlgItemMessageA(dialog, IDC_MIGRATE_FOLDERS, LB_GETCURSEL, 0, 0);
                                 if (current != LB_ERR)
                                     run.preselected =
                                         DialogScript::ItemText(dialog, IDC_MIGRATE_FOLDERS, static_cast<int>(current));
                                 if (shots)
                                     vlwtest::SaveWindowShot(dialog, std::wstring(shots) + L"-iniupgrade");
                                 if (pick < 0)
                                     DialogScript::Command(dialog, IDCANCEL);
                                 else
                                 {
                                     DialogScript::SelectItem(dialog, IDC_MIGRATE_FOLDERS, pick);
                                     DialogScript::Command(dialog, IDOK);
                                 }
                             }});
        DialogScript script(steps);
        RunMigrationWizard();
        run.steps = script.Done();
        EXPECT_FALSE(script.Stalled());
        return run;
    }

    std::string m_ownIni;
};

TEST_F(MigrationRun, TheNewestFolderIsPreselectedAndTheProgramsFolderIsNeverOffered)
{
    struct Case
    {
        int newerDay, olderDay;
        const char* newest;
    } cases[] = {
        // The newest sorts first in the list, then last.
        {20, 10, kNewer},
        {10, 20, kOlder},
    };
    bool first = true;
    for (const Case& c : cases)
    {
        SetWritten(std::string(kNewer) + "NORVZL.INI", c.newerDay);
        SetWritten(std::string(kOlder) + "NORVZL.INI", c.olderDay);
        SetWritten(std::string(kTwoNames) + "DERIDOD.INI", 1);
        SetWritten(std::string(kTwoNames) + "NORVAT.INI", 2);
        const WizardRun run = runWizard(true, -1, first ? L"migration" : nullptr);
        first = false;
        EXPECT_EQ(2u, run.steps);
        EXPECT_EQ(LoadProgramString(IDS_MIGRATE_WELCOME), run.welcome);
        EXPECT_EQ(c.newest, run.preselected);
        // Sorted; the folder of two names twice; not the program's folder,
        // nothing through the link loop, nothing too deep for a path.
        EXPECT_EQ((std::vector<std::string>{kNewer, kOlder, kTwoNames, kTwoNames}), run.folders);
    }
    // Cancel in the second dialog copies nothing.
    EXPECT_EQ(m_ownIni, FileText(GetIniPath()));
    EXPECT_FALSE(Exists(ProgramFile("MASTER.INS")));
    EXPECT_FALSE(Exists(ProgramFile("NORVZL.001")));
}

TEST_F(MigrationRun, CancelInTheFirstDialogSearchesAndCopiesNothing)
{
    const WizardRun run = runWizard(false, -1);
    EXPECT_EQ(1u, run.steps);
    EXPECT_EQ(m_ownIni, FileText(GetIniPath()));
    EXPECT_FALSE(Exists(ProgramFile("MASTER.INS")));
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(MigrationRun, OkCopiesTheChosenFolderWithBackupsAndMovesEverySetting)
{
    // VLWSEQ.INI beside the program already has a backup numbered 001.
    std::ofstream(ProgramFile("VLWSEQ.INI"), std::ios::binary) << "[Options]\nMine=1\n";
    std::ofstream(ProgramFile("VLWSEQ.001"), std::ios::binary) << "an earlier backup\n";
    const std::string ownSeq = FileText(ProgramFile("VLWSEQ.INI"));
    SetWritten(std::string(kNewer) + "NORVZL.INI", 10);
    SetWritten(std::string(kOlder) + "NORVZL.INI", 20);

    // kOlder sorts second.
    const WizardRun run = runWizard(true, 1);
    EXPECT_EQ(2u, run.steps);

    // The program's INI file: backed up, replaced by the old one with this
    // program's audio driver kept.
    EXPECT_EQ(m_ownIni, FileText(ProgramFile("NORVZL.001")));
    char driver[MAX_PATH] = "";
    GetIniString(nullptr, "AudExtDLL", "", driver, sizeof driver);
    EXPECT_STREQ("D:\\VLWAUDMM.DLL", driver);
    EXPECT_EQ("seeded", [] {
        char text[32] = "";
        GetIniString("Old Only", "Marker", "", text, sizeof text);
        return std::string(text);
    }());
    // The other files copied; the existing one backed up under the next
    // free number; a file the old folder lacks is skipped.
    for (const char* name : {"MASTER.INS", "VLWSEQ.INI", "INSTRMAP.INI", "AUD.INI", "AUDMM.INI"})
        EXPECT_EQ(FileText(std::string(kOlder) + name), FileText(ProgramFile(name))) << name;
    EXPECT_EQ(ownSeq, FileText(ProgramFile("VLWSEQ.002")));
    EXPECT_EQ("an earlier backup\n", FileText(ProgramFile("VLWSEQ.001")));
    EXPECT_FALSE(Exists(ProgramFile("S8.INI")));
    // Where the old audio data stays.
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_NE(std::string::npos, s_boxes[0].text.find("C:\\Old\\Norvanta4\\Audio")) << s_boxes[0].text;
    EXPECT_EQ(LoadProgramString(IDS_MIGRATE_WIZARD_CAPTION), s_boxes[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), s_boxes[0].type & MB_ICONMASK);

    // Every setting of the table, section by section, read back through the
    // registry and gone from the INI file; the seeded file gives key i of
    // the table the number 1000 + i, or the text "text i" (migration-run.sh).
    for (int i = 0; i < MovedSettingCount(); ++i)
    {
        const MovedSetting& s = MovedSettingAt(i);
        const std::string path = kProduct + (std::string(s.section) == "Deridod" ? "" : "\\" + std::string(s.section));
        char left[64] = "";
        ::GetPrivateProfileStringA(s.section, s.key, "<gone>", left, sizeof left, GetIniPath());
        if (std::string(s.section) == "Staff View" && std::string(s.key) == "Trim")
        {
            // Seeded empty: it stays and is not moved.
            EXPECT_STREQ("", left);
            EXPECT_EQ(0xDEADBEEFu, DwordValue(HKEY_CURRENT_USER, path, s.key));
            continue;
        }
        EXPECT_STREQ("<gone>", left) << s.section << "/" << s.key;
        if (s.text)
            EXPECT_EQ("text " + std::to_string(i), StringValue(HKEY_CURRENT_USER, path, s.key))
                << s.section << "/" << s.key;
        else
            EXPECT_EQ(1000u + i, DwordValue(HKEY_CURRENT_USER, path, s.key)) << s.section << "/" << s.key;
    }
    // The two sections deleted whole.
    for (const char* section : {"Window Placements", "Track View"})
    {
        char keys[256] = "";
        EXPECT_EQ(0u, ::GetPrivateProfileSectionA(section, keys, sizeof keys, GetIniPath())) << section;
    }
}

TEST_F(MigrationRun, TheEngineStartMarksTheMigrationDoneWhateverTheUserChose)
{
    struct Case
    {
        bool search;
        size_t steps;
    } cases[] = {{false, 1}, {true, 2}};
    for (const Case& c : cases)
    {
        SetDwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences", 0);
        WizardRun run;
        {
            std::vector<DialogScript::Step> steps = {
                {kMigrateCaption, [&](HWND dialog) { DialogScript::Command(dialog, c.search ? IDOK : IDCANCEL); }},
                {kUpgradeCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }},
            };
            DialogScript script(steps);
            // The engine itself is not opened: only the steps before it.
            static const EngineEntry kRefusing = {[](const char*, int) { return SeqOpenAlreadyOpen; }, [] {}};
            SetEngineEntry(&kRefusing);
            OpenEngine();
            SetEngineEntry(nullptr);
            run.steps = script.Done();
        }
        EXPECT_EQ(c.steps, run.steps);
        EXPECT_EQ(1u, DwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences"));
        EXPECT_EQ(m_ownIni, FileText(GetIniPath()));
    }
}

} // namespace
