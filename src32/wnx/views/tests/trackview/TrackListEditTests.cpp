// Edits in the track list: a name typed into the in-place editor, a volume
// spun by dragging the mouse over its cell, a port stepped from the MIDI
// ports into the audio ports, and a track dragged by its name onto another
// row (renumbered as one undo step, saved in the new order).
#include "src32/wnx/views/tests/trackview/TrackViewFixture.h"
#include "src32/wnx/views/tests/trackcmds/AudioClockCases.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/engine/tests/AudTestSupport.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/tests/HostShell.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/tests/InPlaceEditorFeed.h"
#include "src32/wnx/views/tests/trackview/TrackViewSong.h"
#include "util/files/BufDiskFile.h"

namespace {

std::vector<std::pair<unsigned, long>> s_hints;

LRESULT CALLBACK HintRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_UPDATEHINT)
    {
        s_hints.emplace_back(static_cast<unsigned>(wParam), static_cast<long>(lParam));
        return 0;
    }
    return ::DefMDIChildProcA(window, message, wParam, lParam);
}

class TrackListEdit : public TrackViewFixture
{
protected:
    void SetUp() override
    {
        TrackViewFixture::SetUp();
        WNDCLASSA wc = {};
        if (!::GetClassInfoA(g_hInstance, "TrackViewHintRecorder", &wc))
        {
            wc.lpfnWndProc = HintRecorderProc;
            wc.hInstance = g_hInstance;
            wc.lpszClassName = "TrackViewHintRecorder";
            ::RegisterClassA(&wc);
        }
        s_hints.clear();
    }
    void OpenRecorder()
    {
        ::CreateMDIWindowA("TrackViewHintRecorder", "hints", WS_CHILD | WS_OVERLAPPEDWINDOW, 500, 400, 100, 80,
                           MdiClientWindow, g_hInstance, 0);
    }
    bool HintSeen(unsigned code, long value) const
    {
        for (const auto& h : s_hints)
            if (h.first == code && h.second == value)
                return true;
        return false;
    }
    CTrack* Track(int number)
    {
        CTrack* track = nullptr;
        return CurrentSeq->GetTracks()->Lookup(number, &track) ? track : nullptr;
    }
    void ClickCell(CTrackView* view, int kind, int track)
    {
        const POINT p = CellCentre(view, kind, track);
        ::SendMessageA(view->m_hwndTrackList, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
        ::SendMessageA(view->m_hwndTrackList, WM_LBUTTONUP, 0, At(p));
        Pump();
    }
};

TEST_F(TrackListEdit, TypingANameRenamesTheTrackWithoutAnUndoStep)
{
    FillSixteenTrackSong(CurrentSeq);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    OpenRecorder();
    ::SetFocus(view->m_hwndTrackList);
    ClickCell(view, COL_NAME, 2);
    ASSERT_EQ(2, view->m_nCurTrack);
    ASSERT_EQ(COL_NAME, view->m_aColumns[view->m_nCurCol].m_nKind);
    const int undoSteps = GetUndoActionCount();
    const unsigned long changes = ChangeCounter;

    InPlaceEditorFeed feed({{WM_CHAR, 'a'}, {WM_CHAR, 's'}, {WM_CHAR, 's'}, {WM_KEYDOWN, VK_RETURN}});
    // 'B' typed on the cell opens the editor with it.
    ::SendMessageA(view->m_hwndTrackList, WM_CHAR, 'B', 1);
    Pump();
    ASSERT_NE(nullptr, Track(2));
    EXPECT_STREQ("Bass", Track(2)->GetName());
    EXPECT_TRUE(HintSeen(HINT_TRACK_NAME, 2));
    EXPECT_EQ(undoSteps, GetUndoActionCount());
    EXPECT_GT(ChangeCounter, changes);
}

TEST_F(TrackListEdit, FiveUpwardMovesOverTheVolumeCellGiveFiveSteps)
{
    FillSixteenTrackSong(CurrentSeq);
    Track(4)->SetVolume(100);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    HWND list = view->m_hwndTrackList;
    POINT p = CellCentre(view, COL_VOLUME, 4);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    ASSERT_EQ(list, ::GetCapture());
    // The first move only sets the anchor.
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, At(p));
    EXPECT_EQ(100, Track(4)->GetVolume());
    for (int i = 0; i < 5; ++i)
    {
        // Each move above the anchor is one step, the anchor one above it.
        p.y -= 3;
        ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, At(p));
    }
    ::SendMessageA(list, WM_LBUTTONUP, 0, At(p));
    Pump();
    EXPECT_EQ(105, Track(4)->GetVolume());
    EXPECT_EQ(nullptr, ::GetCapture());

    // With the right button down too, the steps are large ones.
    p = CellCentre(view, COL_VOLUME, 4);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, At(p));
    p.y += 3;
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, At(p));
    ::SendMessageA(list, WM_LBUTTONUP, 0, At(p));
    EXPECT_EQ(95, Track(4)->GetVolume());
}

