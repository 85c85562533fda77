/*
 * Checks the list from which a time is picked: the rows it holds, the ways its dialog can end, and
 * how F5 in a time field brings the picked time into that field. The fixture puts a song with two
 * markers and a selection behind the shell hooks, through which the picker dialog gets them. A
 * dialog call returns only when the dialog closes, so the user's steps are queued with OnDialog
 * before the call that opens it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/MarkerPick.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// Global because the currentSong hook captures nothing and still has to reach the song.
CSeq* testSong = nullptr;

// A song at PPQ 120 (4/4) with Now at 1:02:000, a marker at 3:01:000 and
// one locked to SMPTE time at 5:01:000; the selection is 240..720.
class MarkerPickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        testSong = CSeq::Create();
        ASSERT_NE(testSong, nullptr);
        SetValueSong(testSong);
        testSong->SetNow(120);
        CMarkerMap* map = testSong->GetMarkerMap();
        map->Add(CMarker(960, 0, "Verse"));
        CMarker locked(0, 1, "Hit");
        // Places the marker by ticks before it is added: 1920 ticks are four measures of 480,
        // which is the 5:01:000 above. The other marker gets its 960 straight from the
        // constructor.
        map->SetTickTime(locked, 1920);
        map->Add(locked);
        saved = GetShellHooks();
        GetShellHooks().currentSong = [] { return testSong; };
        GetShellHooks().selectionTimes = [](long* from, long* thru) {
            *from = 240;
            *thru = 720;
            return true;
        };
    }

    void TearDown() override
    {
        // The hooks go back first, so that currentSong no longer hands out a song that is about to
        // be destroyed.
        GetShellHooks() = saved;
        SetValueSong(nullptr);
        CSeq::Destroy(testSong);
        testSong = nullptr;
    }

    // LB_SETCURSEL causes no notification to the dialog, so the choice counts only once the dialog
    // reads the list, on OK or a double click.
    static void Select(HWND dialog, int index)
    {
        SendDlgItemMessageA(dialog, IdMarkerPickList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

    ShellHooks saved;
};

TEST_F(MarkerPickTest, TheListHoldsTheSongsTimesThenItsMarkers)
{
    const std::vector<MarkerPickItem> items = MarkerPickItems(testSong, 240, 720);
    struct Row
    {
        long time;
        bool locked;
        const char* text;
    };
    // Five fixed rows come before the markers. <End> is 0 although a marker stands at 1920, so
    // markers do not count towards the song's end. The tests below choose rows by their position
    // here.
    const Row expected[] = {{120, false, "<Now>"},  {0, false, "<Beginning>"}, {0, false, "<End>"},
                            {240, false, "<From>"}, {720, false, "<Thru>"},    {960, false, "Verse"},
                            {1920, true, "Hit"}};
    ASSERT_EQ(items.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(items[i].time, expected[i].time);
        EXPECT_EQ(items[i].locked, expected[i].locked);
        EXPECT_EQ(items[i].text, expected[i].text);
    }

    // Without a song the five fixed rows remain, with <Now> and <End> at 0.
    const std::vector<MarkerPickItem> none = MarkerPickItems(nullptr, 0, 0);
    ASSERT_EQ(none.size(), 5u);
    EXPECT_EQ(none[0].time, 0);
    EXPECT_EQ(none[2].time, 0);
}

TEST_F(MarkerPickTest, OkDoubleClickAndCancelOfTheList)
{
    struct Case
    {
        const char* name;
        int select; // -1: nothing selected
        int end;    // IDOK, IDCANCEL, or 0 for a double click on the list
        bool picked;
        long time;
    };
    // The selected rows are those of the list above: 6 is "Hit", 3 is <From> and 5 is "Verse".
    // Where nothing is picked the time must still be its starting -1, so the picker may write it
    // only on success.
    const Case cases[] = {
        {"OK on a locked marker", 6, IDOK, true, 1920},
        {"double click on <From>", 3, 0, true, 240},
        {"Cancel", 5, IDCANCEL, false, -1},
        {"OK without a choice", -1, IDOK, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int items = 0;
        uitest::OnDialog([&](HWND d) {
            items = static_cast<int>(SendDlgItemMessageA(d, IdMarkerPickList, LB_GETCOUNT, 0, 0));
            if (c.select >= 0)
                Select(d, c.select);
            if (c.select == 6)
                uitest::Shot(d, "marker_pick");
            // The double click is imitated by the notification a list box sends its parent, with
            // the list's id in the low word and LBN_DBLCLK in the high word.
            if (c.end)
                uitest::Click(d, c.end);
            else
                SendMessageA(d, WM_COMMAND, MAKEWPARAM(IdMarkerPickList, LBN_DBLCLK),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, IdMarkerPickList)));
        });
        long time = -1;
        EXPECT_EQ(PickMarkerTime(nullptr, &time), c.picked);
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(items, 7);
    }
}

TEST_F(MarkerPickTest, F5InATimeFieldTakesThePickedTime)
{
    // Connects the time field's F5 to the real picker; without it the key would not reach the
    // dialog under test.
    GetShellHooks().pickMarkerTime = PickMarkerTime;
    DialogField fields[] = {{IdSingleTime, MbtTime, 0, 0, 0}};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20, 160, 60,
                      "Time", 8, "MS Sans Serif");
    t.AddItem(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 8, 60, 12, IdSingleTime, CDialogTemplate::EditClass,
              "");
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 8, 48, 14, IDOK, CDialogTemplate::ButtonClass, "OK");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 100, 26, 48, 14, IDCANCEL, CDialogTemplate::ButtonClass, "Cancel");

    std::vector<std::string> seen;
    // Each step queues the next one, following the dialogs as they come up: time field, picker
    // with OK, time field, picker with Cancel, time field with OK.
    uitest::OnDialog([&](HWND d) {
        HWND edit = GetDlgItem(d, IdSingleTime);
        SetFocus(edit);
        // The inner steps run after the outer lambdas have returned, so d and edit are copied. The
        // list of seen texts can be held by reference because it lives in the test body.
        uitest::OnDialog([&, d, edit](HWND list) {
            Select(list, 5); // "Verse" at 3:01:000
            uitest::Click(list, IDOK);
            uitest::OnDialog([&, d, edit](HWND) {
                seen.push_back(uitest::TextOf(edit));
                uitest::OnDialog([&, d, edit](HWND cancelled) {
                    uitest::Click(cancelled, IDCANCEL);
                    uitest::OnDialog([&, d, edit](HWND) {
                        seen.push_back(uitest::TextOf(edit)); // unchanged after Cancel
                        uitest::Click(d, IDOK);
                    });
                });
                PostMessageA(edit, WM_KEYDOWN, VK_F5, 1);
            });
        });
        // Posted, so that this step returns before the picker opens and the step queued above can
        // act on it.
        PostMessageA(edit, WM_KEYDOWN, VK_F5, 1);
    });
    EXPECT_EQ(DoFieldDialogIndirect(nullptr, t.Get(), fields, 1, nullptr), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"3:01:000", "3:01:000"}));
    // 3:01:000 is two measures of 4 x 120 ticks, so OK stores 960.
    EXPECT_EQ(fields[0].value, 960);
}

} // namespace
