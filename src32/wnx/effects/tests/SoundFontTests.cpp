// SoundFont banks over the manager library's stand-in (sfman-standin\SFMAN32.DLL
// below the test program, which logs each call into a file of the test's
// own): the device chosen by its port's name, the library refused or
// absent, a song's banks found through the search list, the file beside
// the song as bank 1, the message of each error code of a bank load, the
// device's own banks restored when it closes, and the dialog.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/effects/soundfont/SoundFontIds.h"
#include "src32/wnx/effects/soundfont/SoundFontSupport.h"
#include "src32/wnx/effects/soundfont/SoundFontsDialog.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "tests/support/files/RemoveTestFolder.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const char* const kStandInVariables[] = {"VLW_SFMAN_DEVICES", "VLW_SFMAN_VERSION", "VLW_SFMAN_PRELOAD",
                                         "VLW_SFMAN_LOG", "VLW_SFMAN_FAIL_11"};

class SoundFontFixture : public ShellSandbox
{
protected:
    void SetUp() override
    {
        // The multimedia library finds the port driver through the real
        // HKEY_CURRENT_USER: it loads its drivers before the sandbox
        // remaps the key.
        ::midiOutGetNumDevs();
        ShellSandbox::SetUp();
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        // Two output ports of the port driver; the SoundFont device's name
        // is the second's.
        CTheOutPorts::RemoveAllMidiOutPorts();
        ASSERT_TRUE(CTheOutPorts::AddMidiOutPort("VLW Capture 1"));
        ASSERT_TRUE(CTheOutPorts::AddMidiOutPort("VLW Capture Synth"));
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        m_folder = std::string(temp) + "soundfont-" + name + "-" + std::to_string(::GetCurrentProcessId());
        RemoveTestFolder(m_folder);
        ASSERT_TRUE(::CreateDirectoryA(m_folder.c_str(), nullptr));
        for (const char* variable : kStandInVariables)
            ::SetEnvironmentVariableA(variable, nullptr);
        m_log = File("sfman.log");
        ::SetEnvironmentVariableA("VLW_SFMAN_LOG", m_log.c_str());
        UseSoundFontManagerLibrary((ProgramFolder() + "sfman-standin\\SFMAN32.DLL").c_str());
        m_previousSong = CurrentSeq;
        m_song = CSeq::Create();
        ASSERT_NE(m_song, nullptr);
        CurrentSeq = m_song;
    }
    void TearDown() override
    {
        TermSoundFontSupport();
        UseSoundFontManagerLibrary(nullptr);
        SetSoundFontFileChooser(nullptr);
        CurrentSeq = m_previousSong;
        if (m_song)
            CSeq::Destroy(m_song);
        for (const char* variable : kStandInVariables)
            ::SetEnvironmentVariableA(variable, nullptr);
        SeqClose();
        EXPECT_TRUE(RemoveTestFolder(m_folder));
        ShellSandbox::TearDown();
    }

    std::string File(const std::string& name) const { return m_folder + "\\" + name; }
    // A bank file (the stand-in reads no contents).
    std::string MakeFile(const std::string& name) const
    {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << "RIFF";
        return path;
    }
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The position of the first log line from start that is line; -1 none.
    int Find(const std::string& line, int start = 0) const
    {
        const std::vector<std::string> lines = Log();
        for (int i = start; i < static_cast<int>(lines.size()); ++i)
            if (lines[i] == line)
                return i;
        return -1;
    }
    static std::string LoadLine(int bank, size_t size, const std::string& path)
    {
        return "11 dev=0 bank=" + std::to_string(bank) + " zero=0 size=" + std::to_string(size) + " path=" + path;
    }
    static CInstrument* SoundFontInstrument()
    {
        CInstrument* instrument = nullptr;
        return SeqGetTheInstruments()->Find("SoundFont Device", &instrument) ? instrument : nullptr;
    }
    static CNameList* BankList(int bank)
    {
        CNameList* list = nullptr;
        const CInstrument* instrument = SoundFontInstrument();
        return instrument && instrument->GetPatchNameDict()->Lookup(CInstrument::PatchKey(bank), &list) ? list
                                                                                                        : nullptr;
    }
    std::string BankFile(int bank) const
    {
        const char* file = nullptr;
        return m_song->GetSoundFontFileName(bank, &file) && file ? file : "";
    }

