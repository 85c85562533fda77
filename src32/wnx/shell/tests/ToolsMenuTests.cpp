// The Tools menu's outside programs: entries read from seeded registry
// keys, a generic program started with the song's names filled in (a test
// program writes its command line to a file), a wave editor stand-in that
// changes its temporary file, the reload question on activation with its
// answers for all, undo of a reload, and the watcher that follows its
// event and goes with its file when the editor ends.
#include "src32/wnx/shell/tests/AudioSongSandbox.h"

#include <fstream>
#include <sstream>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/tools/GenericTool.h"
#include "src32/wnx/shell/tools/ToolCommandLine.h"
#include "src32/wnx/shell/tools/ToolTempFolder.h"
#include "src32/wnx/shell/tools/ToolWatchers.h"
#include "src32/wnx/shell/tools/ToolsIds.h"
#include "src32/wnx/shell/tools/ToolsMenu.h"
#include "src32/wnx/shell/tools/WaveTool.h"
#include "src32/wnx/shell/tools/WaveWatcher.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

namespace {

// Under HKEY_LOCAL_MACHINE; each subkey describes one program.
const char kToolsKey[] = "SOFTWARE\\Norvanta Music Software\\Tools Menu";

// ---------------------------------------------------------------------------
// Command lines.

TEST(ToolCommandLine, MacrosAreFilledByNameInAnyCaseAndOthersGiveNothing)
{
    EXPECT_EQ("C:\\Songs\\A.wrk A.wrk x y", ExpandToolMacros("$(FILE) $(filebase) $(OTHER)x y", "C:\\Songs\\A.wrk", "A.wrk"));
    EXPECT_EQ("-a C:\\x.wrk", ExpandToolMacros("-a $(FILE", "C:\\x.wrk", "x.wrk")) << "an open macro takes the rest as its name";
    // A macro begins with "$(" and nothing in between, so the space here leaves the text as it is.
    EXPECT_EQ("$ (FILE)", ExpandToolMacros("$ (FILE)", "p", "f"));
}

TEST(ToolCommandLine, TheWaveEditorGetsTheNameQuotedUnlessShortAndTheRegion)
{
    // The two numbers go into /REGION as the start within the file and the length, both in
    // samples. In the second call the flags ask for a short name and no region, so the quotes are
    // missing and 1 and 2 go unused.
    EXPECT_EQ("C:\\Ed\\ed.exe \"T:\\Tool copy 1 of A.wav\" /REGION:3900,48000",
              WaveToolCommandLine("C:\\Ed\\ed.exe", "T:\\Tool copy 1 of A.wav", false, true, 3900, 48000));
    EXPECT_EQ("ed.exe T:\\TOOL0001.wav", WaveToolCommandLine("ed.exe", "T:\\TOOL0001.wav", true, false, 1, 2));
}

TEST(ToolCommandLine, ALineLongerThanCreateProcessTakesIsRefused)
{
    // The longest line that fits is one character below the constant, which leaves room for the
    // closing zero.
    EXPECT_TRUE(FitsToolCommandLine(std::string(kMaxToolCommandLine - 1, 'x')));
    EXPECT_FALSE(FitsToolCommandLine(std::string(kMaxToolCommandLine, 'x')));
    PROCESS_INFORMATION process;
    // StartToolProcess refuses the line itself, so a caller that did not check first gets false.
    // Nothing was started, so process is not read.
    EXPECT_FALSE(StartToolProcess("D:\\ToolEcho.exe " + std::string(kMaxToolCommandLine, 'x'), "", &process));
}

TEST(ToolCommandLine, ClipDescriptionsBecomeFileNames)
{
    // Each character that Windows bars from file names becomes one underscore; spaces, brackets
    // and the other marks stay.
    EXPECT_EQ("My_Take_1 (2) @home!#$%&-^_`{}~", ToolFileNameForm("My:Take/1 (2) @home!#$%&-^_`{}~"));
    EXPECT_EQ("a_b_c_d_e", ToolFileNameForm("a\\b*c?d\"e"));
}

// ---------------------------------------------------------------------------
// The menu from the registry.

class ToolsRegistry : public ShellSandbox
{
protected:
    // The loaded tools are global. Left in place, they would make 551 a tool command in the test
    // that expects none.
    void TearDown() override
    {
        UnloadTools();
        ShellSandbox::TearDown();
    }
    // A subkey of the Tools key with string values (a null value is left
    // out) and DWORD values.
    static void Seed(const char* name, std::vector<std::pair<const char*, const char*>> strings,
                     std::vector<std::pair<const char*, DWORD>> dwords = {})
    {
        HKEY key = nullptr;
        // A failed ASSERT leaves only this function; the test that called Seed goes on.
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kToolsKey) + "\\" + name).c_str(), 0,
                                                   nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        for (const auto& value : strings)
            if (value.second)
                ::RegSetValueExA(key, value.first, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.second),
                                 static_cast<DWORD>(std::strlen(value.second) + 1));
        for (const auto& value : dwords)
            ::RegSetValueExA(key, value.first, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.second), 4);
        ::RegCloseKey(key);
    }
    static std::vector<std::pair<UINT, std::string>> Items(HMENU menu)
    {
        // Read by position, so one comparison covers the order, the ids and the texts.
        std::vector<std::pair<UINT, std::string>> items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        {
            char text[256] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            items.push_back({::GetMenuItemID(menu, i), text});
        }
        return items;
    }
};

