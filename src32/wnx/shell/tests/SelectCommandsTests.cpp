// Edit > Select and GoTo From/Thru in the running application: the keys
// and menu items set the selection's range, the control bar's From and
// Thru show it in the song's measures, and F7 and F8 take Now to its ends.
#include "src32/wnx/shell/tests/ApplicationFixture.h"
#include "src32/wnx/shell/tests/DialogScript.h"

#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/filter/EvtFiltIds.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/controlbar/ControlBarLayout.h"
#include "src32/wnx/shell/commands/SelectionIds.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// 480 ticks a quarter in 3/4 (a measure is 1440 ticks), one note on each of
// the first eight measures, the track ending at measure 9.
const long kMeasure = 1440;

std::vector<unsigned char> ThreeFourSong()
{
    std::vector<unsigned char> events = {0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8};
    for (int m = 0; m < 8; ++m)
    {
        // A note of a quarter at the start of the measure: on at delta 0
        // after the previous measure's off (delta 960, two beats), off
        // after a quarter (delta 480).
        const std::vector<unsigned char> on = m == 0 ? std::vector<unsigned char>{0x00}
                                                     : std::vector<unsigned char>{0x87, 0x40};
        events.insert(events.end(), on.begin(), on.end());
        events.insert(events.end(), {0x90, static_cast<unsigned char>(60 + m), 100, 0x83, 0x60, 0x80,
                                     static_cast<unsigned char>(60 + m), 0});
    }
    events.insert(events.end(), {0x87, 0x40, 0xFF, 0x2F, 0x00});
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<unsigned char>(events.size() >> shift));
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

class SelectCommandsFixture : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(WriteFile("select.mid", ThreeFourSong())));
        ASSERT_EQ(480, CurrentSeq->GetPPQ());
        ASSERT_EQ(8 * kMeasure, CurrentSeq->GetMeterMap()->TickNextMeas(7 * kMeasure));
    }

    // A key as the user presses it, through the program's own routing
    // (its accelerators); handled when this returns.
    void Press(WORD key)
    {
        ::PostMessageA(FrameWindow, WM_KEYDOWN, key, 1);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            const bool pressed = msg.message == WM_KEYDOWN && msg.wParam == key;
            DispatchOneMessage(&msg);
            if (pressed)
                break;
        }
    }
    void Choose(UINT id)
    {
        ::SendMessageA(FrameWindow, WM_COMMAND, id, 0);
    }

    // What the control bar shows as From and Thru.
    static std::string BarText(int control)
    {
        char text[64] = "";
        ::GetWindowTextA(::GetDlgItem(ControlBarWindow, control), text, sizeof text);
        const std::string all = text;
        const size_t first = all.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : all.substr(first);
    }
    static long From() { return GetActiveSelection()->GetFrom(); }
    static long Thru() { return GetActiveSelection()->GetThru(); }
};

// The application starts once a process: each test has a suite (a test
// process) of its own.
class SelectKeys : public SelectCommandsFixture
{
};
class SelectByTime : public SelectCommandsFixture
{
};
class SelectByFilter : public SelectCommandsFixture
{
};

TEST_F(SelectKeys, SetTheRangeTheControlBarShowsAndGoToItsEnds)
{
    ASSERT_NE(nullptr, ControlBarWindow);
    ASSERT_NE(nullptr, GetActiveSelection());

    // F9 at measure 3: From = Now; Thru follows Now when it was before it.
    CurrentSeq->SetNow(2 * kMeasure);
    Press(VK_F9);
    EXPECT_EQ(2 * kMeasure, From());
    EXPECT_EQ(2 * kMeasure, Thru());
    EXPECT_EQ("3:01:000", BarText(CB_FROM));

    // F10 at measure 5, beat 2.
    CurrentSeq->SetNow(4 * kMeasure + 480);
    Press(VK_F10);
    EXPECT_EQ(2 * kMeasure, From());
    EXPECT_EQ(4 * kMeasure + 480, Thru());
    EXPECT_EQ("3:01:000", BarText(CB_FROM));
    EXPECT_EQ("5:02:000", BarText(CB_THRU));

    // F7 and F8 take Now to the two ends.
    Press(VK_F7);
    EXPECT_EQ(2 * kMeasure, CurrentSeq->GetNow());
    Press(VK_F8);
    EXPECT_EQ(4 * kMeasure + 480, CurrentSeq->GetNow());

    // From = Start and Thru = End.
    Choose(CMD_FROM_START);
    EXPECT_EQ(0, From());
    EXPECT_EQ("1:01:000", BarText(CB_FROM));
    Choose(CMD_THRU_END);
    EXPECT_EQ(CurrentSeq->GetEndTime(), Thru());

    // Select None: nothing selected, an empty range at Now.
    CurrentSeq->SetNow(kMeasure);
    Choose(CMD_SELECT_NONE);
    EXPECT_TRUE(GetActiveSelection()->IsEmpty());
    EXPECT_EQ(kMeasure, From());
    EXPECT_EQ(kMeasure, Thru());
    EXPECT_EQ("2:01:000", BarText(CB_THRU));

    // Select All: every event, the whole song (through the tick after its
    // end).
    Choose(CMD_SELECT_ALL);
    EXPECT_FALSE(GetActiveSelection()->IsEmpty());
    EXPECT_EQ(0, From());
    EXPECT_EQ(CurrentSeq->GetEndTime() + 1, Thru());
    for (const Box& box : s_boxes)
        ADD_FAILURE() << "message: " << box.text;
}

