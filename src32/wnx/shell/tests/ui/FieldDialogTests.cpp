/*
 * Runs a dialog built in memory over a table of DialogField entries and checks how values get from
 * the table into the controls and back. SetUp fills the table and replaces the error boxes with
 * recorders; a test registers its callback with uitest::OnDialog and calls Run, which returns 1
 * after OK and 0 after Cancel. Accepted values are then read from the table, which a refused OK
 * leaves as it was. Times are in ticks of the song SetUp makes: 120 to the beat and 480 to the
 * measure, with measures and beats counted from 1.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// The error hooks write here in place of showing a message box, which would wait for a person and
// hold up the test.
std::vector<int> errorIds;
std::vector<std::string> errorTexts;

class FieldDialogTest : public ::testing::Test
{
protected:
    enum
    {
        IdInteger = 1001,
        IdCustom = 1003,
        IdTrackList = 1045,
        IdCheck = 714
    };

    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        song = CSeq::Create(); // PPQ 120, 4/4
        SetValueSong(song);
        errorIds.clear();
        errorTexts.clear();
        saved = GetShellHooks();
        GetShellHooks().errorBoxId = [](HWND, int id) { errorIds.push_back(id); };
        GetShellHooks().errorBox = [](HWND, const char* text) { errorTexts.push_back(text); };
        // The tests find entries by position: 0 radio group, 1 From, 2 Thru, 3 number, 4 track, 5
        // check box, 6 custom. The radio value counts from the first button, so 1 shows button
        // 901; Thru at 960 is the start of measure 3.
        fields = {{900, Radio, 1, 900, 902},       {IdFromTime, MbtTime, 0, 0, 0},   {IdThruTime, MbtTime, 960, 0, 0},
                  {IdInteger, Integer, 5, 0, 127}, {IdTrackList, Track, 0, 1, 1}, {IdCheck, Check, 1, 0, 0},
                  {IdCustom, Custom, 4242, 0, 0}};
    }

    void TearDown() override
    {
        GetShellHooks() = saved;
        // The song is taken away from the value code before it is destroyed, so no pointer to a
        // dead song stays behind.
        SetValueSong(nullptr);
        CSeq::Destroy(song);
    }

    // A dialog of every field kind the table uses, built in memory.
    INT_PTR Run()
    {
        const DWORD child = WS_CHILD | WS_VISIBLE;
        CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20, 250,
                          150, "Field Table", 8, "MS Sans Serif");
        t.AddItem(child | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 8, 60, 10, 900, CDialogTemplate::ButtonClass, "&Event");
        t.AddItem(child | BS_RADIOBUTTON, 8, 20, 60, 10, 901, CDialogTemplate::ButtonClass, "&Track");
        t.AddItem(child | BS_RADIOBUTTON, 8, 32, 60, 10, 902, CDialogTemplate::ButtonClass, "&Song");
        t.AddItem(child | SS_LEFT, 8, 50, 30, 8, -1, CDialogTemplate::StaticClass, "From:");
        t.AddItem(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP, 40, 48, 50, 12, IdFromTime,
                  CDialogTemplate::EditClass, "");
        t.AddItem(child | SS_LEFT, 8, 66, 30, 8, -1, CDialogTemplate::StaticClass, "Thru:");
        t.AddItem(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 64, 50, 12, IdThruTime,
                  CDialogTemplate::EditClass, "");
        t.AddItem(child | SS_LEFT, 8, 82, 30, 8, -1, CDialogTemplate::StaticClass, "Value:");
        t.AddItem(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 80, 30, 12, IdInteger,
                  CDialogTemplate::EditClass, "");
        t.AddItem(child | BS_AUTOCHECKBOX | WS_TABSTOP, 8, 98, 80, 10, IdCheck, CDialogTemplate::ButtonClass,
                  "Sa&ve Changes");
        t.AddItem(child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NOTIFY, 110, 8, 80, 100,
                  IdTrackList, CDialogTemplate::ListBoxClass, "");
        t.AddItem(child | SS_LEFT, 110, 112, 80, 8, IdCustom, CDialogTemplate::StaticClass, "custom");
        t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP, 196, 8, 48, 14, IDOK, CDialogTemplate::ButtonClass, "OK");
        t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 196, 26, 48, 14, IDCANCEL, CDialogTemplate::ButtonClass, "Cancel");
        // The table itself is passed, so OK writes its results into fields, where the tests read
        // them.
        return DoFieldDialogIndirect(nullptr, t.Get(), fields.data(), static_cast<int>(fields.size()), nullptr);
    }

    static void Command(HWND dialog, int id, int code)
    {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static void Type(HWND dialog, int id, const char* text)
    {
        HWND edit = GetDlgItem(dialog, id);
        // Moving the focus also makes the field left behind rewrite its text. The characters go in
        // one at a time so that they pass the field's own key filter, which SetWindowText would
        // bypass.
        SetFocus(edit);
        SetWindowTextA(edit, "");
        for (const char* p = text; *p; ++p)
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*p), 1);
    }

    CSeq* song = nullptr;
    ShellHooks saved;
    std::vector<DialogField> fields;
};

TEST_F(FieldDialogTest, ARadioGroupShowsItsValueAndStoresTheClickedButton)
{
    bool shown901 = false;
    uitest::OnDialog([&](HWND d) {
        shown901 = IsDlgButtonChecked(d, 901) == BST_CHECKED;
        Command(d, 902, BN_CLICKED);
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(shown901);
    EXPECT_EQ(fields[0].value, 2);
    EXPECT_EQ(fields[6].value, 4242); // the custom entry is the dialog's own
}

TEST_F(FieldDialogTest, ADoubleClickOnARadioButtonIsOk)
{
    uitest::OnDialog([&](HWND d) {
        Command(d, 900, BN_CLICKED);
        // The double click ends the dialog like OK, with no command from the OK button; 900 is the
        // first button, so 0 is stored.
        Command(d, 900, BN_DOUBLECLICKED);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(fields[0].value, 0);
}

TEST_F(FieldDialogTest, FromAfterThruIsRefusedAndTheTableKeptUntilOk)
{
    bool stayedOpen = false;
    uitest::OnDialog([&](HWND d) {
        // 5 stands for tick 1920 and 3 for 960, so From lies after Thru. OK is refused with error
        // 69 and the dialog stays up until Cancel.
        Type(d, IdFromTime, "5");
        Type(d, IdThruTime, "3");
        Command(d, IDOK, BN_CLICKED);
        stayedOpen = IsWindowVisible(d) != FALSE;
        Command(d, IDCANCEL, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errorIds, std::vector<int>{69});
    EXPECT_EQ(fields[1].value, 0); // a refused OK stored nothing
    EXPECT_EQ(fields[2].value, 960);
}

TEST_F(FieldDialogTest, EqualFromAndThruAreAccepted)
{
    uitest::OnDialog([&](HWND d) {
        Type(d, IdFromTime, "5");
        // Both texts mean the same tick: (5 - 1) * 480 = 1920. The bare measure reads as its first
        // beat.
        Type(d, IdThruTime, "5:1:0");
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(errorIds.empty());
    EXPECT_EQ(fields[1].value, 1920);
    EXPECT_EQ(fields[2].value, 1920);
}

TEST_F(FieldDialogTest, AMeasureTypedAloneReadsAsItsFirstBeat)
{
    std::string shown;
    uitest::OnDialog([&](HWND d) {
        // Thru goes first to measure 8: at its old 960 it would lie before From, and OK would be
        // refused. From becomes (7 - 1) * 480 = 2880.
        Type(d, IdThruTime, "8");
        Type(d, IdFromTime, "7");
        SetFocus(GetDlgItem(d, IdInteger)); // tabbing away rewrites the field
        shown = uitest::TextOf(GetDlgItem(d, IdFromTime));
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(shown, "7:01:000");
    EXPECT_EQ(fields[1].value, 2880);
}

TEST_F(FieldDialogTest, TheTrackListOffersNoneAndTracksZeroTo254)
{
    LRESULT items = 0;
    uitest::OnDialog([&](HWND d) {
        HWND list = GetDlgItem(d, IdTrackList);
        items = SendMessageA(list, LB_GETCOUNT, 0, 0);
        SendMessageA(list, LB_SETCURSEL, 4, 0); // track 3, shown as 4
        uitest::Shot(d, "field_dialog");
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    // One entry for none and 255 for tracks 0 to 254 make 256. The stored value is the list
    // position: 0 is none, 4 is track 3.
    EXPECT_EQ(items, 256);
    EXPECT_EQ(fields[4].value, 4);

    uitest::OnDialog([&](HWND d) {
        SendMessageA(GetDlgItem(d, IdTrackList), LB_SETCURSEL, 0, 0);
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(fields[4].value, 0);
}

TEST_F(FieldDialogTest, ANumberOutOfRangeShowsItsRangeAndKeepsTheDialog)
{
    bool stayedOpen = false;
    uitest::OnDialog([&](HWND d) {
        Type(d, IdInteger, "200");
        Command(d, IDOK, BN_CLICKED);
        stayedOpen = IsWindowVisible(d) != FALSE;
        Command(d, IDCANCEL, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errorTexts, std::vector<std::string>{"Number must be 0..127.\nPlease try again."});
    EXPECT_EQ(fields[3].value, 5);
}

TEST_F(FieldDialogTest, FieldKeysStepAndFilterCharacters)
{
    std::vector<std::string> seen;
    // Starts true, so the later false must come from the - key clearing the box.
    bool checked = true;
    uitest::OnDialog([&](HWND d) {
        HWND edit = GetDlgItem(d, IdInteger);
        auto look = [&] { seen.push_back(uitest::TextOf(edit)); };
        // The brackets step by 10, the plus key and SB_LINEDOWN by 1: 5 + 10 = 15, then 16, then
        // 15. Two [ then go to 5 and on to the lower bound, 0, not to -5.
        SendMessageA(edit, WM_CHAR, ']', 1);
        look(); // 15
        SendMessageA(edit, WM_KEYDOWN, VK_ADD, 1);
        SendMessageA(edit, WM_CHAR, '+', 1); // the character of the same key is dropped
        look(); // 16
        SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
        look(); // 15
        SendMessageA(edit, WM_CHAR, 'a', 1);
        look(); // letters do not reach a number field
        SendMessageA(edit, WM_CHAR, '[', 1);
        SendMessageA(edit, WM_CHAR, '[', 1);
        look(); // 0 at the bound
        SendMessageA(GetDlgItem(d, IdCheck), WM_CHAR, '-', 1);
        checked = IsDlgButtonChecked(d, IdCheck) == BST_CHECKED;
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"15", "16", "15", "15", "0"}));
    EXPECT_FALSE(checked);
    EXPECT_EQ(fields[5].value, 0);
    EXPECT_EQ(fields[3].value, 0);
}

TEST_F(FieldDialogTest, EveryNumericFieldGetsASpinControl)
{
    int spins = 0;
    uitest::OnDialog([&](HWND d) {
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        {
            char cls[16];
            GetClassNameA(c, cls, sizeof cls);
            spins += lstrcmpA(cls, "SpinCtrl") == 0;
        }
        // A step from the spin control reaches its field.
        SendMessageA(GetDlgItem(d, IdFromTime), WM_VSCROLL, SB_PAGEUP, 0);
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    // From, Thru and the number field make three; the track list, radio buttons, check box and
    // custom field get none.
    EXPECT_EQ(spins, 3);
    EXPECT_EQ(fields[1].value, 120); // max 0: the next beat
}

// Holds Ctrl down in the thread's keyboard state for a scope.
struct CtrlHeld
{
    CtrlHeld()
    {
        GetKeyboardState(keys);
        // The change is made in a copy, so keys still holds the old state for the destructor. 0x80
        // is the bit that marks a key as down.
        BYTE held[256];
        memcpy(held, keys, sizeof held);
        held[VK_CONTROL] = 0x80;
        SetKeyboardState(held);
    }
    ~CtrlHeld() { SetKeyboardState(keys); }
    BYTE keys[256];
};

TEST_F(FieldDialogTest, TimeKeysTakeTheSelectionAndTheLastEvent)
{
    GetShellHooks().selectionTimes = [](long* from, long* thru) {
        *from = 240;
        *thru = 1200;
        return true;
    };
    GetShellHooks().lastEventTime = [] { return 4800L; };
    std::vector<std::string> seen;
    uitest::OnDialog([&](HWND d) {
        HWND from = GetDlgItem(d, IdFromTime);
        HWND thru = GetDlgItem(d, IdThruTime);
        // F9 takes the selection's start, 240, two beats into measure 1: 1:03:000. F10 takes its
        // end, 1200 = 2 * 480 + 240: 3:03:000. With Ctrl, F10 gives the last event, 4800 = 10 *
        // 480, so 11:01:000, and F9 the start of the song.
        SendMessageA(from, WM_KEYDOWN, VK_F9, 1);
        seen.push_back(uitest::TextOf(from));
        SendMessageA(thru, WM_KEYDOWN, VK_F10, 1);
        seen.push_back(uitest::TextOf(thru));
        {
            CtrlHeld ctrl;
            // Windows delivers F10 as WM_SYSKEYDOWN, so this form is tried besides the plain one
            // above.
            SendMessageA(thru, WM_SYSKEYDOWN, VK_F10, 1);
            seen.push_back(uitest::TextOf(thru));
            SendMessageA(from, WM_KEYDOWN, VK_F9, 1);
            seen.push_back(uitest::TextOf(from));
        }
        SendMessageA(GetDlgItem(d, IdInteger), WM_KEYDOWN, VK_F9, 1); // no time field: nothing
        seen.push_back(uitest::TextOf(GetDlgItem(d, IdInteger)));
        Command(d, IDOK, BN_CLICKED);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:03:000", "3:03:000", "11:01:000", "1:01:000", "5"}));
    EXPECT_EQ(fields[2].value, 4800);
}

} // namespace
