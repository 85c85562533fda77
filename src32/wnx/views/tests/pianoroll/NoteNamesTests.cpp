// Key names and drum mode: from an instrument definition file of the test,
// the view follows the bank and patch in effect on its track (the track's
// own or a Patch event under Now); the Note Names and Drum Mode dialog lets
// the user choose a list and drum mode that port and patch hints then leave
// alone.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/tests/InstrTestState.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/pianoroll/NoteNameListIds.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Patch 10 of bank 0 is a drum kit naming keys 36 and 38; every other patch
// of the synth keeps the diatonic names.
const char kDefinitions[] = ".Note Names\n"
                            "[Test Kit]\n"
                            "36=Kick\n"
                            "38=Snare\n"
                            "[Other Kit]\n"
                            "36=Low Tom\n"
                            ".Instrument Definitions\n"
                            "[Test Synth]\n"
                            "Key[0,10]=Test Kit\n"
                            "Drum[0,10]=1\n";

// Each test starts with a synth mapped to port 2, channel 9, and the track set to that port and
// channel with bank 0, patch 10, so a view opened without further changes picks up Test Kit. A
// test that needs another starting state changes the track before it calls Open. The instrument
// tables are global, so TearDown has to undo what SetUp put there.
class NoteNames : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        // The tables may already be open. They are opened only when absent, and the flag is set
        // once both calls have succeeded, so TearDown closes just what this fixture opened.
        if (!SeqGetTheInstruments())
        {
            ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
            ASSERT_TRUE(InstrumentsOnSeqOpen());
            m_openedHere = true;
        }
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test processes running at the same time from overwriting each
        // other's file.
        const std::string path = std::string(temp) + "notenames-" + std::to_string(::GetCurrentProcessId()) + ".ins";
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        // The write below passes the array's size less one, which leaves the string's closing null
        // out of the file.
        DWORD written = 0;
        ::WriteFile(file, kDefinitions, sizeof kDefinitions - 1, &written, nullptr);
        ::CloseHandle(file);
        // The result is kept and checked only after the file is deleted, because a failing ASSERT
        // returns at once and would leave the file behind.
        const int read = SeqReadInstrumentFile(path.c_str());
        ::DeleteFileA(path.c_str());
        ASSERT_TRUE(read);
        // These pointers are looked up by name in the global tables and are borrowed: the fixture
        // does not free them in TearDown.
        m_synth = InstrTest::InstrumentNamed("Test Synth");
        ASSERT_NE(nullptr, m_synth);
        m_kit = InstrTest::ListIn(SeqGetTheNoteNames(), "Test Kit");
        m_otherKit = InstrTest::ListIn(SeqGetTheNoteNames(), "Other Kit");
        ASSERT_NE(nullptr, m_kit);
        // The lookup needs all of these to agree: port 2 and channel 9 lead to the synth, then
        // bank 0 and patch 10 match its "Key[0,10]" and "Drum[0,10]" lines.
        CTheInstrMap::Set(2, 9, m_synth);
        m_track->SetPort(2);
        m_track->SetChan(9);
        m_track->SetBank(0);
        m_track->SetPatch(10);
    }
    // Runs in the reverse order of use: windows go first because the views hold pointers to name
    // lists, then the definitions, then the tables themselves.
    void TearDown() override
    {
        for (HWND window : m_windows)
            if (::IsWindow(window))
                ::DestroyWindow(window);
        // SetUp can stop before the tables exist, and TearDown still runs then.
        if (SeqGetTheInstruments())
        {
            // The map entry points to the synth, so it is cleared before the synth is removed.
            CTheInstrMap::Set(2, 9, nullptr);
            InstrTest::RemoveEverythingAdded();
        }
        if (m_openedHere)
        {
            CTheInstrMap::OnSeqClose();
            InstrumentsOnSeqClose();
        }
        NoteViewFixture::TearDown();
    }
    static std::string KeyName(const CNoteView* view, int key)
    {
        char name[64] = "";
        view->GetKeyName(key, name, sizeof name);
        return name;
    }
    // SendMessage returns only after the window procedure has run, so a test can check the view on
    // the next line.
    static void Hint(CNoteView* view, unsigned code, LPARAM data)
    {
        ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, code, data);
    }

    CInstrument* m_synth = nullptr;
    CNameList* m_kit = nullptr;
    CNameList* m_otherKit = nullptr;
    bool m_openedHere = false;
};

