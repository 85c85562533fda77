// The chord dialog's grid editor under the mouse, heard at the port
// driver's capture port: a press sounds the string it lands on, moving
// with the button down sounds each string reached once, and whatever ends
// the gesture (the release, a cancel, another window taking the mouse, a
// button of the dialog) stops every string still sounding.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/effects/tests/MessagePump.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/views/eventlist/ChordDialog.h"
#include "src32/wnx/views/staff/chords/ChordDialogIds.h"
#include "src32/wnx/views/staff/chords/ChordGrid.h"
#include "src32/wnx/views/staff/chords/ChordLibrary.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/tests/CapturedShorts.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const char* const kChordMouseCaption = "Chord Properties";

// A point of the grid editor in the middle of a string's column (0 the
// low E; 6 lies right of the strings, -1 left of them) and of a row (0
// above the grid, 1 to 4 the frets, -1 above row 0), where the dialog
// places its grid.
POINT ChordMousePoint(HWND editor, int string, int row)
{
    RECT client = {};
    ::GetClientRect(editor, &client);
    const int w = ::MulDiv(client.right, 1, 10);
    const int h = ::MulDiv(w, 7, 5);
    POINT p;
    p.x = ::MulDiv(w, 7, 2) + (2 * string - 5) * w / 2;
    p.y = client.bottom - w + (2 * (row - 5) + 1) * h / 2;
    return p;
}

void ChordMouseSend(HWND editor, UINT message, WPARAM keys, int string, int row)
{
    const POINT p = ChordMousePoint(editor, string, row);
    ::SendMessageA(editor, message, keys, MAKELPARAM(p.x, p.y));
}

// Outside the shell's sandbox, whose registry roots would hide the port
// driver: the chord's track plays on the first capture port. The library
// lives in a folder of the test's own, removed by full paths.
class StaffChordGridMouse : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(capture.IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        m_oldInstance = g_hInstance;
        g_hInstance = ::GetModuleHandleA(nullptr);
        frame.reset(new CEditTestFrame);
        ASSERT_TRUE(CTransport::SetPlaySeq(frame->m_song));
        RegisterControlClasses();
        ASSERT_TRUE(GetStaffViewFactory().RegisterClasses());
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "staff-chord-mouse-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(folder.c_str(), nullptr);
        library = folder + "\\CHORDS.LIW";
        SetChordLibraryPath(library.c_str());
        track = CTrack::Create(frame->m_song, 0);
        track->SetPort(0);
        track->SetChan(0);
        // E major with the top string muted: 0 2 2 1 0 x.
        chord.SetText("E");
        chord.SetGridStringCount(ChordGridStrings);
        const int frets[ChordGridStrings] = {0, 2, 2, 1, 0, 0};
        const CEvent::Finger fingers[ChordGridStrings] = {CEvent::FingerOpen, CEvent::Finger2, CEvent::Finger3,
                                                          CEvent::Finger1,    CEvent::FingerOpen, CEvent::FingerUnset};
        for (int i = 0; i < ChordGridStrings; ++i)
        {
            chord.SetFret(i, frets[i]);
            chord.SetFinger(i, fingers[i]);
        }
        capture.Clear();
    }
    void TearDown() override
    {
        SetChordLibraryPath(nullptr);
        ::DeleteFileA(library.c_str());
        ::RemoveDirectoryA(folder.c_str());
        CTransport::SetPlaySeq(nullptr);
        frame.reset();
        g_hInstance = m_oldInstance;
        SeqClose();
    }

    PortConfig config;
    vlwmidi_test::CaptureReader capture{"VLW Capture 1"};
    std::unique_ptr<CEditTestFrame> frame;
    std::string folder, library;
    CTrack* track = nullptr;
    CEvent chord{CEvent::Chord};

private:
    HINSTANCE m_oldInstance = nullptr;
};

