// The frame's command dispatch: every id's handler and enabled state while
// stopped and while playing, the active view asked first, accelerators of
// disabled commands, and commands that act on the song, the views and the
// settings.
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/TestViews.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/FrameMenuTable.h"

#include <cstring>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/shell/tests/ProductKey.h"

namespace {

const UINT kAccelerator = 1;

class CommandDispatch : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_frame = new TestFrame;
        m_song = m_frame->song;
        // A new song, untitled and unchanged, whatever an earlier test of
        // this process left: the table's enabled states are for that.
        ChangeCounter = 0;
        SetSongFileName(nullptr);
        g_bPlaying = 0;
        MenuHelpPending = 0;
        // Only the event list's type is built in these tests.
        RegisterViewFactory(302, &m_eventLists);
        m_eventLists.m_kind = 0;
        RegisterViewFactory(303, &m_pianoRolls);
        m_pianoRolls.m_kind = 1;
    }
    void TearDown() override
    {
        UnregisterViewFactory(302);
        UnregisterViewFactory(303);
        g_bPlaying = 0;
        delete m_frame;
        ShellSandbox::TearDown();
    }
    bool closePosted()
    {
        MSG msg;
        return ::PeekMessageA(&msg, m_frame->frame, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }
    std::vector<HWND> children() const { return m_frame->children(); }

    CTestViewFactory m_eventLists, m_pianoRolls;
    TestFrame* m_frame = nullptr;
    CSeq* m_song = nullptr;
};

struct IdCase
{
    UINT first, last;
    // The handler's name; null for an id no group holds.
    const char* action;
    // Whether the frame runs something itself.
    bool runs;
    int stopped, playing;
};