    std::string m_folder, m_log;
    CSeq* m_song = nullptr;
    CSeq* m_previousSong = nullptr;
};

class SoundFontDevice : public SoundFontFixture
{
};

TEST_F(SoundFontDevice, TheFirstPortWhoseNameMatchesADeviceIgnoringCaseIsOpened)
{
    struct Case
    {
        const char* devices;
        int port;   // -1: support stays off
        int device; // the device opened
    } cases[] = {
        {"VLW Capture Synth", 1, 0},
        {"vlw CAPTURE synth", 1, 0},
        // The ports' order decides, not the devices'.
        {"Other Synth|VLW Capture Synth|VLW Capture 1", 0, 2},
        {"Other Synth", -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.devices);
        ::DeleteFileA(m_log.c_str());
        ::SetEnvironmentVariableA("VLW_SFMAN_DEVICES", c.devices);
        EXPECT_EQ(c.port >= 0 ? 1 : 0, InitSoundFontSupport());
        EXPECT_EQ(c.port >= 0 ? 1 : 0, IsSoundFontSupportOn());
        EXPECT_EQ(c.port, GetSoundFontPort());
        if (c.port >= 0)
            EXPECT_GE(Find("4 dev=" + std::to_string(c.device)), 0);
        else
            EXPECT_EQ(-1, Find("4 dev=0"));
        EXPECT_EQ(1, TermSoundFontSupport()) << "the library was loaded";
        EXPECT_EQ(c.port >= 0, Find("5 dev=" + std::to_string(c.device)) >= 0) << "closed at the end";
        EXPECT_EQ(nullptr, SoundFontInstrument());
    }
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(SoundFontDevice, TheEmulationModeSettingIsHandedToTheDevice)
{
    CRegKey("SoundFonts", CRegKey::Write, CRegKey::User).SetDword("SFSynthEmu", 3);
    ASSERT_EQ(1, InitSoundFontSupport());
    EXPECT_GE(Find("10 dev=0 mode=3"), 0);
}

class SoundFontLibrary : public SoundFontFixture
{
};

// Without a usable library the feature is off; only an older library says
// so, with its message.
TEST_F(SoundFontLibrary, WithoutAUsableLibraryTheFeatureIsOff)
{
    struct Case
    {
        const char* name;
        bool present;
        const char* version;
        bool message;
    } cases[] = {
        {"absent", false, nullptr, false},
        {"older table only", true, "0x10000", true},
        {"unknown table", true, "0x20000", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_boxes.clear();
        if (!c.present)
            UseSoundFontManagerLibrary(File("SFMAN32.DLL").c_str());
        ::SetEnvironmentVariableA("VLW_SFMAN_VERSION", c.version);
        EXPECT_EQ(0, InitSoundFontSupport());
        EXPECT_EQ(0, IsSoundFontSupportOn());
        EXPECT_EQ(-1, GetSoundFontPort());
        EXPECT_EQ(c.message, Shown(IDS_SOUNDFONT_NEWER_LIBRARY));
        EXPECT_EQ(c.message ? 1u : 0u, s_boxes.size());
        // Nothing is done, and the library is not kept.
        m_song->SetSoundFontFileName(1, MakeFile("Piano.SF2").c_str());
        EXPECT_EQ(0, LoadSongSoundFonts(File("Song.wrk").c_str(), m_song));
        EXPECT_EQ(0, LoadSoundFontBank(File("Piano.SF2").c_str(), 1));
        EXPECT_EQ(nullptr, SoundFontInstrument());
        EXPECT_EQ(0, TermSoundFontSupport());
        EXPECT_EQ(-1, Find(LoadLine(1, File("Piano.SF2").size() + 1, File("Piano.SF2"))));
        UseSoundFontManagerLibrary((ProgramFolder() + "sfman-standin\\SFMAN32.DLL").c_str());
    }
    EXPECT_EQ("For SoundFonts support, you need a newer version of SFMAN32.DLL", Text(IDS_SOUNDFONT_NEWER_LIBRARY));
}

class SongBanks : public SoundFontFixture
{
};

// Bank 3 names a file that moved into a folder of "SearchFolders": the
// song names the file found, which is loaded; bank 4's file is nowhere and
// stays named but unloaded. The instrument shows bank 3's names.
TEST_F(SongBanks, ASongsBanksAreFoundThroughTheSearchList)
{
    ASSERT_TRUE(::CreateDirectoryA(File("fonts").c_str(), nullptr));
    const std::string strings = MakeFile("fonts\\Strings.SF2");
    CRegKey("SoundFonts", CRegKey::Write, CRegKey::User)
        .SetString("SearchFolders", (File("empty") + ";" + File("fonts")).c_str());
    m_song->SetSoundFontFileName(3, "C:\\moved away\\Strings.SF2");
    m_song->SetSoundFontFileName(4, "C:\\moved away\\Missing.SF2");
    ASSERT_EQ(1, InitSoundFontSupport());

    EXPECT_EQ(1, LoadSongSoundFonts(File("Song.wrk").c_str(), m_song));
    EXPECT_EQ(strings, BankFile(3));
    EXPECT_GE(Find(LoadLine(3, strings.size() + 1, strings)), 0);
    EXPECT_EQ("C:\\moved away\\Missing.SF2", BankFile(4));
    for (const std::string& line : Log())
        EXPECT_EQ(std::string::npos, line.find("bank=4 zero")) << line;
    EXPECT_TRUE(s_boxes.empty());

    CInstrument* instrument = SoundFontInstrument();
    ASSERT_NE(instrument, nullptr);
    EXPECT_TRUE(instrument->GetIsDynamic());
    EXPECT_EQ(CInstrument::BankSelCtrl0, instrument->GetBankSelectMethod());
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ(instrument, CTheInstrMap::Get(GetSoundFontPort(), channel)) << channel;
    CNameList* list = BankList(3);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ("SF: Strings [3]", list->GetTitle());
    EXPECT_TRUE(list->GetIsDynamic());
    EXPECT_STREQ("Strings 0", list->Get(0));
    EXPECT_STREQ("Strings 7", list->Get(7));
    EXPECT_FALSE(list->IsNameDefined(8));
    EXPECT_EQ(nullptr, BankList(4));
}

TEST_F(SongBanks, TheSearchListIsTheSongsFolderTheProgramsFolderAndTheSetting)
{
    CRegKey("SoundFonts", CRegKey::Write, CRegKey::User).SetString("SearchFolders", "D:\\A;E:\\B\\");
    EXPECT_EQ("C:\\Songs\\;" + ProgramFolder() + ";D:\\A;E:\\B\\;", SoundFontSearchList("C:\\Songs\\Tune.wrk"));
    std::string found;
    const std::string beside = MakeFile("Beside.SF2");
    EXPECT_EQ(1, FindSoundFontFile("C:\\elsewhere\\Beside.SF2", (";;" + m_folder + ";").c_str(), &found));
    EXPECT_EQ(beside, found);
    EXPECT_EQ(0, FindSoundFontFile("C:\\elsewhere\\Nowhere.SF2", (m_folder + ";").c_str(), &found));
}

// A song that names no bank, beside a file of its name with ".SF2": that
// file becomes bank 1, and the dialog's list shows it there.
TEST_F(SongBanks, TheFileBesideASongThatNamesNoBankBecomesBank1)
{
    const std::string beside = MakeFile("Tune.SF2");
    ASSERT_EQ(1, InitSoundFontSupport());
    EXPECT_EQ(1, LoadSongSoundFonts(File("Tune.wrk").c_str(), m_song));
    EXPECT_EQ(beside, BankFile(1));
    EXPECT_GE(Find(LoadLine(1, beside.size() + 1, beside)), 0);
    ASSERT_NE(BankList(1), nullptr);
    EXPECT_STREQ("SF: Tune [1]", BankList(1)->GetTitle());
    EXPECT_EQ(beside, SoundFontBankText(1));
    EXPECT_EQ("General MIDI", SoundFontBankText(0));
    EXPECT_EQ("<blank>", SoundFontBankText(2));

    // A song without such a file, or without a name, gets none.
    CSeq* other = CSeq::Create();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(0, LoadSongSoundFonts(File("Other.wrk").c_str(), other));
    EXPECT_EQ(0, LoadSongSoundFonts("", other));
    EXPECT_EQ(0, other->GetSoundFontFileName(1, nullptr));
    CSeq::Destroy(other);
    EXPECT_EQ(nullptr, BankList(1)) << "the previous song's bank is unloaded";
}

// After the ports changed the device is looked for again: its port is now
// the first, and the song's bank is loaded into it again.
TEST_F(SongBanks, ChangedPortsFindTheDeviceAgainAndReloadTheSongsBanks)
{
    const std::string piano = MakeFile("Piano.SF2");
    m_song->SetSoundFontFileName(2, piano.c_str());
    ASSERT_EQ(1, InitSoundFontSupport());
    ASSERT_EQ(1, LoadSongSoundFonts(File("Song.wrk").c_str(), m_song));
    ASSERT_EQ(1, GetSoundFontPort());

    CTheOutPorts::RemoveAllMidiOutPorts();
    ASSERT_TRUE(CTheOutPorts::AddMidiOutPort("VLW Capture Synth"));
    ::DeleteFileA(m_log.c_str());
    ReloadSoundFonts(m_song);
    EXPECT_EQ(1, IsSoundFontSupportOn());
    EXPECT_EQ(0, GetSoundFontPort());
    const int closed = Find("5 dev=0");
    EXPECT_GE(closed, 0);
    EXPECT_GT(Find("4 dev=0"), closed);
    EXPECT_GT(Find(LoadLine(2, piano.size() + 1, piano)), closed);
    ASSERT_NE(SoundFontInstrument(), nullptr);
    EXPECT_EQ(SoundFontInstrument(), CTheInstrMap::Get(0, 9));
    ASSERT_NE(BankList(2), nullptr);
    EXPECT_STREQ("Piano 1", BankList(2)->Get(1));
}

// Locations edits "SearchFolders" in a prompt; the song counts as changed.
TEST_F(SongBanks, LocationsEditsTheSearchFoldersSetting)
{
    CRegKey("SoundFonts", CRegKey::Write, CRegKey::User).SetString("SearchFolders", "C:\\Old");
    const unsigned long changes = ChangeCounter;
    std::string shown;
    DialogScript script({{"SoundFont Locations", [&](HWND dialog) {
                              shown = DialogScript::WindowText(::GetDlgItem(dialog, IdPromptField));
                              ::SetDlgItemTextA(dialog, IdPromptField, "C:\\Fonts;D:\\More Fonts");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EditSoundFontLocations();
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ("C:\\Old", shown);
    char folders[64] = "";
    CRegKey("SoundFonts", CRegKey::Read, CRegKey::User).GetString("SearchFolders", "", folders, sizeof folders);
    EXPECT_STREQ("C:\\Fonts;D:\\More Fonts", folders);
    EXPECT_EQ(changes + 1, ChangeCounter);
}

class SoundFontErrors : public SoundFontFixture
{
};

TEST_F(SoundFontErrors, EachErrorCodeOfABankLoadShowsItsMessage)
{
    struct Case
    {
        long code;
        unsigned int message;
        const char* text;
    } cases[] = {
        {106, IDS_SOUNDFONT_INVALID_BANK, "Invalid bank number."},
        {107, IDS_SOUNDFONT_INVALID_PATH, "Invalid pathname."},
        {113, IDS_SOUNDFONT_INVALID_DEVICE, "Invalid device."},
        {202, IDS_SOUNDFONT_DEVICE_BUSY, "The SoundFont device is in use by another application."},
        {203, IDS_SOUNDFONT_NO_MEMORY, "Not enough memory."},
        {204, IDS_SOUNDFONT_NO_SYSTEM_MEMORY, "Not enough system memory."},
        {205, IDS_SOUNDFONT_NO_SOUNDFONT_MEMORY, "Not enough SoundFont memory to load the SoundFonts."},
        {1, IDS_SOUNDFONT_UNDEFINED_ERROR, "Undefined SoundFont error."},
        {999, IDS_SOUNDFONT_UNDEFINED_ERROR, "Undefined SoundFont error."},
    };
    const std::string file = MakeFile("Bank.SF2");
    ASSERT_EQ(1, InitSoundFontSupport());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        s_boxes.clear();
        EXPECT_EQ(c.message, SoundFontErrorMessage(c.code));
        EXPECT_EQ(c.text, Text(c.message));
        ::SetEnvironmentVariableA("VLW_SFMAN_FAIL_11", std::to_string(c.code).c_str());
        EXPECT_EQ(0, LoadSoundFontBank(file.c_str(), 2));
        ASSERT_EQ(1u, s_boxes.size());
        EXPECT_EQ(c.text, s_boxes[0].text);
    }
    // A file the manager cannot find is its own "invalid pathname".
    ::SetEnvironmentVariableA("VLW_SFMAN_FAIL_11", nullptr);
    s_boxes.clear();
    EXPECT_EQ(0, LoadSoundFontBank(File("Gone.SF2").c_str(), 2));
    EXPECT_TRUE(Shown(IDS_SOUNDFONT_INVALID_PATH));
    // The song keeps naming a bank whose file failed to load.
    m_song->SetSoundFontFileName(2, file.c_str());
    ::SetEnvironmentVariableA("VLW_SFMAN_FAIL_11", "205");
    EXPECT_EQ(1, LoadSongSoundFonts(File("Song.wrk").c_str(), m_song));
    EXPECT_EQ(file, BankFile(2));
}

class DeviceBanks : public SoundFontFixture
{
};

// Banks another program had loaded before the device was opened make way
// for the song's and are loaded again, each from its file, when the device
// closes.
TEST_F(DeviceBanks, BanksLoadedBeforeAreRestoredAtClose)
{
    const std::string other = MakeFile("Other.SF2");
    const std::string drums = MakeFile("Drums.SF2");
    const std::string mine = MakeFile("Mine.SF2");
    ::SetEnvironmentVariableA("VLW_SFMAN_PRELOAD", ("2=" + other + "|9=" + drums).c_str());
    ASSERT_EQ(1, InitSoundFontSupport());
    EXPECT_GE(Find("13 dev=0 bank=2 size=260"), 0);
    EXPECT_GE(Find("13 dev=0 bank=9 size=260"), 0);

    m_song->SetSoundFontFileName(2, mine.c_str());
    EXPECT_EQ(1, LoadSongSoundFonts(File("Song.wrk").c_str(), m_song));
    const int unloaded = Find("14 dev=0 bank=9");
    EXPECT_GE(unloaded, 0);
    EXPECT_GT(Find(LoadLine(2, mine.size() + 1, mine)), unloaded);
    ASSERT_NE(SoundFontInstrument(), nullptr);

    EXPECT_EQ(1, TermSoundFontSupport());
    const int close = Find("5 dev=0");
    ASSERT_GE(close, 0);
    const int restoredOther = Find(LoadLine(2, 260, other));
    const int restoredDrums = Find(LoadLine(9, 260, drums));
    const int songUnloaded = Find("14 dev=0 bank=2", unloaded + 1);
    EXPECT_GT(songUnloaded, unloaded);
    EXPECT_GT(restoredOther, songUnloaded);
    EXPECT_GT(restoredDrums, songUnloaded);
    EXPECT_LT(restoredOther, close);
    EXPECT_LT(restoredDrums, close);
    EXPECT_EQ(nullptr, SoundFontInstrument());
}

// A bank whose path fills the manager's whole buffer comes back without a
// terminator: what is remembered stops at the buffer's end, and the bank is
// loaded again from those 259 characters when the device closes.
TEST_F(DeviceBanks, APathThatFillsTheManagersBufferIsReadNoFurther)
{
    const std::string longPath = "C:\\" + std::string(300, 'x') + ".SF2";
    ::SetEnvironmentVariableA("VLW_SFMAN_PRELOAD", ("4=" + longPath).c_str());
    ASSERT_EQ(1, InitSoundFontSupport());
    EXPECT_EQ(1, TermSoundFontSupport());
    EXPECT_GE(Find(LoadLine(4, 260, longPath.substr(0, 259))), 0);
}

class SoundFontsDialogTest : public SoundFontFixture
{
};

std::string g_chosenFile;
int ChooseTestFile(HWND, const char*, char* path, int size)
{
    lstrcpynA(path, g_chosenFile.c_str(), size);
    return 1;
}

// Bank 0 can be neither attached nor detached; Attach on bank 4 loads the
// chosen file, Detach on bank 5 removes its names; each change counts. The
// list's picture is saved as "soundfont-banks".
TEST_F(SoundFontsDialogTest, AttachAndDetachChangeTheSongAndTheInstrument)
{
    const std::string five = MakeFile("Five.SF2");
    g_chosenFile = MakeFile("Four.SF2");
    SetSoundFontFileChooser(ChooseTestFile);
    m_song->SetSoundFontFileName(5, five.c_str());
    ASSERT_EQ(1, InitSoundFontSupport());
    ASSERT_EQ(1, LoadSongSoundFonts(File("Song.wrk").c_str(), m_song));
    ASSERT_NE(BankList(5), nullptr);
    const unsigned long changes = ChangeCounter;

    bool bank0Enabled = true, bank5Enabled = false;
    int selectedAtStart = -1;
    DialogScript script({{"SoundFont Banks", [&](HWND dialog) {
                              selectedAtStart = static_cast<int>(
                                  ::SendDlgItemMessageA(dialog, IDC_SOUNDFONTS_LIST, LB_GETCURSEL, 0, 0));
                              DialogScript::SelectItem(dialog, IDC_SOUNDFONTS_LIST, 0);
                          }},
                         {"SoundFont Banks", [&](HWND dialog) {
                              bank0Enabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_SOUNDFONTS_ATTACH)) ||
                                             ::IsWindowEnabled(::GetDlgItem(dialog, IDC_SOUNDFONTS_DETACH));
                              DialogScript::SelectItem(dialog, IDC_SOUNDFONTS_LIST, 4);
                              DialogScript::Command(dialog, IDC_SOUNDFONTS_ATTACH);
                          }},
                         {"SoundFont Banks", [&](HWND dialog) {
                              DialogScript::SelectItem(dialog, IDC_SOUNDFONTS_LIST, 5);
                              bank5Enabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_SOUNDFONTS_DETACH));
                              DialogScript::Command(dialog, IDC_SOUNDFONTS_DETACH);
                          }},
                         {"SoundFont Banks", [](HWND dialog) {
                              ::UpdateWindow(dialog);
                              vlwtest::SaveWindowShot(dialog, L"soundfont-banks");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    DoSoundFontsDialog();
    EXPECT_EQ(4u, script.Done());
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(1, selectedAtStart);
    EXPECT_FALSE(bank0Enabled);
    EXPECT_TRUE(bank5Enabled);

    EXPECT_EQ(g_chosenFile, BankFile(4));
    ASSERT_NE(BankList(4), nullptr);
    EXPECT_STREQ("SF: Four [4]", BankList(4)->GetTitle());
    EXPECT_EQ(0, m_song->GetSoundFontFileName(5, nullptr));
    EXPECT_EQ(nullptr, BankList(5));
    EXPECT_GE(Find("14 dev=0 bank=5"), 0);
    EXPECT_EQ(changes + 2, ChangeCounter);
    EXPECT_TRUE(s_boxes.empty());
}

// Without the manager the command is grey and the dialog does not open.
TEST_F(SoundFontsDialogTest, WithoutTheManagerTheCommandDoesNothing)
{
    UseSoundFontManagerLibrary(File("SFMAN32.DLL").c_str());
    ASSERT_EQ(0, InitSoundFontSupport());
    EXPECT_EQ(0, SoundFontsCommandEnabled(122));
    bool opened = false;
    DialogScript script({{"SoundFont Banks", [&](HWND dialog) {
                              opened = true;
                              DialogScript::Command(dialog, IDOK);
                          }}});
    DoSoundFontsDialog();
    EXPECT_FALSE(opened);
}

} // namespace