TEST_F(SelectByTime, TakesTheTypedRangeAndAThruBeforeFromSelectsFromAlone)
{
    struct Case
    {
        UINT id;
        int focused;
        const char *from, *thru;
        long selectedFrom, selectedThru;
    };
    const Case cases[] = {
        {CMD_SELECT_BY_TIME_FROM, IdFromTime, "2:01:000", "4:03:100", kMeasure, 3 * kMeasure + 960 + 100},
        {CMD_SELECT_BY_TIME_THRU, IdThruTime, "6:02:000", "1:01:000", 5 * kMeasure + 480, 5 * kMeasure + 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        std::string shownFrom, shownThru;
        int focused = 0;
        DialogScript script({{"Select By Time", [&](HWND dialog) {
                                  char text[64] = "";
                                  ::GetDlgItemTextA(dialog, IdFromTime, text, sizeof text);
                                  shownFrom = text;
                                  ::GetDlgItemTextA(dialog, IdThruTime, text, sizeof text);
                                  shownThru = text;
                                  focused = ::GetDlgCtrlID(::GetFocus());
                                  ::SetDlgItemTextA(dialog, IdFromTime, c.from);
                                  ::SetDlgItemTextA(dialog, IdThruTime, c.thru);
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        const std::string before = BarText(CB_FROM), beforeThru = BarText(CB_THRU);
        Choose(c.id);
        ASSERT_EQ(1u, script.Done());
        EXPECT_EQ(before, shownFrom) << "the dialog starts from the selection";
        EXPECT_EQ(beforeThru, shownThru);
        EXPECT_EQ(c.focused, focused);
        EXPECT_EQ(c.selectedFrom, From());
        EXPECT_EQ(c.selectedThru, Thru());
    }
    for (const Box& box : s_boxes)
        ADD_FAILURE() << "message: " << box.text;
}

// By Filter narrows the selection with the Select Some filter the user sets
// in its dialog: Cancel keeps it, a key range keeps the notes within it,
// and a filter that no selected event meets says so and leaves nothing.
TEST_F(SelectByFilter, KeepsWhatTheFilterSetInItsDialogLets)
{
    ASSERT_EQ(1, ResetEventFilters(0, 1));
    struct Case
    {
        const char* name;
        bool ok;
        const char *low, *high; // the note key range typed, or null
        bool outside;           // the range is excluded
        bool notes;             // Note stays included
        int selected;
        bool message;
        std::string keys; // the selected notes' keys
        int runs;         // the selection's ranges: one for each run of kept events
    };
    const Case cases[] = {
        {"Cancel", false, nullptr, nullptr, false, true, 8, false, "60 61 62 63 64 65 66 67 ", 1},
        {"keys C5 to D5", true, "C5", "D5", false, true, 3, false, "60 61 62 ", 1},
        {"keys outside D5 to F5", true, "D5", "F5", true, true, 4, false, "60 61 66 67 ", 2},
        {"no notes", true, nullptr, nullptr, false, false, 0, true, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Choose(CMD_SELECT_ALL);
        ASSERT_EQ(1, IsCommandEnabled(CMD_SELECT_BY_FILTER));
        std::string said;
        std::vector<DialogScript::Step> steps = {
            {"Event Filter - Select Some", [&](HWND dialog) {
                 HWND page = ::FindWindowExA(dialog, nullptr, "#32770", nullptr);
                 if (c.low)
                 {
                     ::SetDlgItemTextA(page, IDC_EF_NOTE_KEY_LOW, c.low);
                     ::SetDlgItemTextA(page, IDC_EF_NOTE_KEY_HIGH, c.high);
                 }
                 ::CheckDlgButton(page, IDC_EF_NOTE_KEY_EXCL, c.outside ? BST_CHECKED : BST_UNCHECKED);
                 ::CheckDlgButton(page, IDC_EF_NOTE, c.notes ? BST_CHECKED : BST_UNCHECKED);
                 DialogScript::Command(dialog, c.ok ? IDOK : IDCANCEL);
             }}};
        // The information box that says nothing is left.
        if (c.message)
            steps.push_back({"Norvanta Zelta Brix", [&](HWND box) {
                                 said = DialogScript::WindowText(::GetDlgItem(box, 0xFFFF));
                                 DialogScript::Command(box, IDOK);
                             }});
        DialogScript script(steps);
        Choose(CMD_SELECT_BY_FILTER);
        ASSERT_EQ(steps.size(), script.Done());
        int selected = 0, runs = 0;
        std::string keys;
        CTrkEvtSelection* selection = GetActiveSelection();
        for (int i = 0; i < selection->GetStreamEntryCount(); ++i)
        {
            CStream* clip = selection->GetStreamAt(i);
            bool inRun = false;
            int clipRuns = 0;
            for (int k = 0; k < clip->GetLength(); ++k)
            {
                const bool marked = selection->IsEventSelected(clip, k, 0, nullptr, nullptr) != 0;
                selected += marked ? 1 : 0;
                clipRuns += marked && !inRun ? 1 : 0;
                inRun = marked;
                if (marked && clip->GetAt(k).GetType() == CEvent::Note)
                    keys += std::to_string(clip->GetAt(k).GetKey()) + " ";
            }
            if (CEvtSel* marks = selection->GetEvtSel(clip))
                EXPECT_EQ(clipRuns, marks->GetRanges().GetCount()) << "the ranges are the runs, merged";
            runs += clipRuns;
        }
        EXPECT_EQ(c.selected, selected);
        EXPECT_EQ(c.keys, keys);
        EXPECT_EQ(c.runs, runs);
        EXPECT_EQ(c.message ? Text(IDS_NONE_MET_THE_FILTER) : std::string(), said);
        ResetEventFilters(0, 1);
    }
}

} // namespace