TEST_F(ToolsRegistry, EntriesWithoutARequiredValueOrOfAnotherTypeAreSkippedAndTheIdsStayConsecutive)
{
    // Four keys give two items: the second has no ExePath and the third has an unknown type. Ids
    // are given to the entries that are kept, so the editor gets 552 and not 554.
    Seed("1 Echo", {{"Type", "Generic"}, {"MenuText", "&Echo"}, {"ExePath", "D:\\ToolEcho.exe"},
                    {"StatusBarText", "Writes its command line"}, {"Args", "$(FILE)"}});
    Seed("2 No program", {{"Type", "Generic"}, {"MenuText", "Nothing"}});
    Seed("3 Other", {{"Type", "Spreadsheet"}, {"MenuText", "Other"}, {"ExePath", "D:\\x.exe"}});
    Seed("4 Editor", {{"Type", "WaveEditor"}, {"MenuText", "Wave &Editor"}, {"ExePath", "D:\\Tools\\ToolWaveEdit.exe"},
                      {"HelpFilePath", "D:\\ed.hlp"}},
         {{"ShortFileName", 1}, {"RegionFlag", 0}, {"HelpFileTopic", 12}});
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, CMD_TOOLS_FIRST, "(no tools)");
    // The placeholder has the first tool id and must be gone once real tools are loaded.
    LoadToolsMenuInto(menu);
    EXPECT_EQ((std::vector<std::pair<UINT, std::string>>{{551, "&Echo"}, {552, "Wave &Editor"}}), Items(menu));
    ::DestroyMenu(menu);

    EXPECT_TRUE(IsToolCommand(551));
    EXPECT_TRUE(IsToolCommand(552));
    EXPECT_FALSE(IsToolCommand(553));
    EXPECT_EQ("Writes its command line", GetToolStatusText(551));
    EXPECT_EQ("", GetToolStatusText(552));
    EXPECT_EQ("", GetToolStatusText(553));
    // The cast also checks which class the Type value led to: another class gives null and the
    // test stops.
    auto* echo = dynamic_cast<CGenericTool*>(FindTool(551));
    ASSERT_NE(nullptr, echo);
    EXPECT_EQ("$(FILE)", echo->Args);
    EXPECT_EQ("D:", echo->CurrentDirectory) << "the folder of ExePath";
    // Echo's key has no HelpFileTopic, and -1 stands for that.
    EXPECT_EQ(-1, echo->HelpFileTopic);
    auto* editor = dynamic_cast<CWaveTool*>(FindTool(552));
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(editor->ShortFileName);
    EXPECT_FALSE(editor->RegionFlag);
    EXPECT_EQ("D:\\Tools", editor->CurrentDirectory);
    EXPECT_EQ(12, editor->HelpFileTopic);
    // The third argument says whether the song is playing; the generic tool is enabled even then
    // and without a selection.
    EXPECT_TRUE(IsToolEnabled(551, nullptr, true)) << "a generic tool always runs";
    EXPECT_FALSE(IsToolEnabled(552, nullptr, false)) << "no audio selected";
}