TEST_F(NoteNames, TheDrumPatchNamesTheKeysAndShortensDrawnNotes)
{
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(m_kit, view->m_pNoteNames);
    EXPECT_EQ(1, view->m_bDrumMode);
    EXPECT_FALSE(view->ShowsPiano());
    EXPECT_EQ("Kick", KeyName(view, 36));
    EXPECT_EQ("Snare", KeyName(view, 38));
    // 480 ticks are a quarter note, so drum mode leaves 60 ticks, a thirty-second.
    EXPECT_EQ(480 / 8, view->m_wDefDuration);
}

TEST_F(NoteNames, PictureOfTheKitsNamesBesideDrumNotes)
{
    // Even beats get key 36 and odd beats key 38, with key 42 halfway between: beat 1 puts 38 at
    // tick 480 and 42 at tick 720. The kit has no name for 42, so the picture shows named and
    // unnamed rows together.
    for (int beat = 0; beat < 16; ++beat)
    {
        AddNote(beat * 480L, beat % 2 ? 38 : 36, 60);
        AddNote(beat * 480L + 240, 42, 60, 70);
    }
    CNoteView* view = Open(800, 600);
    ASSERT_NE(nullptr, view);
    view->m_tickLeft = 0;
    // Starting at key 44 puts the rows of 42, 38 and 36 just below the top.
    view->m_nTopKey = 44;
    view->m_nZoomKeys = 2;
    ::ShowWindow(m_frame, SW_SHOWNORMAL);
    ::MoveWindow(m_frame, 0, 0, 840, 680, TRUE);
    ::RedrawWindow(view->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    ::UpdateWindow(m_frame);
    // An empty result means no picture was saved, which skips the test instead of failing it.
    if (vlwtest::SaveWindowShot(view->GetHwnd(), L"pianoroll-kit-names").empty())
        GTEST_SKIP() << "no picture here (no display)";
}

TEST_F(NoteNames, ChangingThePatchUpdatesNamesAndDrumModeButKeepsTheShortDuration)
{
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    // The definitions give patch 0 no key names. The track is changed directly, and the hint that
    // follows tells the view to look again.
    m_track->SetPatch(0);
    Hint(view, HINT_TRACK_PATCH, 0);
    EXPECT_TRUE(view->ShowsPiano());
    EXPECT_EQ(0, view->m_bDrumMode);
    EXPECT_NE("Kick", KeyName(view, 36));
    // Leaving drum mode does not lengthen drawn notes again.
    EXPECT_EQ(480 / 8, view->m_wDefDuration);
    m_track->SetPatch(10);
    Hint(view, HINT_TRACK_PATCH, 0);
    EXPECT_EQ(m_kit, view->m_pNoteNames);
    EXPECT_EQ(1, view->m_bDrumMode);
}

TEST_F(NoteNames, APatchEventSwitchesTheNamesAsNowCrossesIt)
{
    // With the track's own patch at 0, Test Kit can come only from the event added below.
    m_track->SetPatch(0);
    CEvent patch(CEvent::Patch, 0, 10);
    patch.SetTime(1920);
    m_stream->Append(patch);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->ShowsPiano());
    // Now stands exactly on the event's tick, which already counts as having reached it.
    Hint(view, HINT_NOW, 1920);
    EXPECT_EQ(m_kit, view->m_pNoteNames);
    EXPECT_EQ(1, view->m_bDrumMode);
    // Tick 100 lies before the event, so the track's own patch 0 applies again.
    Hint(view, HINT_NOW, 100);
    EXPECT_TRUE(view->ShowsPiano());
    EXPECT_EQ(0, view->m_bDrumMode);
}

