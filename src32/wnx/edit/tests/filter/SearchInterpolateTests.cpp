// Search from Now and Search Next over the tracks a view names, with the
// question to start again from the beginning; Interpolate through the
// selection, each case taken back by Undo.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/filter/EvtFiltIds.h"
#include "src32/wnx/edit/search/Interpolate.h"
#include "src32/wnx/edit/search/Search.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/tests/filter/FilterTestSong.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"

using namespace filtertest;

namespace {

// A view that searches track 1 of the song.
class CTrackOneView : public CLoggingView
{
public:
    // Tells Search where to look. Returns 1 with track 1 added to the set, or 0 with the set
    // untouched when the song has no such track. CurrentSeq must be set before a search runs.
    int CollectTracks(int, CSet<CTrack*>* tracks) override
    {
        CTrack* track = nullptr;
        if (!CurrentSeq->GetTracks()->Lookup(1, &track))
            return 0;
        tracks->Add(track);
        return 1;
    }
};

void SetSearchRange(int which, int range, int low, int high, int exclude = 0)
{
    *GetEventFilterRange(GetEventFilter(which), range) = {low, high, exclude};
}

class SearchTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        // The frame comes first: it supplies the song the selection needs and the MDI client that
        // hosts the view's window.
        frame.reset(new CEditTestFrame);
        ResetEventFilters(-1, 1);
        // Matches on track 1 at 480 and 960; a D on track 2 at 100 is not
        // searched.
        AddClip(frame->m_song, 1, {{"C", Note(0, 60)}, {"D1", Note(480, 62)}, {"E", Note(720, 64)},
                                   {"D2", Note(960, 62)}, {"F", Note(1200, 65)}});
        AddClip(frame->m_song, 2, {{"D", Note(100, 62)}});
        // Low equal to high lets a single key through, 62. Tests that need the full range reset
        // the filters again.
        SetSearchRange(FilterSearch, FilterRangeNoteKey, 62, 62);
        view = new CTrackOneView;
        view->m_selection.reset(new CTrkEvtSelection(frame->m_song, frame->m_song->GetTracks()));
        MDICREATESTRUCTA create = {};
        create.szClass = "EditTestView";
        create.szTitle = "search view";
        create.hOwner = ::GetModuleHandleA(nullptr);
        create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
        create.style = WS_VISIBLE;
        create.lParam = reinterpret_cast<LPARAM>(view);
        ActiveViewWindow =
            reinterpret_cast<HWND>(::SendMessageA(frame->m_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        ASSERT_NE(nullptr, ActiveViewWindow);
    }
    void TearDown() override
    {
        // Cleared before the frame goes, so that the global does not keep the handle of a
        // destroyed window.
        ActiveViewWindow = nullptr;
        frame.reset();
        ResetEventFilters(-1, 1);
        ShellSandbox::TearDown();
    }
    long Now() { return frame->m_song->GetNow(); }
    // Calls the built-in as a script would, with its name and no further argument. Gives 1 when a
    // match was found, else 0.
    int Next()
    {
        CScriptArgVector args({ScriptValue::OfText("GotoSearchNext")});
        return static_cast<int>(QslGotoSearchNext(args).number);
    }

    std::unique_ptr<CEditTestFrame> frame;
    CTrackOneView* view = nullptr;
};

TEST_F(SearchTest, FromNowOnAMatchFindsItAndNextFindsTheOneAfter)
{
    // Now stands exactly on D1. The first search counts a match at Now itself; Search Next looks
    // past it and finds 960.
    frame->m_song->SetNow(480);
    CScriptArgVector noDialog({ScriptValue::OfText("GotoSearch"), ScriptValue::OfNumber(1)});
    EXPECT_EQ(1, QslGotoSearch(noDialog).number);
    EXPECT_EQ(480, Now());
    EXPECT_EQ(1, Next());
    EXPECT_EQ(960, Now());
    EXPECT_TRUE(s_boxes.empty());
    CScriptArgVector tooMany({ScriptValue::OfText("GotoSearchNext"), ScriptValue::OfNumber(1)});
    EXPECT_THROW(QslGotoSearchNext(tooMany), CScriptError);
}

// The question to start again is the program's own message box, answered
// through its modal loop.
class SearchWrap : public SearchTest
{
protected:
    // Runs for each child window of the box. The flag is set on a full match of the text and never
    // cleared, and TRUE keeps the enumeration going.
    static BOOL CALLBACK matchText(HWND child, LPARAM found)
    {
        char text[256] = "";
        ::GetWindowTextA(child, text, sizeof text);
        if (std::string(text) == Text(IDS_SEARCH_FROM_START))
            *reinterpret_cast<bool*>(found) = true;
        return TRUE;
    }
    // Runs Search Next, answering the question with button.
    int NextAnswering(int button, bool* asked)
    {
        // The capture by value copies the pointer, so the flag itself stays with the caller. The
        // step is queued before Next, because Next does not return until the box is answered.
        DialogScript script({{AppMessageCaption, [=](HWND box) {
                                  ::EnumChildWindows(box, matchText, reinterpret_cast<LPARAM>(asked));
                                  DialogScript::Command(box, button);
                              }}});
        const int found = Next();
        EXPECT_FALSE(script.Stalled());
        EXPECT_EQ(1u, script.Done());
        return found;
    }
};

TEST_F(SearchWrap, PastTheLastMatchYesStartsAgainFromTheBeginning)
{
    // 1000 lies past the last match at 960. Starting over finds 480 on track 1; the D at 100 on
    // track 2 would come first if that track were searched.
    frame->m_song->SetNow(1000);
    bool asked = false;
    EXPECT_EQ(1, NextAnswering(IDYES, &asked));
    EXPECT_TRUE(asked);
    EXPECT_EQ(480, Now());
}

TEST_F(SearchWrap, PastTheLastMatchNoLeavesNowAlone)
{
    frame->m_song->SetNow(1000);
    bool asked = false;
    EXPECT_EQ(0, NextAnswering(IDNO, &asked));
    EXPECT_TRUE(asked);
    EXPECT_EQ(1000, Now());
}

TEST_F(SearchWrap, NothingMatchingAnywhereSaysSoAfterYes)
{
    // Include 0 turns the kinds off, so no event passes. The search from the start comes up empty
    // too, and Now keeps its place.
    ResetEventFilters(FilterSearch, 0);
    frame->m_song->SetNow(0);
    bool asked = false;
    EXPECT_EQ(0, NextAnswering(IDYES, &asked));
    EXPECT_TRUE(Shown(IDS_SEARCH_NOTHING_FOUND));
    EXPECT_EQ(0, Now());
}

TEST_F(SearchTest, TheMenuCommandsRunTheBuiltIns)
{
    frame->m_song->SetNow(481);
    RunGotoSearchNext(nullptr, 209);
    EXPECT_EQ(960, Now());
}

struct InterpolateCase
{
    const char* name;
    NamedEvents events;
    std::function<void()> set; // after a reset with include 1
    std::string expected;      // the dump line of the event afterwards
};

void PrintTo(const InterpolateCase& c, std::ostream* os)
{
    *os << c.name;
}

// A value keeps its relative place: Replace low + (value - Search low) * Replace span / Search
// span, fraction dropped. Velocity 64 from 0..127 onto 64..127 gives 64 + 64 * 63 / 127 = 95;
// wheel 8192 onto 0..8191 gives 4095, the data bytes 7f 1f. A pitch class instead moves the note
// within its octave: 60 gives 62, 76 gives 74. Key 127 with class 11 would give 131, so it drops
// an octave to 119.
const InterpolateCase kInterpolateCases[] = {
    {"Velocity64To95", {{"n", Note(0, 60, 0, 120, 64)}}, [] { SetSearchRange(FilterReplace, FilterRangeNoteVel, 64, 127); },
     "    0 kind 90 key 60 vel 95 dur 120\n"},
    {"Wheel8192To4095", {{"w", CEvent(CEvent::Wheel, 8192)}},
     [] { SetSearchRange(FilterReplace, FilterRangeWheel, 0, 8191); }, "    0 kind e0 data 7f 1f 00 00\n"},
    {"PitchClassDKeepsTheOctaveOfC4", {{"n", Note(0, 60)}},
     [] { SetSearchRange(FilterReplace, FilterRangeNoteKey, 0x80 | 2, 0x80 | 2); }, "    0 kind 90 key 62 vel 64 dur 120\n"},
    {"PitchClassDKeepsTheOctaveOfE5", {{"n", Note(0, 76)}},
     [] { SetSearchRange(FilterReplace, FilterRangeNoteKey, 0x80 | 2, 0x80 | 2); }, "    0 kind 90 key 74 vel 64 dur 120\n"},
    {"SingleValueSearchRangeGivesTheReplaceLow", {{"n", Note(0, 60, 0, 120, 30)}},
     [] {
         // The Search span is 0, so there is no proportion to take and the result is the Replace
         // low, 99.
         SetSearchRange(FilterSearch, FilterRangeNoteVel, 30, 30);
         SetSearchRange(FilterReplace, FilterRangeNoteVel, 99, 120);
     },
     "    0 kind 90 key 60 vel 99 dur 120\n"},
    // Durations: the product of the two spans needs more than 32 bits.
    {"LongDurationsComputeIn64Bits", {{"n", Note(0, 60, 0, 60000)}},
     [] { SetSearchRange(FilterReplace, FilterRangeNoteDur, 0, 65535); }, "    0 kind 90 key 60 vel 64 dur 60000\n"},
    // An excluded Search range passes values outside it, which map past the
    // Replace range's end.
    {"ExcludedSearchRangeClampsAtTheTop", {{"n", Note(0, 60, 0, 120, 100)}},
     [] {
         // Velocity 100 lies outside 20..40 and so passes: (100 - 20) * 127 / 20 = 508, held at
         // 127.
         SetSearchRange(FilterSearch, FilterRangeNoteVel, 20, 40, 1);
         SetSearchRange(FilterReplace, FilterRangeNoteVel, 0, 127);
     },
     "    0 kind 90 key 60 vel 127 dur 120\n"},
    {"ExcludedSearchRangeClampsAtTheBottom", {{"n", Note(0, 60, 0, 120, 5)}},
     [] {
         // Velocity 5 passes from below: (5 - 20) * 127 / 20 = -95, held at 0.
         SetSearchRange(FilterSearch, FilterRangeNoteVel, 20, 40, 1);
         SetSearchRange(FilterReplace, FilterRangeNoteVel, 0, 127);
     },
     "    0 kind 90 key 60 vel 0 dur 120\n"},
    {"PitchClassPastTheTopStaysAnOctaveLower", {{"n", Note(0, 127)}},
     [] { SetSearchRange(FilterReplace, FilterRangeNoteKey, 0x80 | 11, 0x80 | 11); }, "    0 kind 90 key 119 vel 64 dur 120\n"},
    {"ChannelsMapToo", {{"n", Note(0, 60, 3)}}, [] { SetSearchRange(FilterReplace, FilterRangeChannel, 15, 15); },
     "    0 kind 9f key 60 vel 64 dur 120\n"},
    {"TextNeverChanges", {{"t", CEvent(CEvent::Text, "x")}},
     [] { SetSearchRange(FilterReplace, FilterRangeChannel, 15, 15); }, "    0 kind 01 text \"x\"\n"},
};

class InterpolateCases : public SearchTest, public testing::WithParamInterface<InterpolateCase>
{
};

TEST_P(InterpolateCases, MapTheSearchRangesOntoTheReplaceRangesAndUndo)
{
    CTrack* track = nullptr;
    CStream* stream = AddClip(frame->m_song, 3, GetParam().events);
    ASSERT_TRUE(frame->m_song->GetTracks()->Lookup(3, &track));
    // SetUp narrowed Search to key 62, which would shut out a note on key 60. The reset opens it
    // again before the case makes its own changes.
    ResetEventFilters(-1, 1);
    GetParam().set();
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    ASSERT_TRUE(selection.SelectStream(stream));
    const std::string dump0 = DumpSong(frame->m_song);
    CCmdInterpolate command;
    CScriptArgVector args({ScriptValue::OfText("")});
    command.RunFromScript(&selection, args);
    ASSERT_EQ(CCommand::StateDone, command.GetState());
    // Cuts off everything up to the first line break, so the dump's first line plays no part and
    // the event's line remains.
    EXPECT_EQ(GetParam().expected, DumpStream(track->GetStreams()->GetAt(0)).substr(
                                       DumpStream(track->GetStreams()->GetAt(0)).find('\n') + 1));
    // The whole song is compared below, so a change left behind on another track would show too.
    ASSERT_TRUE(command.Undo());
    EXPECT_EQ(dump0, DumpSong(frame->m_song));
}

INSTANTIATE_TEST_SUITE_P(Interpolate, InterpolateCases, testing::ValuesIn(kInterpolateCases),
                         [](const testing::TestParamInfo<InterpolateCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Interpolate's prompt through the two filter pages: Cancel on Replace goes
// back to Search; OK on both runs the command.
class InterpolatePrompt : public SearchTest
{
};

TEST_F(InterpolatePrompt, CancelOnReplaceReturnsToSearchAndOkOnBothRuns)
{
    ResetEventFilters(-1, 1);
    CStream* stream = AddClip(frame->m_song, 3, {{"n", Note(0, 60, 0, 120, 64)}});
    SetSearchRange(FilterReplace, FilterRangeNoteVel, 64, 127);
    // Turned off so that the check after the prompt can see Replace take this kind over from
    // Search, where it is on.
    GetEventFilter(FilterReplace)[FilterKindNote] = 0;
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    ASSERT_TRUE(selection.SelectStream(stream));
    std::vector<std::string> seen;
    // Makes a step that notes the caption and presses a button. The button is copied, since the
    // parameter is gone once press returns; seen is shared by reference and must outlive the
    // script.
    auto press = [&](int button) {
        return [&seen, button](HWND dialog) {
            seen.push_back(DialogScript::WindowText(dialog));
            DialogScript::Command(dialog, button);
        };
    };
    // Cancel on Replace asks Search again, so four dialogs appear, not two.
    DialogScript script({{"Event Filter - Search", press(IDOK)},
                         {"Event Filter - Replace", press(IDCANCEL)},
                         {"Event Filter - Search", press(IDOK)},
                         {"Event Filter - Replace", press(IDOK)}});
    CCmdInterpolate command;
    // Prompt also runs the command: the note's velocity goes from 64 to 95 with no further call.
    EXPECT_TRUE(command.Prompt(&selection));
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(4u, seen.size());
    EXPECT_EQ(1, GetEventFilter(FilterReplace)[FilterKindNote]) << "Replace takes its kinds from Search";
    CTrack* track = nullptr;
    ASSERT_TRUE(frame->m_song->GetTracks()->Lookup(3, &track));
    EXPECT_NE(std::string::npos, DumpStream(track->GetStreams()->GetAt(0)).find("vel 95"));
}

TEST_F(InterpolatePrompt, CancelOnSearchEndsWithoutACommand)
{
    // One step is enough, as Replace is not asked once Search is cancelled. The command then stays
    // in StateNew.
    DialogScript script({{"Event Filter - Search", [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    CCmdInterpolate command;
    EXPECT_FALSE(command.Prompt(&selection));
    EXPECT_EQ(CCommand::StateNew, command.GetState());
}

} // namespace