// With a new song, no active view, and only the event list's view type
// registered.
const IdCase kIds[] = {
    {102, 102, "New", true, 1, 0},
    {103, 103, "Open", true, 1, 0},
    {104, 104, "Save", true, 1, 0},
    {105, 105, "Save As", true, 1, 0},
    {106, 106, "Merge", true, 1, 0},
    {107, 107, "Extract", true, 0, 0}, // no clipboard song
    {108, 108, "Print Preview", true, 0, 0},
    {109, 109, "Print", true, 0, 0},
    {110, 110, "Print Setup", true, 1, 1},
    {111, 111, "Exit", true, 1, 0},
    {112, 112, "About", true, 1, 1},
    {113, 116, "Recent file", true, 1, 0},
    {117, 117, "Info", true, 0, 0},
    {118, 118, "Compact Audio Data", true, 1, 0},
    {119, 119, "Clean Audio Disk", true, 1, 0},
    {120, 120, "Export Audio", true, 0, 0}, // no audio selected
    {121, 121, "Send", true, 0, 0}, // a new song: nothing to send
    {122, 122, "SoundFonts", true, 0, 0}, // no SoundFont manager here
    {123, 123, "Mixdown", true, 0, 0}, // no sound card to capture from
    {124, 124, nullptr, false, 0, 0},
    {151, 151, "Play", true, 1, 1},
    {152, 152, "Record", true, 1, 1},
    {153, 153, "Rewind", true, 1, 1},
    {154, 154, "Step Record", true, 1, 0},
    {155, 155, "Record Mode", true, 1, 0},
    {156, 156, "Reject Loop Take", true, 0, 0},
    {157, 157, "Auto Shuttle", true, 1, 1},
    {158, 158, "Update Patch Cache", true, 0, 0},
    {159, 159, "Panic", true, 1, 1},
    {160, 160, "On-screen keyboard", true, 1, 1},
    {161, 163, "Tempo Ratio", true, 1, 1},
    {171, 173, "Select By Time", true, 1, 1},
    {174, 174, "From = Now", true, 1, 1},
    {175, 175, "Thru = Now", true, 1, 1},
    {176, 176, "From = Start", true, 1, 1},
    {177, 177, "Thru = End", true, 1, 1},
    {178, 178, "Select All", true, 1, 1},
    {179, 179, "Select None", true, 1, 1},
    {180, 180, "Select By Filter", true, 0, 0}, // nothing selected to narrow
    {201, 201, "Time", true, 1, 0},
    {202, 202, "From", true, 1, 1},
    {203, 203, "Thru", true, 1, 1},
    {204, 204, "Beginning", true, 1, 1},
    {205, 205, "End", true, 1, 1},
    {206, 206, "Previous Measure", true, 1, 1},
    {207, 207, "Next Measure", true, 1, 1},
    {208, 208, "Search", true, 1, 0},
    {209, 209, "Search Next", true, 1, 0},
    // The commands of the catalogue are built by the frame once they exist:
    // until then they are grey. Undo, Redo and History are grey with an
    // empty history.
    {221, 221, "Reverse", true, 0, 0},
    {222, 222, "(view only)", false, 0, 0},
    {223, 224, nullptr, true, 0, 0},
    {225, 227, "(view only)", false, 0, 0},
    {228, 228, "Graphic EQ", true, 0, 0},
    {229, 230, "(view only)", false, 0, 0},
    {231, 232, nullptr, true, 0, 0},
    {234, 234, "(view only)", false, 0, 0},
    {251, 253, nullptr, true, 0, 0},
    // The song's first tempo lies in the empty selection's range at 0.
    {254, 254, "Copy", true, 1, 1},
    {255, 255, "Cut", true, 1, 1},
    {256, 256, "Paste", true, 0, 0},
    {257, 257, "(view only)", false, 0, 0},
    {258, 258, "Quantize", true, 0, 0},
    {259, 259, "(view only)", false, 0, 0},
    {260, 261, nullptr, true, 0, 0},
    {262, 262, "(view only)", false, 0, 0},
    {263, 263, "Transpose", true, 0, 0},
    {264, 266, "(view only)", false, 0, 0},
    {268, 269, "(view only)", false, 0, 0},
    {270, 270, "Delete", true, 1, 1},
    {271, 271, nullptr, true, 0, 0},
    {302, 302, "Event List, Piano Roll, Staff", true, 1, 1},
    {303, 303, "Event List, Piano Roll, Staff", true, 0, 0},
    {304, 304, "Event List, Piano Roll, Staff", true, 0, 0},
    {306, 308, "Tempo, Meter/Key, Markers", true, 0, 0},
    {310, 310, "(no item)", false, 1, 0},
    {312, 312, nullptr, false, 1, 1},
    {314, 314, "Lyrics", true, 0, 0},
    {315, 315, "Auto Activate", true, 1, 1},
    {316, 316, "DOS F6 View Keys", true, 1, 1},
    {317, 318, "Track view key", true, 1, 1},
    {319, 319, "Event list key", true, 1, 1},
    {320, 320, "Piano roll key", true, 1, 1},
    {321, 322, "Audio, Audio Meters", true, 0, 0},
    {323, 323, "MIDI Activity", true, 1, 1},
    {324, 324, "Panel", true, 0, 0},
    {325, 325, "Layouts", true, 1, 1},
    {351, 351, "Bank/Patch Change", true, 1, 0},
    {352, 352, "Wave File", true, 1, 0},
    {353, 353, "Tempo Change", true, 1, 0},
    {354, 354, "Meter/Key Change", true, 1, 0},
    {355, 355, "Series of Controllers", true, 1, 1},
    {356, 356, "Series of Tempos", true, 1, 0},
    {357, 357, "Marker", true, 1, 1},
    // The track commands: no track, so only Sort (stopped) and Solo run.
    {371, 373, nullptr, true, 0, 0},
    {375, 377, nullptr, true, 0, 0},
    {379, 387, nullptr, true, 0, 0},
    {388, 388, "Sort", true, 1, 0},
    {389, 389, "Solo", true, 1, 1},
    {390, 390, "Un-Solo", true, 0, 0},
    {401, 401, "(no item)", false, 1, 0},
    {402, 402, "Metronome", true, 1, 0},
    {403, 403, "(no item)", false, 1, 0},
    {404, 404, "Channel Filter", true, 1, 0},
    {405, 405, "MIDI Echo", true, 1, 1},
    {406, 406, "MIDI Output", true, 1, 0},
    {407, 407, "Type Filter", true, 1, 0},
    {408, 409, "(no item)", false, 1, 0},
    {410, 410, nullptr, false, 0, 0},
    {411, 411, "MIDI Devices", true, 1, 0},
    {412, 412, "(no item)", false, 1, 0},
    {413, 413, "Initialization File", true, 1, 0},
    {414, 414, "Colors", true, 1, 0},
    {415, 415, "Audio Options", true, 1, 0},
    {416, 416, "Instruments", true, 1, 1},
    {417, 417, "ToolTips", true, 1, 1},
    {451, 451, "Help on the active view", true, 1, 1},
    {452, 452, "Help Topics", true, 1, 1},
    {453, 453, "Help topic", true, 1, 1},
    {454, 454, "View README.RTF", true, 1, 1},
    {455, 455, "Help topic", true, 1, 1},
    {456, 456, "Search for Help on", true, 1, 1},
    {458, 458, "Help on help", true, 1, 1},
    {459, 459, "How to Upgrade", true, 1, 1},
    {460, 460, "Web Site", true, 1, 1},
    {462, 462, "Tip of the Day", true, 1, 1},
    {464, 464, "Quick Start", true, 1, 1},
    {481, 481, "Tile in Rows", true, 1, 1},
    {482, 482, "Tile in Columns", true, 1, 1},
    {483, 483, "Cascade", true, 1, 1},
    {484, 484, "Close All", true, 1, 1},
    {485, 485, "Arrange Icons", true, 1, 1},
    {486, 486, "Minimize All", true, 1, 1},
    {551, 599, nullptr, false, 0, 0},
    {600, 699, nullptr, false, 0, 0},
    {870, 871, "Insert/Delete Track", false, 1, 0},
    {872, 873, nullptr, true, 0, 0},
    {874, 874, "Drag-and-drop options", true, 1, 1},
    {876, 876, "Clip Properties", true, 0, 0},
    {877, 877, "Unlink", true, 0, 0},
    {879, 879, "Select All Siblings", true, 0, 0}, // no clips selected
    {999, 999, nullptr, false, 1, 1},
};