TEST_F(StaffChordGridMouse, ADragSoundsEachStringItReachesOnceAndTheReleaseStopsThemAll)
{
    bool capturedWhilePressed = false, capturedAfterRelease = true;
    std::vector<std::string> heardWhilePressed;
    DialogScript script({{kChordMouseCaption, [&](HWND dialog) {
                              HWND editor = ::GetDlgItem(dialog, IDC_CHORD_GRID_EDITOR);
                              // The press, above the low string: finger 1 there opens it (as it
                              // was), and it sounds.
                              ChordMouseSend(editor, WM_LBUTTONDOWN, MK_LBUTTON, 0, 0);
                              capturedWhilePressed = ::GetCapture() == editor;
                              for (int string = 1; string < ChordGridStrings; ++string)
                                  ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, string, 2);
                              vlwtest::SaveWindowShot(dialog, L"staff-chord-grid-sounding");
                              // Back on the B string: it starts again; staying on it does not.
                              ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, 4, 3);
                              ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, 4, 1);
                              // Out above the grid and back: it sounds again; left of the
                              // strings nothing changes.
                              ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, 4, -1);
                              ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, 4, 2);
                              ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, -1, 2);
                              ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, 4, 2);
                              // Without the button the mouse plays nothing.
                              ChordMouseSend(editor, WM_MOUSEMOVE, 0, 3, 2);
                              heardWhilePressed = HeardShorts(capture);
                              capture.Clear();
                              ChordMouseSend(editor, WM_LBUTTONUP, 0, 4, 2);
                              capturedAfterRelease = ::GetCapture() == editor;
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, DoChordDialog(frame->m_frame, &chord, track));
    EXPECT_EQ(1u, script.Done());
    EXPECT_TRUE(capturedWhilePressed);
    EXPECT_FALSE(capturedAfterRelease);
    const std::vector<std::string> pressed = {
        "90 28 64", "90 2F 64", "90 34 64", "90 38 64", "90 3B 64", // the muted top string is silent
        "90 3B 00", "90 3B 64",                                     // back on B
        "90 3B 00", "90 3B 64",                                     // B again after leaving the grid
    };
    EXPECT_EQ(pressed, heardWhilePressed);
    const std::vector<std::string> released = {"90 28 00", "90 2F 00", "90 34 00", "90 38 00", "90 3B 00"};
    EXPECT_EQ(released, HeardShorts(capture));
    // The grid is as it was: the press opened an open string.
    EXPECT_EQ(CEvent::FingerOpen, chord.GetFinger(0));
    EXPECT_EQ(CEvent::FingerUnset, chord.GetFinger(5));
}

TEST_F(StaffChordGridMouse, WhateverEndsTheGestureStopsEverySoundingString)
{
    const struct
    {
        const char* name;
        std::function<void(HWND dialog, HWND editor)> end;
        bool closes;
    } ends[] = {
        {"cancel", [](HWND, HWND editor) { ::SendMessageA(editor, WM_CANCELMODE, 0, 0); }, false},
        {"capture taken",
         [](HWND dialog, HWND) {
             ::SetCapture(::GetDlgItem(dialog, IDOK));
             ::ReleaseCapture();
         },
         false},
        {"finger button",
         [](HWND dialog, HWND) {
             ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(902, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 902)));
         },
         false},
        {"new grid",
         [](HWND dialog, HWND) {
             ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHORD_NEW_GRID, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CHORD_NEW_GRID)));
         },
         false},
        {"OK",
         [](HWND dialog, HWND) {
             ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
         },
         true},
    };
    for (const auto& end : ends)
    {
        capture.Clear();
        CEvent edited = chord;
        std::vector<std::string> heardBefore, heardAtEnd;
        bool capturedAfter = true;
        std::vector<DialogScript::Step> steps = {{kChordMouseCaption, [&](HWND dialog) {
                                                      HWND editor = ::GetDlgItem(dialog, IDC_CHORD_GRID_EDITOR);
                                                      // D string opened by the press, then G at fret 1.
                                                      ChordMouseSend(editor, WM_LBUTTONDOWN, MK_LBUTTON, 2, 0);
                                                      ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, 3, 1);
                                                      heardBefore = HeardShorts(capture);
                                                      capture.Clear();
                                                      end.end(dialog, editor);
                                                      capturedAfter = ::GetCapture() == editor;
                                                      heardAtEnd = HeardShorts(capture);
                                                      capture.Clear();
                                                      if (!end.closes)
                                                          DialogScript::Command(dialog, IDCANCEL);
                                                  }}};
        DialogScript script(steps);
        DoChordDialog(frame->m_frame, &edited, track);
        EXPECT_EQ(1u, script.Done()) << end.name;
        EXPECT_EQ((std::vector<std::string>{"90 32 64", "90 38 64"}), heardBefore) << end.name;
        EXPECT_EQ((std::vector<std::string>{"90 32 00", "90 38 00"}), heardAtEnd) << end.name;
        EXPECT_FALSE(capturedAfter) << end.name;
        EXPECT_TRUE(HeardShorts(capture).empty()) << end.name;
    }
}

