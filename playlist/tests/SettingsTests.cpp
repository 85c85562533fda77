// Settings, the engine binding's checks and the program's mended limits.
#include "playlist/tests/SrkSandbox.h"

#include <commctrl.h>

#include "playlist/app/dialogs/Dialogs.h"
#include "playlist/app/dialogs/FileDialogs.h"
#include "playlist/app/dialogs/FileInfoWindow.h"
#include "playlist/app/engine/EngineBinding.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/program/SrkRegKey.h"
#include "playlist/app/settings/SrkSettings.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/song/SeqBagSet.h"

using Settings = SrkSandbox;

TEST_F(Settings, CheckedOptionsAreStoredAsTheMenuCheckBitAndReadBackAsChecked)
{
    HMENU menu = ::LoadMenuA(g_srk.instance, "SRKMENU");
    ASSERT_NE(nullptr, menu);
    ::CheckMenuItem(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND | MF_CHECKED);
    ::CheckMenuItem(menu, IDM_LOOP_AT_END, MF_BYCOMMAND | MF_CHECKED);
    ::CheckMenuItem(menu, IDM_TIME_HMSF, MF_BYCOMMAND | MF_UNCHECKED);
    // The options are taken from the check marks of the menu passed in, so the marks must be set
    // before this call.
    WriteOptions(menu);
    ::DestroyMenu(menu);
    // MF_CHECKED is 8, and that bit is stored rather than 1. The default of 5 matches neither
    // state, so a value that was never written would show.
    EXPECT_EQ(8u, ReadOption("AlwaysOnTop", 5));
    EXPECT_EQ(8u, ReadOption("PlayLoop", 5));
    EXPECT_EQ(0u, ReadOption("ShowFullPath", 5));
    EXPECT_EQ(0u, ReadOption("HmsfNorvDisplay", 5));
}

TEST_F(Settings, EveryValueHasItsDefaultWhenTheKeyIsMissing)
{
    const SrkPlacement w = ReadWindowPlacement();
    EXPECT_EQ(0, w.x);
    EXPECT_EQ(0, w.y);
    EXPECT_EQ(254, w.cx);
    EXPECT_EQ(480, w.cy);
    const SrkPlacement f = ReadFileInfoPlacement();
    EXPECT_EQ(256, f.x);
    EXPECT_EQ(520, f.cx);
    for (const SrkOption& option : kSrkOptions)
        EXPECT_EQ(option.defaultValue, ReadOption(option.name, option.defaultValue));
    // Pins one entry of the table by its index: the fifth option is on by default, and reordering
    // kSrkOptions breaks this check.
    EXPECT_EQ(1u, kSrkOptions[4].defaultValue);
    const SrkSearchOptions s = ReadSearchOptions();
    EXPECT_FALSE(s.includePath || s.caseSensitive || s.backwards);
}

TEST_F(Settings, SearchOptionsAndPlacementsRoundTrip)
{
    // Neighbouring fields differ, so two values swapped between writing and reading would be
    // noticed.
    WriteSearchOptions({true, false, true});
    const SrkSearchOptions s = ReadSearchOptions();
    EXPECT_TRUE(s.includePath);
    EXPECT_FALSE(s.caseSensitive);
    EXPECT_TRUE(s.backwards);
    CRegKey key("Search", CRegKeyBase::OpenExisting);
    EXPECT_EQ(1u, key.GetDword("IncludePath", 7));
    // A RECT holds edges while the placement holds a size: 310 - 10 gives a width of 300, and 520
    // - 20 a height of 500.
    const RECT r = {10, 20, 310, 520};
    WritePlacement("FileInfo", r);
    const SrkPlacement f = ReadFileInfoPlacement();
    EXPECT_EQ(10, f.x);
    EXPECT_EQ(20, f.y);
    EXPECT_EQ(300, f.cx);
    EXPECT_EQ(500, f.cy);
}