TEST_F(ToolsRegistry, WithoutTheKeyTheMenuKeepsItsItem)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, CMD_TOOLS_FIRST, "(no tools)");
    LoadToolsMenuInto(menu);
    EXPECT_EQ(1, ::GetMenuItemCount(menu));
    // The placeholder keeps its place in the menu, but its id does not count as a tool's.
    EXPECT_FALSE(IsToolCommand(551));
    ::DestroyMenu(menu);
}

// ---------------------------------------------------------------------------
// Programs started.

// Lines of a text file.
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    // Binary mode keeps a carriage return as part of its line, so comparisons see the exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Waits (a bounded while) until path holds count lines: the started
// programs write them.
std::vector<std::string> WaitForLines(const std::string& path, size_t count)
{
    // At most 1,500 turns of 20 ms, about 30 seconds.
    for (int turn = 0; turn < 1500; ++turn)
    {
        std::vector<std::string> lines = Lines(path);
        if (lines.size() >= count)
            return lines;
        ::Sleep(20);
    }
    // Returned even when it is too short, so that the caller's check of the size fails with the
    // real count.
    return Lines(path);
}

// A selection of chosen events over a sample range.
class ClipSelection : public CSelection
{
public:
    ClipSelection(CSeq* song, std::vector<std::pair<CStream*, int>> events, long from, long thru)
        : CSelection(song), m_events(std::move(events)), m_from(from), m_thru(thru)
    {
    }
    // The editing side of a selection does nothing here; the answers that matter are the sample
    // range and the event walk below.
    CSelection* Clone(CSeq*) override { return nullptr; }
    void SelectAll() override {}
    void SelectNone() override {}
    void SetTickRange(long, long) override {}
    int MakeSnapshot(CDuperSwapper**, CSelection**) override { return 0; }
    void SyncWithMirror(CSelection*, CStream*, CStream*, int) override {}
    long GetFromSample() override { return m_from; }
    long GetThruSample() override { return m_thru; }
    int HasEvents() override { return m_events.empty() ? 0 : 1; }
    int ForEachEvent(IForEachEvent* visitor, int) override
    {
        // A visitor that answers 2 ends the walk, and the 0 tells the caller that it was cut
        // short. Other answers go on to the next event.
        for (const auto& event : m_events)
            if (visitor->Visit(this, event.first, event.second) == 2)
                return 0;
        return 1;
    }

private:
    std::vector<std::pair<CStream*, int>> m_events;
    long m_from, m_thru;
};

class ToolsRun : public AudioSongSandbox
{
protected:
    void SetUp() override
    {
        AudioSongSandbox::SetUp();
        m_echo = m_data.Path() + "\\echo.txt";
        m_hold = m_data.Path() + "\\hold";
        m_temp = m_data.Path() + "\\temp";
        ::CreateDirectoryA(m_temp.c_str(), nullptr);
        ::SetEnvironmentVariableA("VLW_TOOL_ECHO_FILE", m_echo.c_str());
        ::SetEnvironmentVariableA("VLW_TOOL_HOLD_FILE", m_hold.c_str());
        std::ofstream(m_hold) << "hold";
        // Its temporary folder, with a trailing backslash that is dropped.
        PutIniString(nullptr, "ToolTempFileDir", (m_temp + "\\").c_str());
        // The reset follows the new setting, so that the folder is worked out again from it.
        ResetToolTempFolder();
        // The answers for all are globals, and one left set by an earlier test could keep the
        // question from being asked.
        ReloadYesToAll = ReloadNoToAll = false;
    }
    // Removing the hold file comes first, as it tells an editor that is still running to end. The
    // watchers go before the sandbox takes down the song and the data folder they refer to.
    void TearDown() override
    {
        ::DeleteFileA(m_hold.c_str());
        DestroyToolWatchers();
        ResetToolTempFolder();
        UnloadTools();
        ::SetEnvironmentVariableA("VLW_TOOL_ECHO_FILE", nullptr);
        ::SetEnvironmentVariableA("VLW_TOOL_HOLD_FILE", nullptr);
        AudioSongSandbox::TearDown();
    }