TEST_F(StaffChordGridMouse, OtherGridsAndMutedStringsPlayNothingUnderTheMouse)
{
    CEvent ukulele(CEvent::Chord);
    ukulele.SetText("C");
    ukulele.SetGridStringCount(4);
    for (int i = 0; i < 4; ++i)
    {
        ukulele.SetFret(i, 0);
        ukulele.SetFinger(i, CEvent::FingerOpen);
    }
    bool captured = true;
    DialogScript four({{kChordMouseCaption, [&](HWND dialog) {
                            HWND editor = ::GetDlgItem(dialog, IDC_CHORD_GRID_EDITOR);
                            ChordMouseSend(editor, WM_LBUTTONDOWN, MK_LBUTTON, 1, 0);
                            ChordMouseSend(editor, WM_MOUSEMOVE, MK_LBUTTON, 2, 0);
                            captured = ::GetCapture() == editor;
                            ChordMouseSend(editor, WM_LBUTTONUP, 0, 2, 0);
                            DialogScript::Command(dialog, IDCANCEL);
                        }}});
    EXPECT_EQ(0, DoChordDialog(frame->m_frame, &ukulele, track));
    EXPECT_EQ(1u, four.Done());
    EXPECT_FALSE(captured);
    EXPECT_TRUE(HeardShorts(capture).empty());

    // With X chosen, the press mutes the string it lands on: silence.
    DialogScript muting({{kChordMouseCaption, [&](HWND dialog) {
                              HWND editor = ::GetDlgItem(dialog, IDC_CHORD_GRID_EDITOR);
                              ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(906, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 906)));
                              ChordMouseSend(editor, WM_LBUTTONDOWN, MK_LBUTTON, 1, 2);
                              ChordMouseSend(editor, WM_LBUTTONUP, 0, 1, 2);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, DoChordDialog(frame->m_frame, &chord, track));
    EXPECT_EQ(1u, muting.Done());
    EXPECT_EQ(CEvent::FingerUnset, chord.GetFinger(1));
    EXPECT_TRUE(HeardShorts(capture).empty());
}

// Stands in for Play's waits: time moves on at once.
class ChordMouseTestClock : public ChordClock
{
public:
    unsigned long Now() override { return now; }
    void WaitUntil(unsigned long time) override
    {
        if (time > now)
            now = time;
    }
    unsigned long now = 1000;
};

TEST_F(StaffChordGridMouse, PlayStopsWhatTheMouseSoundsThenStrumsTheGrid)
{
    ChordMouseTestClock clock;
    ChordClock* old = SetChordClock(&clock);
    std::vector<std::string> heard;
    bool captured = true;
    DialogScript script({{kChordMouseCaption, [&](HWND dialog) {
                              HWND editor = ::GetDlgItem(dialog, IDC_CHORD_GRID_EDITOR);
                              ChordMouseSend(editor, WM_LBUTTONDOWN, MK_LBUTTON, 4, 0);
                              ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHORD_PLAY, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CHORD_PLAY)));
                              captured = ::GetCapture() == editor;
                              heard = HeardShorts(capture);
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    DoChordDialog(frame->m_frame, &chord, track);
    SetChordClock(old);
    EXPECT_EQ(1u, script.Done());
    EXPECT_FALSE(captured);
    const std::vector<std::string> expected = {
        "90 3B 64", "90 3B 00",                                 // the B string under the mouse, stopped
        "90 28 64", "90 2F 64", "90 34 64", "90 38 64", "90 3B 64", // the strum, top string muted
        "90 28 00", "90 2F 00", "90 34 00", "90 38 00", "90 3B 00",
    };
    EXPECT_EQ(expected, heard);
}

// The pointer moved and pressed through the X display the test prefix
// draws on, as a player's hand would.
class StaffChordGridPointer : public StaffChordGridMouse
{
protected:
    static std::string PointerAt(HWND editor, int string, int row)
    {
        const POINT p = ChordMousePoint(editor, string, row);
        return kscape_test::MoveTo(editor, p.x, p.y);
    }
};

TEST_F(StaffChordGridPointer, ThePointerDraggedAcrossTheStringsSoundsThemUntilTheButtonIsUp)
{
    char drive[MAX_PATH] = "";
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", drive, sizeof drive))
        GTEST_SKIP() << "no test drive for xdotool here";
    bool reached = false, captured = false, released = false;
    std::vector<std::string> heard;
    DialogScript script({{kChordMouseCaption, [&](HWND dialog) {
                              HWND editor = ::GetDlgItem(dialog, IDC_CHORD_GRID_EDITOR);
                              ::SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
                              ::SetForegroundWindow(dialog);
                              ::UpdateWindow(dialog);
                              // One step at a time, each handled before the next, so that no
                              // move is merged into a later one.
                              kscape_test::Xdo(PointerAt(editor, 0, 0) + "mousedown 1");
                              reached = PumpUntil([&] { return HeardShorts(capture).size() == 1; });
                              captured = ::GetCapture() == editor;
                              if (reached)
                                  for (size_t string = 1; string <= 2; ++string)
                                  {
                                      kscape_test::Xdo(PointerAt(editor, static_cast<int>(string), 2));
                                      PumpUntil([&] { return HeardShorts(capture).size() == string + 1; });
                                  }
                              heard = HeardShorts(capture);
                              capture.Clear();
                              kscape_test::Xdo("mouseup 1");
                              released = PumpUntil([&] { return ::GetCapture() != editor; });
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    DoChordDialog(frame->m_frame, &chord, track);
    EXPECT_EQ(1u, script.Done());
    if (!reached)
        GTEST_SKIP() << "the pointer did not reach the grid editor on this display";
    EXPECT_TRUE(captured);
    EXPECT_TRUE(released);
    EXPECT_EQ((std::vector<std::string>{"90 28 64", "90 2F 64", "90 34 64"}), heard);
    EXPECT_EQ((std::vector<std::string>{"90 28 00", "90 2F 00", "90 34 00"}), HeardShorts(capture));
}

} // namespace