TEST_F(CommandDispatch, EveryIdHasItsHandlerAndIsEnabledWhileStoppedAndWhilePlayingAsTheTableSays)
{
    UnregisterViewFactory(303);
    int checked = 0;
    for (const IdCase& c : kIds)
        for (UINT id = c.first; id <= c.last; ++id)
        {
            SCOPED_TRACE(id);
            const CommandEntry* entry = FindCommandEntry(id);
            const bool tableId = !(c.action == nullptr && (id == 312 || id == 999 || (id >= 551 && id <= 699)));
            ASSERT_EQ(tableId, entry != nullptr);
            if (entry && c.action)
            {
                EXPECT_STREQ(c.action, entry->action);
            }
            if (entry)
            {
                EXPECT_EQ(c.runs, entry->run != nullptr);
            }
            g_bPlaying = 0;
            EXPECT_EQ(c.stopped, IsCommandEnabled(id) ? 1 : 0);
            g_bPlaying = 1;
            EXPECT_EQ(c.playing, IsCommandEnabled(id) ? 1 : 0);
            ++checked;
        }
    EXPECT_GT(checked, 250);

    // The song's state decides the rest.
    CSeqShuttleProps looping = *m_song->GetShuttleProps();
    looping.m_bStopAtOn = looping.m_bRewindToOn = looping.m_bRestartOn = 1;
    m_song->SetShuttleProps(looping);
    g_bPlaying = 1;
    EXPECT_EQ(1, IsCommandEnabled(156));
    g_bPlaying = 0;
    EXPECT_EQ(0, IsCommandEnabled(156));

    // On another clock the tempo ratios have nothing to scale; the shuttle
    // settings stay open.
    m_song->SetClockSource(CSeq::ClockMidiSync);
    EXPECT_EQ(0, IsCommandEnabled(161));
    EXPECT_EQ(1, IsCommandEnabled(157));
    m_song->SetClockSource(CSeq::ClockInternal);
}