// The engine open on the tests' wave driver: its audio outputs are the
// ports below 0. Stepping down from port 0 goes through them and stops at
// the last; entering them switches an internal clock to the audio clock
// while the transport is stopped, and leaves any other case alone.
TEST_F(TrackListEdit, PortSteppedBelowTheFirstMidiPortReachesTheAudioPortsAndTheClockBecomesAudio)
{
    CTestDriverLibrary driver;
    ASSERT_TRUE(driver.IsLoaded()) << AudTestDriverPath();
    ASSERT_EQ(SeqOpenOk, SeqOpen(AudTestDriverPath().c_str(), INT_MAX));
    struct EngineClose
    {
        ~EngineClose()
        {
            g_bPlaying = 0;
            CTransport::SetPlaySeq(nullptr);
            SeqClose();
        }
    } engineClose;
    const int audioPorts = CTheOutPorts::GetAudioPortCount();
    ASSERT_GE(audioPorts, 1);

    FillSixteenTrackSong(CurrentSeq);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    OpenRecorder();
    ::SetFocus(view->m_hwndTrackList);

    for (const AudioClockCase& c : kAudioClockCases)
    {
        SCOPED_TRACE(testing::Message() << "clock " << c.clock << ", playing " << c.playing);
        ASSERT_NE(nullptr, Track(3));
        Track(3)->SetPort(0);
        CurrentSeq->SetClockSource(c.clock);
        ClickCell(view, COL_PORT, 3);
        ASSERT_EQ(3, view->m_nCurTrack);
        ASSERT_EQ(COL_PORT, view->m_aColumns[view->m_nCurCol].m_nKind);
        g_bPlaying = c.playing;
        ChangeCounter = 0;
        s_hints.clear();

        // One step below port 0 is the first audio port.
        Key(view, VK_SUBTRACT);
        EXPECT_EQ(-1, Track(3)->GetPort());
        EXPECT_EQ(c.after, CurrentSeq->GetClockSource());
        EXPECT_TRUE(HintSeen(HINT_TRACK_PORT, 3));
        EXPECT_GT(ChangeCounter, 0u);
        // Further steps reach the last audio port and stay there.
        for (int i = 0; i < audioPorts; ++i)
            Key(view, VK_SUBTRACT);
        EXPECT_EQ(-audioPorts, Track(3)->GetPort());
        EXPECT_EQ(c.after, CurrentSeq->GetClockSource());
        g_bPlaying = 0;
    }
}

TEST_F(TrackListEdit, DraggingTrackTwoOntoRowFiveRenumbersAndSavesInTheNewOrder)
{
    FillSixteenTrackSong(CurrentSeq);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    HWND list = view->m_hwndTrackList;
    const POINT from = CellCentre(view, COL_NAME, 2);
    const POINT to = CellCentre(view, COL_NAME, 5);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    EXPECT_EQ(kRowDragArmed, view->m_nDragMode);
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, At({from.x, from.y + 4}));
    EXPECT_EQ(kRowDragging, view->m_nDragMode);
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, At(to));
    ::SendMessageA(list, WM_LBUTTONUP, 0, At(to));
    Pump();
    EXPECT_EQ(kDragIdle, view->m_nDragMode);
    ASSERT_NE(nullptr, Track(5));
    EXPECT_STREQ("Drums", Track(2)->GetName());
    EXPECT_STREQ("Pad", Track(3)->GetName());
    EXPECT_STREQ("Lead", Track(4)->GetName());
    EXPECT_STREQ("Bass", Track(5)->GetName());
    EXPECT_EQ(5, view->m_nCurTrack);
    EXPECT_EQ(1, GetUndoActionCount());
    // Undo puts all four back; Redo moves them again.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_STREQ("Bass", Track(2)->GetName());
    EXPECT_STREQ("Lead", Track(5)->GetName());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_STREQ("Bass", Track(5)->GetName());
    EXPECT_STREQ("Drums", Track(2)->GetName());

    // Saved as a MIDI file and read by midicsv: the names in the new order.
    const std::string unixDrive = hostshell::TestDriveUnixFolder();
    if (unixDrive.empty())
        GTEST_SKIP() << "no test drive for the host-side check";
    const std::string base = "trackview-drag-" + std::to_string(::GetCurrentProcessId());
    {
        CBufDiskFile file(8192);
        ASSERT_TRUE(file.Open(("T:\\" + base + ".mid").c_str(), CFile::OpenCreate));
        CurrentSeq->SetFileType(CSeq::MidiFile1);
        EXPECT_EQ(CSeq::Ok, CurrentSeq->Save(file));
        EXPECT_TRUE(file.Close());
    }
    ASSERT_EQ(0, hostshell::Run("midicsv " + base + ".mid | grep Title_t | cut -d, -f4 > " + base + ".names"));
    std::ifstream in("T:\\" + base + ".names");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        names.push_back(line.substr(line.find('"')));
    in.close();
    ::DeleteFileA(("T:\\" + base + ".mid").c_str());
    ::DeleteFileA(("T:\\" + base + ".names").c_str());
    const std::vector<std::string> expected = {"\"Piano\"", "\"Strings\"", "\"Drums\"", "\"Pad\"", "\"Lead\"",
                                               "\"Bass\""};
    // The tracks follow the tempo track, whose name may be the song's.
    size_t first = 0;
    while (first < names.size() && names[first] != expected[0])
        ++first;
    ASSERT_LE(first + expected.size(), names.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], names[first + i]) << "track " << i;
}

TEST_F(TrackListEdit, AReleaseBeforeTheDelayWithoutMovingMovesNothing)
{
    FillSixteenTrackSong(CurrentSeq);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    HWND list = view->m_hwndTrackList;
    const POINT from = CellCentre(view, COL_NAME, 2);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, At({from.x + 2, from.y + 2}));
    EXPECT_EQ(kRowDragArmed, view->m_nDragMode);
    ::SendMessageA(list, WM_LBUTTONUP, 0, At(from));
    EXPECT_EQ(kDragIdle, view->m_nDragMode);
    EXPECT_STREQ("Bass", Track(2)->GetName());
    EXPECT_EQ(0, GetUndoActionCount());

    // Escape while dragging cancels it.
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    ::SendMessageA(list, WM_TIMER, kRowDragTimer, 0);
    EXPECT_EQ(kRowDragging, view->m_nDragMode);
    ::SendMessageA(list, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(kDragIdle, view->m_nDragMode);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(0, GetUndoActionCount());
}

} // namespace