    // A clip over a ramp of count samples, named description.
    CAudEvent* RampClip(const char* description, int count, int step)
    {
        // The ramp climbs by step from -15,000 and starts over at 30,000 above that, so it stays
        // within 16 bits. With step 7, sample 4,285 is 29,995 - 15,000 = 14,995, and sample 4,286
        // is 30,002 - 30,000 - 15,000 = -14,998. Clips with different steps differ in their audio.
        std::vector<int16_t> samples(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * step) % 30000 - 15000);
        // The running number gives each clip of a test a file of its own.
        const std::string path = m_data.Path() + "\\ramp" + std::to_string(++m_files) + ".wav";
        WriteWave(path, samples);
        CAudEvent* clip = CAudEvent::Create();
        EXPECT_EQ(1, clip->ImportRiffWave(path.c_str(), nullptr, 0, 0));
        clip->SetDescription(description);
        return clip;
    }
    static void WriteWave(const std::string& path, const std::vector<int16_t>& samples)
    {
        // Two bytes a sample: 1,000 samples make 2,000 bytes of data. The RIFF size is then 2,036,
        // because it adds the 36 header bytes that follow the size field itself.
        const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
        std::ofstream out(path, std::ios::binary);
        // The bytes go out in the machine's own order, which on Windows is the little-endian order
        // that RIFF asks for.
        auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        put32(36 + bytes);
        out.write("WAVEfmt ", 8);
        put32(16);
        // The format fields in order: PCM, one channel, 44,100 samples a second, 88,200 bytes a
        // second, 2 bytes a frame, 16 bits a sample.
        put16(1);
        put16(1);
        put32(44100);
        put32(88200);
        put16(2);
        put16(16);
        out.write("data", 4);
        put32(bytes);
        out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    }
    // An audio track with the clips at the given samples, in one stream.
    CStream* AudioStream(int number, std::vector<std::pair<CAudEvent*, long>> clips)
    {
        CTrack* track = CTrack::Create(m_song, number);
        track->SetPort(-1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        for (const auto& clip : clips)
        {
            CEvent wave(clip.first);
            // The start has to be set before the insertion, because the index is looked up from
            // the event's time. That keeps the stream in time order; a clip's index matches its
            // place in the list only when the list is in time order too.
            wave.SetStartSample(m_song, clip.second);
            stream->InsertAt(stream->IndexForTimeGT(wave.GetTime()), wave);
        }
        return stream;
    }
    // Fills in by hand what a registry entry would give. ShortFileName and RegionFlag keep their
    // defaults, which lead to a long, quoted name and a region. The caller owns the tool.
    static CWaveTool* EditorTool()
    {
        auto* tool = new CWaveTool;
        tool->ExePath = "D:\\ToolWaveEdit.exe";
        tool->CurrentDirectory = "D:";
        return tool;
    }

    std::string m_echo, m_hold, m_temp;
    int m_files = 0;
};

TEST_F(ToolsRun, AGenericToolStartsWithTheSongsPathAndNameFilledIn)
{
    SetSongFileName("C:\\Songs\\A.wrk");
    CGenericTool tool;
    tool.ExePath = "D:\\ToolEcho.exe";
    tool.Args = "$(FILE) -name $(FILEBASE) $(NONE)end";
    // No selection is needed, as the arguments come from the song's name alone.
    ASSERT_TRUE(tool.Run(nullptr));
    const auto lines = WaitForLines(m_echo, 1);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("D:\\ToolEcho.exe C:\\Songs\\A.wrk -name A.wrk end", lines[0]);
    // The song's name is kept by the program, not by the fixture, so it is cleared for the next
    // test.
    SetSongFileName("");
}