TEST_F(CommandDispatch, TheActiveViewIsAskedFirstAndDisabledAcceleratorsDoNothing)
{
    CTestView* view = m_frame->open(&m_eventLists);
    ASSERT_EQ(view, GetActiveAppView());
    view->m_taken = {CMD_PLAY, CMD_PASTE_SPECIAL};
    view->m_enabled = {CMD_PASTE_SPECIAL};
    EXPECT_EQ(0, IsCommandEnabled(CMD_PLAY));
    EXPECT_EQ(1, IsCommandEnabled(CMD_PASTE_SPECIAL));
    EXPECT_EQ(1, OnFrameCommand(m_frame->frame, CMD_PASTE_SPECIAL, nullptr, kAccelerator));
    // The menu path runs what the view takes; its key beeps when disabled.
    EXPECT_EQ(1, OnFrameCommand(m_frame->frame, CMD_PLAY, nullptr, 0));
    EXPECT_EQ(1, OnFrameCommand(m_frame->frame, CMD_PLAY, nullptr, kAccelerator));
    EXPECT_EQ((std::vector<UINT>{CMD_PASTE_SPECIAL, CMD_PLAY}), view->m_executed);
    EXPECT_EQ(static_cast<unsigned long>(CMD_PLAY), HelpContext);

    // Exit is refused while playing when it comes from its key.
    g_bPlaying = 1;
    OnFrameCommand(m_frame->frame, CMD_FILE_EXIT, nullptr, kAccelerator);
    EXPECT_FALSE(closePosted());
    g_bPlaying = 0;
    OnFrameCommand(m_frame->frame, CMD_FILE_EXIT, nullptr, kAccelerator);
    EXPECT_TRUE(closePosted());

    // F1 held over the menu item: help instead of the command.
    MenuHelpPending = 1;
    OnFrameCommand(m_frame->frame, CMD_FILE_EXIT, nullptr, 0);
    EXPECT_FALSE(closePosted());
    EXPECT_EQ(0, MenuHelpPending);

    // While a long operation waits in the status bar no command starts.
    BeginStatusCancelMode();
    EXPECT_EQ(1, OnFrameCommand(m_frame->frame, CMD_FILE_EXIT, nullptr, 0));
    EndStatusCancelMode();
    EXPECT_FALSE(closePosted());

    // A modal dialog disables the frame: only the keyboard program runs.
    ::EnableWindow(m_frame->frame, FALSE);
    EXPECT_EQ(0, IsCommandEnabled(CMD_HELP_ABOUT));
    EXPECT_EQ(1, IsCommandEnabled(CMD_KEYBOARD));
    ::EnableWindow(m_frame->frame, TRUE);

    // Ids of no table open the view type registered under them; the rest
    // go to the frame's default handling.
    EXPECT_EQ(1, OnFrameCommand(m_frame->frame, 302, nullptr, 0));
    EXPECT_EQ(2u, children().size());
    EXPECT_EQ(0, OnFrameCommand(m_frame->frame, 999, nullptr, 0));
    EXPECT_EQ(0ul, HelpContext);
}

// Every item of the frame's menu reaches a command of the dispatch, and an
// item that may be chosen runs something: an item of no row would fall to
// the view types and the frame's default handling, an enabled item without
// a handler would do nothing.
TEST_F(CommandDispatch, EveryMenuItemHasACommandThatRunsWhenItMayBeChosen)
{
    int items = 0;
    for (const FrameMenuRow& row : kFrameMenu)
    {
        if (!row.id || row.id == kSubMenuItem || row.id == CMD_TOOLS_FIRST)
            continue;
        SCOPED_TRACE(testing::Message() << row.popup << " " << row.text << " (" << row.id << ")");
        const CommandEntry* entry = FindCommandEntry(row.id);
        ASSERT_NE(nullptr, entry) << "no command for the item";
        for (int playing : {0, 1})
        {
            g_bPlaying = playing;
            if (IsCommandEnabled(row.id))
            {
                EXPECT_NE(nullptr, entry->run) << (playing ? "playing" : "stopped");
            }
        }
        ++items;
    }
    g_bPlaying = 0;
    EXPECT_GT(items, 120);
}