TEST_F(Settings, TheAcmVersionMustBeAbove0x0200FFFF)
{
    // The whole 32-bit value is compared. 0x0200FFFF is the last one refused and 0x02010000, the
    // very next number, the first one accepted.
    EXPECT_FALSE(IsAcmVersionUsable(0x0200FFFF));
    EXPECT_TRUE(IsAcmVersionUsable(0x02010000));
    EXPECT_FALSE(IsAcmVersionUsable(0x01000000));
}

TEST_F(Settings, TheAudioDriverIsNamedByDeridodIniOrIsVlwaudmmBesideTheProgram)
{
    char path[MAX_PATH];
    GetAudioDriverPath(g_srk.instance, path, sizeof path);
    // No ini file is written here, so the expected path is the fallback, built from the folder of
    // the running executable.
    char folder[MAX_PATH];
    ::GetModuleFileNameA(nullptr, folder, sizeof folder);
    *strrchr(folder, '\\') = 0;
    EXPECT_EQ(std::string(folder) + "\\VLWAUDMM.DLL", path);
}

TEST_F(Settings, MovingSelectedOutputsToTheTopKeepsTheirOrder)
{
    HWND host = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // LB_SETSEL works only on a multiple-selection list box, hence LBS_EXTENDEDSEL. The list is a
    // child of the host and is destroyed with it.
    HWND list = ::CreateWindowA("LISTBOX", "", WS_CHILD | LBS_EXTENDEDSEL | LBS_HASSTRINGS, 0, 0, 100, 100, host,
                                nullptr, nullptr, nullptr);
    for (const char* name : {"one", "two", "three", "four", "five"})
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    ::SendMessageA(list, LB_SETSEL, TRUE, 2);
    ::SendMessageA(list, LB_SETSEL, TRUE, 4);
    MoveSelectedToTop(list);
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i)
    {
        char text[32];
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    // Indexes 2 and 4, "three" and "five", move to 0 and 1 in their old order, and the other three
    // keep theirs below.
    EXPECT_EQ((std::vector<std::string>{"three", "five", "one", "two", "four"}), lines);
    // The selection must travel with the moved lines, so 0 and 1 are selected now and 2 is not.
    EXPECT_GT(::SendMessageA(list, LB_GETSEL, 0, 0), 0);
    EXPECT_GT(::SendMessageA(list, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(0, ::SendMessageA(list, LB_GETSEL, 2, 0));
    ::DestroyWindow(host);
}

TEST_F(Settings, SetDelayReadsNegativesAndLettersAsAutoAdvance)
{
    // 0 stands for auto advance, so a text that gives no usable number falls back to it instead of
    // failing.
    EXPECT_EQ(0, DelayFromText("-4"));
    EXPECT_EQ(0, DelayFromText("abc"));
    EXPECT_EQ(0, DelayFromText(""));
    EXPECT_EQ(12, DelayFromText("12"));
}

using Mends = SrkSandbox;

TEST_F(Mends, MsgLineCutsATextOverTheStatusBarsLength)
{
    HWND host = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    // MsgLine writes to the status bar held in g_srk, so the test lends it a bar of its own.
    g_srk.statusBar = ::CreateWindowA(STATUSCLASSNAMEA, "", WS_CHILD, 0, 0, 0, 0, host, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, g_srk.statusBar);
    const std::string longText(300, 'q');
    MsgLine("%s", longText.c_str());
    char shown[512] = "";
    // The simple pane's text: some status bars hand it out as part 255,
    // others, in simple mode, as part 0.
    ::SendMessageA(g_srk.statusBar, SB_GETTEXTA, 255, reinterpret_cast<LPARAM>(shown));
    if (!shown[0])
        ::SendMessageA(g_srk.statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(shown));
    EXPECT_TRUE(::SendMessageA(g_srk.statusBar, SB_ISSIMPLE, 0, 0));
    // Of the 300 characters 255 are shown; the rest is cut off.
    EXPECT_EQ(std::string(255, 'q'), shown);
    // Cleared before the host takes the bar down with it, so that the global does not keep a dead
    // window handle.
    g_srk.statusBar = nullptr;
    ::DestroyWindow(host);
}

TEST_F(Mends, TheAddDialogsSelectionSkipsAPathOver260Characters)
{
    MakeListPlaylist();
    SetLines({});
    const std::string folder = Folder();
    // The multiple-selection form of the file dialog: the folder, then each name, all ended by a
    // null, with one more null closing the list.
    std::string selection = folder;
    selection.push_back('\0');
    selection += "a.wav";
    selection.push_back('\0');
    // 270 + 4 = 274 characters, too long even before the folder is joined to it. The name after it
    // must still be added, which gives a count of 2.
    selection += std::string(270, 'n') + ".wav";
    selection.push_back('\0');
    selection += "b.mid";
    selection.push_back('\0');
    selection.push_back('\0');
    EXPECT_EQ(2, AddSelectedFiles(selection.data(), folder.c_str()));
    EXPECT_EQ((std::vector<std::string>{folder + "\\a.wav", folder + "\\b.mid", "----- End -----"}), Lines());
}

TEST_F(Mends, TheAddDialogsQuotedFormAddsEachNameAndStopsAtAMissingQuote)
{
    MakeListPlaylist();
    SetLines({});
    // The folder is what stands before the first quote, so "C:\other" is not used. "z.mid" lacks
    // its closing quote and is left out, which makes the count 2.
    EXPECT_EQ(2, AddSelectedFiles("C:\\songs\\\"x.wav\" \"y.wrk\" \"z.mid", "C:\\other"));
    EXPECT_EQ((std::vector<std::string>{"C:\\songs\\x.wav", "C:\\songs\\y.wrk", "----- End -----"}), Lines());
}

TEST_F(Mends, AShortStatisticsRecordReadsAsWithoutData)
{
    CSeq* song = CSeq::Create();
    ASSERT_NE(nullptr, song);
    char text[512];
    bool hasData = true;
    // A song without a "FILESTATS" bag gives false; with the bag, the result is true and hasData
    // tells whether the record could be used.
    EXPECT_FALSE(FileStatsText(song, text, sizeof text, &hasData));
    CSeqBag* bag = CSeqBag::Create();
    ASSERT_NE(nullptr, bag);
    bag->SetName("FILESTATS");
    ASSERT_TRUE(song->GetBags()->Add(bag));
    // Eight bytes, half of the full record used below, so the fields behind them must not be read.
    unsigned char shortRecord[8] = {16, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(bag->SetData(shortRecord, sizeof shortRecord));
    EXPECT_TRUE(FileStatsText(song, text, sizeof text, &hasData));
    EXPECT_FALSE(hasData);
    // 3659 seconds of editing, revision 3.
    unsigned char record[16] = {16, 0, 0, 0, 0, 0, 0, 0, 0x4B, 0x0E, 0, 0, 3, 0, 0, 0};
    ASSERT_TRUE(bag->SetData(record, sizeof record));
    EXPECT_TRUE(FileStatsText(song, text, sizeof text, &hasData));
    EXPECT_TRUE(hasData);
    // The bytes 0x4B, 0x0E are low byte first: 0x0E4B is 3659, which is 3600 + 59 seconds and so
    // 01:00:59.
    EXPECT_NE(nullptr, strstr(text, "Editing time:  01:00:59\nRevision:  3\nEvents:  0")) << text;
    // The bag was added to the song's bags, so the test destroys the song alone.
    CSeq::Destroy(song);
}

TEST_F(Mends, ACreationTimeTheLocalTimeConversionRefusesShowsAFixedText)
{
    char text[64];
    // 100 seconds before the start of 1970, a time the conversion gives no result for.
    CreationTimeText(-100, text, sizeof text);
    EXPECT_STREQ("(unknown)\n", text);
    CreationTimeText(0, text, sizeof text);
    // Only the length is checked, because the text depends on the time zone: 24 characters in the
    // manner of "Thu Jan 01 00:00:00 1970" and a newline.
    EXPECT_EQ(25u, strlen(text)) << text;
}