TEST_F(ToolsRun, ALongCommandLineArrivesWhole)
{
    // 37 macros of a 200-character path: far past any fixed buffer of a
    // path's size, within what CreateProcess takes.
    const std::string path = "C:\\" + std::string(190, 'p') + "\\A.wrk";
    SetSongFileName(path.c_str());
    CGenericTool tool;
    tool.ExePath = "D:\\ToolEcho.exe";
    // One path is 3 + 190 + 6 = 199 characters. 37 of them make 7,363, and with the 16 of the
    // program and its space the line has 7,379.
    for (int i = 0; i < 37; ++i)
        tool.Args += "$(FILE)";
    ASSERT_TRUE(tool.Run(nullptr));
    const auto lines = WaitForLines(m_echo, 1);
    ASSERT_EQ(1u, lines.size());
    std::string expected = "D:\\ToolEcho.exe ";
    for (int i = 0; i < 37; ++i)
        expected += path;
    EXPECT_EQ(expected, lines[0]);
    SetSongFileName("");
}

// Follows one clip through the whole round: it is copied to a temporary file, changed there by the
// editor, loaded back after a yes, and brought back by undo. The steps depend on each other, as
// the editor stays open until the hold file goes.
TEST_F(ToolsRun, TheEditorGetsTheRegionAndItsChangedFileIsReloadedAsAnUndoableChange)
{
    // The clip's file has this rate, so positions in the song and in the file count the same
    // samples.
    ASSERT_EQ(44100, CAudTransport::GetSampleRate());
    CAudEvent* clip = RampClip("My:Take/1", 100000, 7);
    // The clip covers samples 44,100 to 144,099 of the song, so the selection below lies well
    // inside it.
    CStream* stream = AudioStream(1, {{clip, 44100}});
    const std::vector<int16_t> before = Samples(stream->GetRefAt(0, nullptr).GetAudEvent());
    // Samples 48,000 to 95,999 selected: Thru is the first sample after.
    ClipSelection selection(m_song, {{stream, 0}}, 48000, 96000);
    std::unique_ptr<CWaveTool> tool(EditorTool());
    EXPECT_TRUE(tool->IsEnabled(&selection, false));
    EXPECT_FALSE(tool->IsEnabled(&selection, true)) << "not while playing";
    ASSERT_TRUE(EnsureToolTempFolder());
    EXPECT_EQ(m_temp, ToolTempFolder());
    ASSERT_TRUE(tool->Run(&selection));
    const std::string file = m_temp + "\\Tool copy 1 of My_Take_1.wav";
    // The poll below expects the file to be changed already, so this wait has to cover the
    // editor's work as well as its start.
    const auto lines = WaitForLines(m_echo, 1);
    ASSERT_EQ(1u, lines.size());
    // The region starts at 48,000 - 44,100 = 3,900 within the clip and is 96,000 - 48,000 = 48,000
    // samples long. The colon and the slash of the description are underscores in the file name.
    EXPECT_EQ("D:\\ToolWaveEdit.exe \"" + file + "\" /REGION:3900,48000", lines[0]);
    ASSERT_EQ(1, ToolWatcherCount());

    s_boxes.clear();
    // Message boxes are recorded in s_boxes and answered with this value.
    s_answer = IDYES;
    PollToolWatchers();
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ("Audio Event 'My:Take/1' - Norvanta Maestro", s_boxes[0].caption);
    EXPECT_EQ("'My:Take/1' has changed.  Would you like to reload it?", s_boxes[0].text);
    std::vector<int16_t> halved(before);
    // The editor halves each sample, and the division drops the fraction towards zero: the second
    // sample, -14,993, becomes -7,496.
    for (int16_t& sample : halved)
        sample = static_cast<int16_t>(sample / 2);
    // The event is fetched from the stream again, since the reload may have put other audio in its
    // place.
    EXPECT_EQ(halved, Samples(stream->GetRefAt(0, nullptr).GetAudEvent()));
    EXPECT_STREQ("My:Take/1", stream->GetRefAt(0, nullptr).GetAudEvent()->GetDescription());
    EXPECT_EQ(1, ToolWatcherCount()) << "the editor still runs";

    // Nothing changed since: no question.
    PollToolWatchers();
    EXPECT_EQ(1u, s_boxes.size());

    // One step takes back the whole reload.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, Samples(stream->GetRefAt(0, nullptr).GetAudEvent()));

    // The editor closes: the next activation drops its watcher and file.
    ::DeleteFileA(m_hold.c_str());
    // The editor needs a moment to see that the hold file is gone and to end, so the poll is
    // repeated for up to about 30 seconds.
    for (int turn = 0; turn < 1500 && ToolWatcherCount() > 0; ++turn)
    {
        PollToolWatchers();
        if (ToolWatcherCount() > 0)
            ::Sleep(20);
    }
    EXPECT_EQ(0, ToolWatcherCount());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(file.c_str()));
}

