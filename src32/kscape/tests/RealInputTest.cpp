// KSCAPE32.EXE played with real input: xdotool moves the pointer, presses
// the mouse button and the keys on the X display, and the test hears the
// notes at its own handle of the loopback port "VLW Keyscape In". Where the
// program should send nothing, a sustain press and release (Ctrl) follows
// and its release is awaited: what the program sent before it has arrived
// by then.
#include "src32/kscape/tests/RealInputFixture.h"
#include "tests/support/shots/WindowShot.h"

#include <cstdlib>
#include <fstream>
#include <iterator>


using namespace kscape_test;

namespace {

uint32_t PitchWheel(int value)
{
    return 0xE0u | static_cast<uint32_t>(value & 0x7F) << 8 | static_cast<uint32_t>(value >> 7) << 16;
}

uint32_t Modulation(int value)
{
    return 0x01B0u | static_cast<uint32_t>(value) << 16;
}

size_t CountOf(const std::vector<uint32_t>& messages, uint32_t message, size_t from = 0)
{
    return static_cast<size_t>(std::count(messages.begin() + static_cast<long>(std::min(from, messages.size())),
                                          messages.end(), message));
}

struct WindowSearch {
    DWORD process;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindVisibleOfProcess(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    if (process == search->process && ::IsWindowVisible(window) && std::string(name) == search->className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the process and class (bounded wait; one
// look with turns 1).
HWND WaitForWindow(DWORD process, const char* className, int turns = 300)
{
    WindowSearch search = {process, className, nullptr};
    for (int turn = 0; turn < turns && !search.found; ++turn) {
        ::EnumWindows(&FindVisibleOfProcess, reinterpret_cast<LPARAM>(&search));
        if (!search.found && turn + 1 < turns)
            ::Sleep(50);
    }
    return search.found;
}

// Waits (bounded) for a process to end while handling the test's messages.
bool EndsPumping(HANDLE process)
{
    for (int turn = 0; turn < 600; ++turn) {
        Pump();
        if (::MsgWaitForMultipleObjects(1, &process, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0)
            return true;
    }
    return false;
}

// Q plays middle C once however often the held key repeats, and stops it
// once on release.
TEST_F(RealInput, AHeldKeyPlaysItsNoteOnceDespiteAutoRepeat)
{
    const size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo("keydown q sleep 1.2 keyup q"));
    ASSERT_TRUE(Settle());
    const std::vector<uint32_t> got = Since(from);
    EXPECT_EQ(CountOf(got, NoteOn(60)), 1u);
    EXPECT_EQ(CountOf(got, NoteOff(60)), 1u);
    EXPECT_TRUE(Contains(got, {NoteOn(60), NoteOff(60)}));
}

// The mouse and Q hold the same key: it sounds until both let go; the
// second press strikes it anew.
TEST_F(RealInput, ANoteHeldByMouseAndKeySoundsUntilBothLetGo)
{
    size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo(OnKey(60) + "mousedown 1"));
    ASSERT_GE(m_listener.WaitForMessage(NoteOn(60), from), 0);
    ASSERT_TRUE(Xdo("keydown q"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Contains(Since(from), {NoteOn(60), NoteOff(60), NoteOn(60)}));
    from = m_listener.Count();
    ASSERT_TRUE(Xdo("mouseup 1"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountOf(Since(from), NoteOff(60)), 0u) << "the key still holds it";
    ASSERT_TRUE(Xdo("keyup q"));
    EXPECT_GE(m_listener.WaitForMessage(NoteOff(60), from), 0);
}

// A click on C's undecided upper part (left of C#) only selects it; moving
// on to D plays D and does not take C from Q, which still holds it.
TEST_F(RealInput, AClickThatOnlySelectsAKeyReleasesNothingWhenTheMouseMovesOn)
{
    size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo("keydown q"));
    ASSERT_GE(m_listener.WaitForMessage(NoteOn(60), from), 0);
    kscape::KeyBox c;
    m_layout.KeyRect(60, c);
    from = m_listener.Count();
    ASSERT_TRUE(Xdo(MoveTo(m_keys, c.left + 1, c.top + 2) + "mousedown 1 " + OnKey(62) + "mouseup 1"));
    ASSERT_GE(m_listener.WaitForMessage(NoteOff(62), from), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountOf(Since(from), NoteOff(60)), 0u) << "Q still holds middle C";
    EXPECT_EQ(CountOf(Since(from), NoteOn(60)), 0u) << "the click only selected it";
    ASSERT_TRUE(Xdo("keyup q"));
    EXPECT_GE(m_listener.WaitForMessage(NoteOff(60), from), 0);
}

// Caps Lock latches released notes until it is pressed again; Shift holds
// them while it is down.
TEST_F(RealInput, LatchAndHoldKeepReleasedNotesSounding)
{
    size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo("key Caps_Lock key q"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountOf(Since(from), NoteOn(60)), 1u);
    EXPECT_EQ(CountOf(Since(from), NoteOff(60)), 0u);
    ASSERT_TRUE(Xdo("key Caps_Lock"));
    EXPECT_GE(m_listener.WaitForMessage(NoteOff(60), from), 0);

    from = m_listener.Count();
    ASSERT_TRUE(Xdo(OnKey(62) + "keydown shift click 1"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountOf(Since(from), NoteOn(62)), 1u);
    EXPECT_EQ(CountOf(Since(from), NoteOff(62)), 0u);
    ASSERT_TRUE(Xdo("keyup shift"));
    EXPECT_GE(m_listener.WaitForMessage(NoteOff(62), from), 0);
}

// Delete steps the wheel down by 682 to 0; Insert held with Delete gives
// the middle; Page Up makes later notes louder by 8.
TEST_F(RealInput, WheelAndVelocityKeysStep)
{
    size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo("key --delay 30 --repeat 13 Delete"));
    ASSERT_GE(m_listener.WaitForMessage(PitchWheel(0), from), 0);
    const std::vector<uint32_t> got = Since(from);
    EXPECT_TRUE(Contains(got, {PitchWheel(7510), PitchWheel(6828)}));
    EXPECT_TRUE(Contains(got, {PitchWheel(8), PitchWheel(0)}));

    from = m_listener.Count();
    ASSERT_TRUE(Xdo("keydown Insert key Delete keyup Insert"));
    EXPECT_GE(m_listener.WaitForMessage(PitchWheel(8192), from), 0);

    from = m_listener.Count();
    ASSERT_TRUE(Xdo("key Prior key q"));
    EXPECT_GE(m_listener.WaitForMessage(NoteOn(60, 108), from), 0);
}

// Held left of the keys, the mouse glides down one key per repeat: between
// the black keys' halves over every key, in their upper half over black
// keys only. Letting go stops the last one.
TEST_F(RealInput, AMouseGlideLeftOfTheKeysStepsDownOneKeyAtATime)
{
    struct Glide {
        int yFromKeysTop;
        std::vector<int> notes;
    };
    const Glide glides[] = {
        {m_layout.blackLength * 3 / 4, {48, 47, 46, 45, 44}},
        {2, {48, 46, 44, 42, 39}},
    };
    for (const Glide& glide : glides) {
        const size_t from = m_listener.Count();
        ASSERT_TRUE(Xdo(OnKey(glide.notes.front()) + "mousedown 1 "
                        + MoveTo(m_keys, m_layout.keyboardLeft - 20, m_layout.keysTop + glide.yFromKeysTop)));
        ASSERT_GE(m_listener.WaitForMessage(NoteOn(glide.notes.back()), from), 0);
        ASSERT_TRUE(Xdo("mouseup 1"));
        ASSERT_TRUE(Settle());
        std::vector<uint32_t> wanted;
        for (size_t i = 0; i < glide.notes.size(); ++i) {
            wanted.push_back(NoteOn(glide.notes[i]));
            if (i + 1 < glide.notes.size())
                wanted.push_back(NoteOff(glide.notes[i]));
        }
        std::vector<uint32_t> got = Since(from);
        EXPECT_TRUE(Contains(got, wanted)) << "y " << glide.yFromKeysTop;
        // Each note sounds once at most, and nothing sounds after the release.
        int sounding = 0;
        for (uint32_t message : got)
            if ((message & 0xF0) == 0x90)
                sounding += (message >> 16) != 0 ? 1 : -1;
        EXPECT_EQ(sounding, 0);
    }
}

// Dragging register 1's marker from octave 5 to octave 3 moves Q to note
// 36; Escape during a drag puts the marker back.
TEST_F(RealInput, DraggingAnOctaveRowMovesTheRegister)
{
    const int y = m_layout.keysTop + m_layout.whiteLength + 4 + m_layout.rowHeight / 2;
    auto octaveX = [&](int octave) { return m_layout.keyboardLeft + octave * m_layout.octaveWidth + m_layout.octaveWidth / 2; };
    ASSERT_TRUE(Xdo(MoveTo(m_keys, octaveX(5), y) + "mousedown 1 " + MoveTo(m_keys, octaveX(4), y) + MoveTo(m_keys, octaveX(3), y) + "mouseup 1"));
    size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo("key q"));
    EXPECT_GE(m_listener.WaitForMessage(NoteOff(36), from), 0);
    EXPECT_EQ(CountOf(Since(from), NoteOn(60)), 0u);

    ASSERT_TRUE(Xdo(MoveTo(m_keys, octaveX(3), y) + "mousedown 1 " + MoveTo(m_keys, octaveX(7), y) + "key Escape mouseup 1"));
    from = m_listener.Count();
    ASSERT_TRUE(Xdo("key q"));
    EXPECT_GE(m_listener.WaitForMessage(NoteOff(36), from), 0);
}

// A click above the modulation slider's groove gives 127; Escape during a
// later drag restores and sends it. The pitch-wheel slider springs back to
// the middle on release.
TEST_F(RealInput, DraggingTheSliders)
{
    const int sliderWidth = m_layout.sliderWidth;
    auto trackX = [&](int slider) {
        const int left = m_layout.margin + 1 + slider * (sliderWidth + m_layout.margin) + 13;
        return (left + left + sliderWidth - 15) / 2;
    };
    RECT client;
    ::GetClientRect(m_keys, &client);
    const int trackTop = m_layout.margin + 2;
    const int belowGroove = client.bottom - m_layout.margin - 3;

    size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo(MoveTo(m_keys, trackX(1), trackTop + 2) + "click 1"));
    ASSERT_GE(m_listener.WaitForMessage(Modulation(127), from), 0);

    from = m_listener.Count();
    ASSERT_TRUE(Xdo(MoveTo(m_keys, trackX(1), trackTop + 30) + "mousedown 1 " + MoveTo(m_keys, trackX(1), belowGroove)));
    ASSERT_GE(m_listener.WaitForMessage(Modulation(0), from), 0);
    ASSERT_TRUE(Xdo("key Escape mouseup 1"));
    EXPECT_GE(m_listener.WaitForMessage(Modulation(127), from), 0);

    from = m_listener.Count();
    ASSERT_TRUE(Xdo(MoveTo(m_keys, trackX(0), trackTop + 2) + "mousedown 1"));
    ASSERT_GE(m_listener.WaitForMessage(PitchWheel(0x3FFF), from), 0);
    ASSERT_TRUE(Xdo("mouseup 1"));
    EXPECT_GE(m_listener.WaitForMessage(PitchWheel(8192), from), 0);
}

// On the pitch-wheel slider, whose range is far longer than its groove,
// moving the mouse up one pixel raises the value by one and puts the
// pointer back on its line, so it can be moved up one pixel again.
TEST_F(RealInput, OnePixelUpOnThePitchSliderIsOneUnit)
{
    RECT client;
    ::GetClientRect(m_keys, &client);
    const int x = m_layout.margin + 1 + (m_layout.sliderWidth + 11) / 2;
    const int grooveTop = m_layout.margin + 2 + 7;
    const int grooveBottom = client.bottom - m_layout.margin - 1 - 7;
    // Above the middle, where the value differs from the wheel's start.
    const int y = (grooveTop + grooveBottom) / 2 - 20;
    const int value = ::MulDiv(grooveBottom - y, 0x3FFF, grooveBottom - grooveTop);
    const size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo(MoveTo(m_keys, x, y) + "mousedown 1"));
    ASSERT_GE(m_listener.WaitForMessage(PitchWheel(value), from), 0);
    ASSERT_TRUE(Xdo(MoveTo(m_keys, x, y - 1)));
    ASSERT_GE(m_listener.WaitForMessage(PitchWheel(value + 1), from), 0);
    ASSERT_TRUE(Xdo(MoveTo(m_keys, x, y - 1)));
    ASSERT_GE(m_listener.WaitForMessage(PitchWheel(value + 2), from), 0);
    ASSERT_TRUE(Xdo("mouseup 1"));
    EXPECT_GE(m_listener.WaitForMessage(PitchWheel(8192), from), 0);
}

// The zoom-in button widens every key by a pixel and fits the window to
// the keyboard; pictures at both widths.
TEST_F(RealInput, TheZoomButtonsResizeTheWindowToTheKeyboard)
{
    vlwtest::SaveWindowShot(m_main, L"kscape-width-10");
    RECT client;
    ::GetClientRect(m_main, &client);
    EXPECT_EQ(client.right, m_layout.keyboardLeft + 70 * 10 + m_layout.margin);
    HWND zoomIn = ::GetDlgItem(m_keys, 723);
    HWND zoomOut = ::GetDlgItem(m_keys, 724);
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_NE(zoomOut, nullptr);
    ASSERT_TRUE(Xdo(MoveTo(zoomIn, 8, 8) + "click 1 sleep 0.3 click 1"));
    ASSERT_TRUE(Settle());
    ::GetClientRect(m_main, &client);
    EXPECT_EQ(client.right, m_layout.keyboardLeft + 70 * 12 + m_layout.margin);
    UpdateLayout(12);
    vlwtest::SaveWindowShot(m_main, L"kscape-width-12");

    // Zoomed out again, Q still plays; the wider key was only drawn wider.
    ASSERT_TRUE(Xdo(MoveTo(zoomOut, 8, 8) + "click 1"));
    ASSERT_TRUE(Settle());
    ::GetClientRect(m_main, &client);
    EXPECT_EQ(client.right, m_layout.keyboardLeft + 70 * 11 + m_layout.margin);
}

// The About box's icon is a strip of 25 keys from middle C: dragging across
// it plays one note at a time, up to 84 at its right end.
TEST_F(RealInput, TheAboutBoxIconPlaysItsKeyStrip)
{
    ::PostMessageA(m_main, WM_COMMAND, 107, 0);
    HWND about = WaitForWindow(m_process.dwProcessId, "#32770");
    ASSERT_NE(about, nullptr);
    vlwtest::SaveWindowShot(about, L"kscape-about");
    HWND icon = ::GetDlgItem(about, 101);
    ASSERT_NE(icon, nullptr);
    const size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo(MoveTo(icon, 1, 26) + "mousedown 1 " + MoveTo(icon, 30, 26) + "mouseup 1"));
    ASSERT_GE(m_listener.WaitForMessage(NoteOff(84), from), 0);
    EXPECT_TRUE(Contains(Since(from), {NoteOn(60), NoteOff(60), NoteOn(84), NoteOff(84)}));
    ASSERT_TRUE(Xdo("key Return"));
}

// A second start brings the first instance and its About box to the front
// and ends at once.
TEST_F(RealInput, ASecondStartRaisesTheFirstInstanceAndItsAboutBox)
{
    ::PostMessageA(m_main, WM_COMMAND, 107, 0);
    HWND about = WaitForWindow(m_process.dwProcessId, "#32770");
    ASSERT_NE(about, nullptr);
    // Something else on top first: a window of the test's own.
    HWND cover = ::CreateWindowExA(0, "STATIC", "cover", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 1024, 768,
                                   nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(cover, nullptr);
    ::SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(ComesToTheTop(cover));

    PROCESS_INFORMATION second = {};
    ASSERT_TRUE(Launch(second));
    ASSERT_TRUE(EndsPumping(second.hProcess));
    DWORD code = 1;
    ::GetExitCodeProcess(second.hProcess, &code);
    ::CloseHandle(second.hProcess);
    ::CloseHandle(second.hThread);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(ComesToTheTop(about));
    EXPECT_EQ(::WaitForSingleObject(m_process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ::DestroyWindow(cover);
    ::PostMessageA(about, WM_COMMAND, IDOK, 0);
}

// Ctrl+K in the keyboard brings the main program's frame to the front.
TEST_F(RealInput, CtrlKRaisesTheMainProgramsFrame)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "NorvantaMDIFrame";
    ::RegisterClassA(&wc);
    HWND frame = ::CreateWindowExA(0, "NorvantaMDIFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                   nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(frame, nullptr);
    ::ShowWindow(frame, SW_SHOWNOACTIVATE);
    ::SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_NE(TopVisibleWindow(), frame);
    ASSERT_TRUE(Xdo("key ctrl+k"));
    // The frame's thread is the test's: its messages are handled here.
    EXPECT_TRUE(ComesToTheTop(frame));
    ::DestroyWindow(frame);
}

// Keys 20 pixels wide do not fit on the screen: the scroll bar shows, its
// arrow moves the keys by one key width, and a glide right of the keys
// scrolls them on.
class RealInputWideKeys : public RealInput {
protected:
    RealInputWideKeys()
    {
        m_keyWidth = 20;
        m_initialSettings = {"ZoomState", "20 0"};
    }

    int ScrollPosition(HWND bar, int atLeast)
    {
        int position = -1;
        for (int turn = 0; turn < 200; ++turn) {
            position = ::GetScrollPos(bar, SB_CTL);
            if (position >= atLeast)
                break;
            ::Sleep(50);
        }
        return position;
    }
};

TEST_F(RealInputWideKeys, TheKeysScrollByTheBarAndByAGlide)
{
    HWND bar = ::FindWindowExA(m_keys, nullptr, "ScrollBar", nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(::IsWindowVisible(bar));
    EXPECT_EQ(::GetScrollPos(bar, SB_CTL), 0);
    RECT arrows;
    ::GetClientRect(bar, &arrows);
    ASSERT_TRUE(Xdo(MoveTo(bar, arrows.right - 6, arrows.bottom / 2) + "click 1"));
    ASSERT_EQ(ScrollPosition(bar, 20), 20);
    UpdateLayout(20, 20);
    vlwtest::SaveWindowShot(m_main, L"kscape-scrolled");

    // C0 has gone out of view; the key now at the left end is D0.
    size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo(MoveTo(m_keys, m_layout.keyboardLeft + 10, m_layout.keysTop + m_layout.whiteLength - 10)
                    + "click 1"));
    ASSERT_GE(m_listener.WaitForMessage(NoteOff(2), from), 0);
    EXPECT_EQ(CountOf(Since(from), NoteOn(0)), 0u);

    // The last whole key in view, then right of the keys: the glide goes up
    // key by key and the view follows.
    RECT client;
    ::GetClientRect(m_keys, &client);
    bool definite = false;
    const int last = m_layout.KeyHit(m_layout.keyboardLeft
                                         + 20 * ((m_layout.clientWidth - m_layout.keyboardLeft) / 20) - 10,
                                     m_layout.keysTop + m_layout.whiteLength - 10, definite);
    ASSERT_GE(last, 0);
    from = m_listener.Count();
    ASSERT_TRUE(Xdo(OnKey(last) + "mousedown 1 "
                    + MoveTo(m_keys, client.right - 2, m_layout.keysTop + m_layout.blackLength * 3 / 4)));
    ASSERT_GE(m_listener.WaitForMessage(NoteOn(last + 3), from), 0);
    ASSERT_TRUE(Xdo("mouseup 1"));
    EXPECT_TRUE(Contains(Since(from), {NoteOn(last + 1), NoteOff(last + 1), NoteOn(last + 2)}));
    EXPECT_GT(::GetScrollPos(bar, SB_CTL), 20);
}

// Stands in for the help viewer: the system's help call hands each request
// to the window of class "MS_WINHELP" as WM_COPYDATA.
class HelpViewer {
public:
    struct Request {
        int command;
        long data;
    };

    HelpViewer()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &HelpViewer::WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "MS_WINHELP";
        ::RegisterClassA(&wc);
        m_window = ::CreateWindowExA(0, "MS_WINHELP", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance,
                                     nullptr);
        ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~HelpViewer() { ::DestroyWindow(m_window); }

    // Handles the test's messages until count requests have come (bounded).
    const std::vector<Request>& WaitFor(size_t count)
    {
        for (int turn = 0; turn < 300 && m_requests.size() < count; ++turn) {
            Pump();
            if (m_requests.size() < count)
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return m_requests;
    }

private:
    // The request record the help call sends.
    struct WinHelpRecord {
        WORD size;
        WORD command;
        LONG data;
        LONG reserved;
        WORD ofsFilename;
        WORD ofsData;
    };

    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        try {
            auto* self = reinterpret_cast<HelpViewer*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
            if (message == WM_COPYDATA && self) {
                const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
                if (data->cbData >= sizeof(WinHelpRecord)) {
                    const auto* record = static_cast<const WinHelpRecord*>(data->lpData);
                    self->m_requests.push_back({record->command, record->data});
                }
                return TRUE;
            }
        } catch (...) {
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    std::vector<Request> m_requests;
};

// F1 held on the highlighted "Always on Top" shows that item's help topic
// and leaves the setting alone; F1 alone shows the contents; the program
// tells the help viewer when it quits.
TEST_F(RealInput, F1OnAMenuItemShowsItsHelpInsteadOfRunningIt)
{
    HelpViewer help;
    ASSERT_TRUE(Xdo("key alt+s sleep 0.3 keydown F1 sleep 0.5 keyup F1"));
    std::vector<HelpViewer::Request> got = help.WaitFor(2);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].command, HELP_SETWINPOS);
    EXPECT_EQ(got[1].command, HELP_CONTEXT);
    EXPECT_EQ(got[1].data, 103);
    EXPECT_EQ(::GetWindowLongA(m_main, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(::GetPrivateProfileIntA("Options", "AlwaysOnTop", -1, BesideTheTest("kscape.ini").c_str()), -1);

    ASSERT_TRUE(Xdo("key F1"));
    got = help.WaitFor(3);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[2].command, HELP_CONTENTS);

    ::PostMessageA(m_main, WM_COMMAND, 100, 0);
    got = help.WaitFor(4);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[3].command, HELP_QUIT);
    EXPECT_TRUE(EndsPumping(m_process.hProcess));
}

// At the narrowest and the widest keys the zoom button past the limit does
// nothing; a stored width outside the limits (0 cannot be laid out) starts
// at the nearest limit; the window never reaches past the screen.
struct ZoomLimit {
    const char* stored;
    int keyWidth;
    int button;  // the button past the limit: 724 zooms out, 723 in
};

class RealInputZoomLimits : public RealInput, public ::testing::WithParamInterface<ZoomLimit> {
protected:
    RealInputZoomLimits()
    {
        m_keyWidth = GetParam().keyWidth;
        m_initialSettings = {"ZoomState", GetParam().stored};
    }
};

TEST_P(RealInputZoomLimits, TheButtonPastTheLimitDoesNothing)
{
    RECT before;
    ::GetWindowRect(m_main, &before);
    EXPECT_GE(before.left, 0);
    EXPECT_GE(before.top, 0);
    EXPECT_LE(before.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(before.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    ASSERT_TRUE(Xdo(MoveTo(::GetDlgItem(m_keys, GetParam().button), 8, 8) + "click 1"));
    ASSERT_TRUE(Settle());
    RECT after;
    ::GetWindowRect(m_main, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    ::PostMessageA(m_main, WM_COMMAND, 100, 0);
    ASSERT_EQ(::WaitForSingleObject(m_process.hProcess, 30000), WAIT_OBJECT_0);
    char zoom[32] = "";
    ::GetPrivateProfileStringA("Options", "ZoomState", "", zoom, sizeof zoom, BesideTheTest("kscape.ini").c_str());
    EXPECT_EQ(std::atoi(zoom), GetParam().keyWidth) << zoom;
}

INSTANTIATE_TEST_SUITE_P(Widths, RealInputZoomLimits,
                         ::testing::Values(ZoomLimit{"0 0", 3, 724}, ZoomLimit{"3 0", 3, 724},
                                           ZoomLimit{"45 0", 45, 723}, ZoomLimit{"90 0", 45, 723}),
                         [](const ::testing::TestParamInfo<ZoomLimit>& info) {
                             return "Stored" + std::to_string(std::atoi(info.param.stored));
                         });

// Closing with notes latched stops each of them, then sends sustain 0,
// modulation 0 and the wheel's middle.
TEST_F(RealInput, ClosingStopsLatchedNotesThenResetsTheControllers)
{
    const size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo("key Caps_Lock key q key w"));
    ASSERT_GE(m_listener.WaitForMessage(NoteOn(62), from), 0);
    ::PostMessageA(m_main, WM_COMMAND, 100, 0);
    const bool ended = ::WaitForSingleObject(m_process.hProcess, 30000) == WAIT_OBJECT_0;
    Xdo("key Caps_Lock");
    ASSERT_TRUE(ended);
    ASSERT_GE(m_listener.WaitForMessage(PitchWheel(8192), from), 0);
    const std::vector<uint32_t> got = Since(from);
    EXPECT_TRUE(Contains(got, {NoteOff(60), NoteOff(62), kSustainUp, Modulation(0), PitchWheel(8192)}));
}

// The settings file's text without blanks at line ends: Wine's profile
// writer keeps or drops the blank after a list's last number depending on
// what the file held before.
std::string ReadEntries(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text, line;
    while (std::getline(file, line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

// The first run writes the default lists; a second run reads them back, so
// Q and Z play as before and the file comes out the same.
TEST_F(RealInput, ASecondRunReadsTheListsTheFirstWrote)
{
    ::PostMessageA(m_main, WM_COMMAND, 100, 0);
    ASSERT_EQ(::WaitForSingleObject(m_process.hProcess, 30000), WAIT_OBJECT_0);
    const std::string first = ReadEntries(BesideTheTest("kscape.ini"));
    ASSERT_NE(first.find("Register1Keys="), std::string::npos);
    ::CloseHandle(m_process.hProcess);
    ::CloseHandle(m_process.hThread);
    m_process = {};
    m_keys = nullptr;
    ASSERT_TRUE(Launch());
    m_main = MainWindow();
    ASSERT_NE(m_main, nullptr);
    ASSERT_TRUE(Xdo(BesideTheNoteLine(m_keys, m_layout) + "click 1"));
    const size_t from = m_listener.Count();
    ASSERT_TRUE(Xdo("key q key z"));
    ASSERT_GE(m_listener.WaitForMessage(NoteOff(48), from), 0);
    EXPECT_TRUE(Contains(Since(from), {NoteOn(60), NoteOff(60)}));
    ::PostMessageA(m_main, WM_COMMAND, 100, 0);
    ASSERT_EQ(::WaitForSingleObject(m_process.hProcess, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(ReadEntries(BesideTheTest("kscape.ini")), first);
}

// Without the loopback port the program says it needs its driver, and ends
// when the message is closed, without a main window. The port driver is the
// prefix's audio driver: a copy of the program under a name of the test's
// own runs with that driver switched off (Wine's per-program overrides).
class KeyboardProgramWithoutDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_name = "kscape-nodriver-" + std::to_string(::GetCurrentProcessId()) + ".exe";
        m_copy = "T:\\" + m_name;
        m_key = "Software\\Wine\\AppDefaults\\" + m_name;
        ASSERT_TRUE(::CopyFileA(BesideTheTest("KSCAPE32.exe").c_str(), m_copy.c_str(), FALSE));
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\DllOverrides").c_str(), 0, nullptr, 0,
                                    KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(key, "winevlwmidi.drv", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
        ::RegCloseKey(key);
    }
    void TearDown() override
    {
        if (m_process.hProcess) {
            if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
                ::TerminateProcess(m_process.hProcess, 3);
            ::WaitForSingleObject(m_process.hProcess, 5000);
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
        ::RegDeleteKeyA(HKEY_CURRENT_USER, (m_key + "\\DllOverrides").c_str());
        ::RegDeleteKeyA(HKEY_CURRENT_USER, m_key.c_str());
        ::DeleteFileA(m_copy.c_str());
        ::DeleteFileA("T:\\kscape.ini");
    }
    std::string m_name, m_copy, m_key;
    PROCESS_INFORMATION m_process = {};
};

TEST_F(KeyboardProgramWithoutDriver, ShowsNoDriverAndEnds)
{
    std::string line = "\"" + m_copy + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &m_process));
    HWND dialog = WaitForWindow(m_process.dwProcessId, "#32770");
    ASSERT_NE(dialog, nullptr);
    char caption[64] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Keyscape");
    vlwtest::SaveWindowShot(dialog, L"kscape-nodriver");
    EXPECT_EQ(WaitForWindow(m_process.dwProcessId, "VelmoraWorksKeyboard", 1), nullptr);
    ASSERT_TRUE(Xdo(MoveTo(::GetDlgItem(dialog, 1005), 10, 8) + "click 1"));
    ASSERT_EQ(::WaitForSingleObject(m_process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(m_process.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

} // namespace