TEST_F(CommandDispatch, GoToTimeAsksForTheTimeAndMovesNowOnOkOnly)
{
    const long measure3 = m_song->GetMeterMap()->TickNextMeas(m_song->GetMeterMap()->TickNextMeas(0));
    ASSERT_GT(measure3, 0);
    struct Case
    {
        const char* typed;
        int button;
        long now;
    };
    const Case cases[] = {{"3:1:0", IDOK, measure3}, {"5:1:0", IDCANCEL, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        m_song->SetNow(7);
        std::string preset;
        DialogScript script({{"Go To", [&](HWND prompt) {
                                  char text[64] = "";
                                  ::GetDlgItemTextA(prompt, IdPromptField, text, sizeof text);
                                  preset = text;
                                  ::SetDlgItemTextA(prompt, IdPromptField, c.typed);
                                  DialogScript::Command(prompt, c.button);
                              }}});
        EXPECT_EQ(1, OnFrameCommand(m_frame->frame, CMD_GOTO_TIME, nullptr, 0));
        EXPECT_EQ(1u, script.Done());
        EXPECT_EQ("1:01:007", preset); // Now, in the program's time format
        EXPECT_EQ(c.now, m_song->GetNow());
    }
}

// Thru = Now and From = Now by the view that is active: in the track view a
// Thru at the first tick of a measure ends a tick before it (whole
// measures are selected); elsewhere it is Now itself. A From = Now past the
// old Thru makes an empty range at Now.
TEST_F(CommandDispatch, ThruAndFromNowFollowTheActiveView)
{
    CTestView* list = m_frame->open(&m_eventLists);
    CTestView* trackView = m_frame->open(&m_eventLists);
    ASSERT_TRUE(list && trackView);
    TrackViewWindow = trackView->GetHwnd();
    CTrkEvtSelection* selection = GetActiveSelection();
    ASSERT_NE(nullptr, selection);
    const long measure3 = m_song->GetMeterMap()->Mbt2Tick(3, 1, 0);
    struct Case
    {
        const char* name;
        CTestView* active;
        long thru;
    };
    const Case cases[] = {{"track view", trackView, measure3 - 1}, {"event list", list, measure3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::SendMessageA(m_frame->client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c.active->GetHwnd()), 0);
        TestFrame::pump();
        ASSERT_EQ(c.active->GetHwnd(), ActiveViewWindow);
        selection->SetTickRange(0, 0);
        m_song->SetNow(measure3);
        EXPECT_EQ(1, OnFrameCommand(m_frame->frame, CMD_THRU_NOW, nullptr, 0));
        EXPECT_EQ(0, selection->GetFrom());
        EXPECT_EQ(c.thru, selection->GetThru());
    }
    m_song->SetNow(2 * measure3);
    EXPECT_EQ(1, OnFrameCommand(m_frame->frame, CMD_FROM_NOW, nullptr, 0));
    EXPECT_EQ(2 * measure3, selection->GetFrom());
    EXPECT_EQ(2 * measure3, selection->GetThru());
    TrackViewWindow = nullptr;
}

TEST_F(CommandDispatch, GoToCommandsMoveNow)
{
    m_song->SetNow(1000);
    OnFrameCommand(m_frame->frame, 207, nullptr, 0);
    const long next = m_song->GetMeterMap()->TickNextMeas(1000);
    EXPECT_GT(next, 1000);
    EXPECT_EQ(next, m_song->GetNow());
    OnFrameCommand(m_frame->frame, 206, nullptr, 0);
    EXPECT_EQ(m_song->GetMeterMap()->TickPrevMeas(next), m_song->GetNow());
    OnFrameCommand(m_frame->frame, 205, nullptr, 0);
    EXPECT_EQ(m_song->GetEndTime(), m_song->GetNow());
    m_song->SetNow(500);
    OnFrameCommand(m_frame->frame, 204, nullptr, 0);
    EXPECT_EQ(0, m_song->GetNow());
}

TEST_F(CommandDispatch, ViewKeysWindowCommandsAndSwitches)
{
    CTestView* list = m_frame->open(&m_eventLists);
    CTestView* roll = m_frame->open(&m_pianoRolls);
    m_frame->open(&m_pianoRolls);
    ASSERT_TRUE(list && roll);
    // Ctrl+F6: the event list in front, the piano rolls closed.
    OnFrameCommand(m_frame->frame, 319, nullptr, 0);
    EXPECT_EQ(std::vector<HWND>{list->GetHwnd()}, children());
    EXPECT_EQ(list->GetHwnd(), ActiveViewWindow);
    // Alt+F6 with no piano roll left opens one and closes the event list.
    OnFrameCommand(m_frame->frame, 320, nullptr, 0);
    ASSERT_EQ(1u, children().size());
    EXPECT_EQ(1, GetAppView(children()[0])->IsViewKind(1));

    // Close All leaves the track view alone.
    CTestView* trackView = m_frame->open(&m_eventLists);
    trackView->m_kind = 2;
    TrackViewWindow = trackView->GetHwnd();
    m_frame->open(&m_eventLists);
    OnFrameCommand(m_frame->frame, 484, nullptr, 0);
    TestFrame::pump();
    EXPECT_EQ(std::vector<HWND>{TrackViewWindow}, children());

    const int autoActivate = Settings.winAutoActivate;
    OnFrameCommand(m_frame->frame, 315, nullptr, 0);
    EXPECT_EQ(static_cast<DWORD>(!autoActivate), DwordValue(HKEY_CURRENT_USER, kProduct, "WinAutoActivate"));
    EXPECT_EQ(static_cast<DWORD>(autoActivate), DwordValue(HKEY_CURRENT_USER, kProduct, "WinEat1stClick"));
    OnFrameCommand(m_frame->frame, 315, nullptr, 0);
    EXPECT_EQ(autoActivate, Settings.winAutoActivate);

    // No README.RTF beside the test program.
    OnFrameCommand(m_frame->frame, 454, nullptr, 0);
    EXPECT_TRUE(Shown(IDS_README_MISSING));
}

} // namespace