TEST_F(ToolsRun, YesToAllReloadsEveryChangedFileOfThePassAndTheNextPassAsksAgain)
{
    CAudEvent* a = RampClip("first", 20000, 3);
    CAudEvent* b = RampClip("second", 20000, 5);
    CAudEvent* c = RampClip("third", 20000, 9);
    CStream* stream = AudioStream(1, {{a, 0}, {b, 30000}, {c, 60000}});
    // The last clip ends at 60,000 + 20,000 = 80,000, so the range takes in all three clips whole.
    ClipSelection selection(m_song, {{stream, 0}, {stream, 1}, {stream, 2}}, 0, 80000);
    std::unique_ptr<CWaveTool> tool(EditorTool());
    tool->ShortFileName = true;
    tool->RegionFlag = false;
    ASSERT_TRUE(EnsureToolTempFolder());
    ASSERT_TRUE(tool->Run(&selection));
    const auto lines = WaitForLines(m_echo, 3);
    ASSERT_EQ(3u, lines.size()) << "one editor per clip";
    EXPECT_EQ(3, ToolWatcherCount());
    for (int n = 1; n <= 3; ++n)
    {
        // The number has four hexadecimal digits, so the names run from TOOL0001.wav to
        // TOOL0003.wav; 12 characters and the closing zero fit in 16.
        char name[16];
        std::snprintf(name, sizeof name, "TOOL%04X.wav", n);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_temp + "\\" + name).c_str())) << name;
    }
    std::vector<std::vector<int16_t>> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(Samples(stream->GetRefAt(i, nullptr).GetAudEvent()));

    s_boxes.clear();
    s_answer = IdYesToAll;
    PollToolWatchers();
    EXPECT_EQ(1u, s_boxes.size()) << "asked once for the pass";
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(before[i], Samples(stream->GetRefAt(i, nullptr).GetAudEvent())) << i;

    // A file changed again: the next activation asks again.
    FILETIME later;
    ::GetSystemTimeAsFileTime(&later);
    // A FILETIME comes as two 32-bit halves; joined into one 64-bit number, the addition carries
    // from the low half to the high one.
    ULARGE_INTEGER laterTicks;
    laterTicks.LowPart = later.dwLowDateTime;
    laterTicks.HighPart = later.dwHighDateTime;
    // The unit is 100 nanoseconds, so this is 60 seconds, enough to differ from the time the
    // editor left even where file times are coarse.
    laterTicks.QuadPart += 600000000ull;
    later.dwLowDateTime = laterTicks.LowPart;
    later.dwHighDateTime = laterTicks.HighPart;
    // Only the right to change attributes is asked for, and reading and writing are shared in case
    // another program has the file open. The samples stay as they are, so the question that
    // follows rests on the file's time alone.
    HANDLE file = ::CreateFileA((m_temp + "\\TOOL0002.wav").c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::SetFileTime(file, nullptr, nullptr, &later);
    ::CloseHandle(file);
    s_answer = IdNoToAll;
    PollToolWatchers();
    // The list was not cleared, so this is the first pass's box and one more: the earlier yes for
    // all did not carry over.
    EXPECT_EQ(2u, s_boxes.size());
}