TEST_F(NoteNames, TheUsersChoiceStandsAgainstPatchHints)
{
    m_track->SetPatch(0);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    // Set to a full quarter so that the 60 checked later must come from choosing drum mode in the
    // dialog.
    view->m_wDefDuration = 480;
    // Starts as true so that the check for false fails if the script never reads the button.
    bool configureEnabled = true;
    // BM_SETCHECK changes a button without notifying its parent, so the BN_CLICKED command is sent
    // by hand to make the dialog react. The list is picked by text, with -1 to search from the
    // top.
    DialogScript script({{"Note Names and Drum Mode", [&](HWND dialog) {
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_ASSIGNED, BM_SETCHECK, BST_UNCHECKED, 0);
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_THESE, BM_SETCHECK, BST_CHECKED, 0);
                              ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_NOTENAMES_THESE, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_NOTENAMES_THESE)));
                              configureEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_NOTENAMES_CONFIGURE));
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_LIST, CB_SELECTSTRING,
                                                    static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Other Kit"));
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_DRUM, BM_SETCHECK, BST_CHECKED, 0);
                              ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                          }}});
    ::SendMessageA(view->m_hwndKeys, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(1u, script.Done());
    EXPECT_FALSE(configureEnabled);
    EXPECT_EQ(0, view->m_bUseAssigned);
    EXPECT_EQ(m_otherKit, view->m_pNoteNames);
    EXPECT_EQ(1, view->m_bDrumMode);
    EXPECT_EQ("Low Tom", KeyName(view, 36));
    EXPECT_EQ(480 / 8, view->m_wDefDuration);
    // Patch 10 would bring in Test Kit if the view still followed the track, so each hint below
    // has something to get wrong.
    m_track->SetPatch(10);
    for (unsigned hint : {HINT_TRACK_PATCH, HINT_TRACK_BANK, HINT_TRACK_PORT, HINT_INSTRUMENTS})
        Hint(view, hint, 0);
    EXPECT_EQ(m_otherKit, view->m_pNoteNames);
}

// The instrument editor, reached from the dialog's "Configure...", may
// delete the list the view was given by hand: the view then shows the
// keys' pitch names on a piano and never reads the deleted list.
TEST_F(NoteNames, AListDeletedWhileShownGivesThePianoBack)
{
    ::ShowWindow(m_frame, SW_SHOWNORMAL);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    // The view opens with Test Kit from patch 10, and this script switches it to Other Kit by
    // hand, leaving the drum box as it is.
    DialogScript script({{"Note Names and Drum Mode", [&](HWND dialog) {
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_ASSIGNED, BM_SETCHECK, BST_UNCHECKED, 0);
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_THESE, BM_SETCHECK, BST_CHECKED, 0);
                              ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_NOTENAMES_THESE, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_NOTENAMES_THESE)));
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_LIST, CB_SELECTSTRING,
                                                    static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Other Kit"));
                              ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                          }}});
    ::SendMessageA(view->m_hwndKeys, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    // These stop the test on failure because everything below depends on the view really showing
    // the list about to be deleted.
    ASSERT_EQ(1u, script.Done());
    ASSERT_EQ("Low Tom", KeyName(view, 36));
    // What the editor's Delete does to a list.
    delete m_otherKit;
    m_otherKit = nullptr;
    ::RedrawWindow(view->m_hwndKeys, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // No hint has been sent yet: the view must notice the missing list from the repaint alone.
    EXPECT_TRUE(view->ShowsPiano());
    EXPECT_NE("Low Tom", KeyName(view, 36));
    // A white key's ivory at the keyboard's right, below the top row.
    HDC dc = ::GetDC(view->m_hwndKeys);
    RECT keys = {};
    ::GetClientRect(view->m_hwndKeys, &keys);
    // Key 62 is a D, a white key. The sample is taken two pixels in from the right edge and half a
    // row down, away from the row's borders.
    const COLORREF ivory = ::GetPixel(dc, keys.right - 2, view->KeyToY(62) + view->RowHeight() / 2);
    ::ReleaseDC(view->m_hwndKeys, dc);
    EXPECT_EQ(RGB(255, 255, 239), ivory);
    // The editor's closing hint lets go of the list for good.
    Hint(view, HINT_INSTRUMENTS, 0);
    // The track is still on patch 10, yet the view does not go back to Test Kit: the user's choice
    // not to follow the track outlives the list.
    EXPECT_EQ(nullptr, view->m_pNoteNames);
    EXPECT_EQ(0, view->m_bUseAssigned);
}

TEST_F(NoteNames, CancelChangesNothing)
{
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    // Drum mode is on at this point, so clearing the box gives Cancel a real change to throw away.
    DialogScript script({{"Note Names and Drum Mode", [&](HWND dialog) {
                              ::SendDlgItemMessageA(dialog, IDC_NOTENAMES_DRUM, BM_SETCHECK, BST_UNCHECKED, 0);
                              ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                          }}});
    // Called directly instead of through a right click so that the return value, 0 for Cancel, can
    // be checked.
    EXPECT_EQ(0, view->DoNoteNameListDialog());
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(1, view->m_bUseAssigned);
    EXPECT_EQ(m_kit, view->m_pNoteNames);
    EXPECT_EQ(1, view->m_bDrumMode);
}

} // namespace