TEST_F(ToolsRun, AWatcherFollowsItsEventAndABlockRemovalThatHoldsItIsGone)
{
    std::vector<std::pair<CAudEvent*, long>> clips;
    for (int i = 0; i < 6; ++i)
        clips.push_back({RampClip("clip", 1000, i + 1), i * 10000L});
    CStream* stream = AudioStream(1, clips);
    const std::string path = m_data.Path() + "\\watched.wav";
    std::ofstream(path) << "x";
    // Watches the fourth of six clips, index 3. After AddToolWatcher the pointer is good only
    // until a poll drops the watcher.
    auto* watcher = new CWaveWatcher(path, stream, 3);
    AddToolWatcher(watcher);
    // An insertion before it moves it on; an exchange follows it.
    CEvent note(CEvent::Note);
    stream->InsertAt(0, note);
    EXPECT_EQ(4, watcher->GetIndex());
    // The second argument is a count: one event goes from the front and the index falls from 4
    // back to 3.
    stream->RemoveAt(0, 1);
    EXPECT_EQ(3, watcher->GetIndex());
    // Called directly and without a real exchange in the stream; the watcher goes by the two
    // indices it is told, and a second call brings it back.
    watcher->OnEventsSwapped(stream, 1, 3);
    EXPECT_EQ(1, watcher->GetIndex());
    watcher->OnEventsSwapped(stream, 1, 3);
    EXPECT_EQ(3, watcher->GetIndex());
    // A block from 2 to 4 holds it without starting at it.
    stream->RemoveAt(2, 3);
    // An index of -1 marks a watcher whose event is gone. It stays in the list until the next
    // poll, which drops it and deletes its file.
    EXPECT_EQ(-1, watcher->GetIndex());
    PollToolWatchers();
    EXPECT_EQ(0, ToolWatcherCount());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path.c_str())) << "its file goes with it";
}

TEST_F(ToolsRun, AWatcherOfADestroyedStreamIsGone)
{
    CStream* stream = AudioStream(1, {{RampClip("clip", 1000, 1), 0}});
    const std::string path = m_data.Path() + "\\watched.wav";
    std::ofstream(path) << "x";
    auto* watcher = new CWaveWatcher(path, stream, 0);
    AddToolWatcher(watcher);
    CStream::Destroy(stream);
    // The watcher hears of the stream's end at once, before any poll, and it can still be asked
    // here because only the poll below drops it.
    EXPECT_EQ(-1, watcher->GetIndex());
    PollToolWatchers();
    EXPECT_EQ(0, ToolWatcherCount());
}

TEST_F(ToolsRun, AnEditorThatCannotStartShowsItsErrorAndLeavesNoFile)
{
    CStream* stream = AudioStream(1, {{RampClip("clip", 1000, 1), 0}});
    ClipSelection selection(m_song, {{stream, 0}}, 0, 1000);
    std::unique_ptr<CWaveTool> tool(EditorTool());
    // The folder and the clip are in order, so the run fails at the start of the process and not
    // earlier.
    tool->ExePath = "D:\\NoSuchEditor.exe";
    ASSERT_TRUE(EnsureToolTempFolder());
    EXPECT_FALSE(tool->Run(&selection));
    EXPECT_TRUE(Shown(IDS_TOOL_CANNOT_CREATE_PROCESS));
    EXPECT_EQ(0, ToolWatcherCount());
    // This is the name that the first copy of this clip would have, so its absence shows that no
    // copy was left behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_temp + "\\Tool copy 1 of clip.wav").c_str()));
}

} // namespace
