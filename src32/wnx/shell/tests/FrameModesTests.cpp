// The frame's layout with the control bar on each side, the status bar's
// messages and its blinking wait mode, closing and Windows ending, dropped
// files, full-frame mode, and window placements kept inside the screen.
#include "src32/wnx/shell/tests/FrameFixture.h"

#include <shlobj.h>

#include <cstring>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/frame/DroppedFiles.h"
#include "src32/wnx/shell/frame/FrameLayout.h"
#include "src32/wnx/shell/frame/FrameSession.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/frame/FullFrame.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/StartOptions.h"
#include "src32/wnx/shell/nxinit/WindowPlacement.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/shots/WindowShot.h"

// Rectangles compared and printed in the expectations below.
static bool operator==(const RECT& a, const RECT& b)
{
    // RECT is a plain C structure without a comparison of its own, and EXPECT_EQ needs one. All
    // four edges have to match exactly.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Both operators stand in the global namespace because RECT does. The templates of googletest find
// them by argument-dependent lookup, which would not look into the unnamed namespace below.
// Without this one a failure would print the rectangle as raw bytes.
static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

// Adds to the frame fixture the cleaning up of the program-wide state that these tests change: the
// playing flag, the wait mode, three replaceable hooks and the control bar's window.
class FrameModes : public FrameFixture
{
protected:
    void TearDown() override
    {
        // These are globals of the process, and a failed ASSERT leaves a test before its own
        // closing lines. Resetting them here keeps one failure from spreading to the tests that
        // follow.
        g_bPlaying = 0;
        EndStatusCancelMode();
        // The three hooks go back to plain behaviour: dropped files are given to the open command,
        // the bar has a default place, and there is no current song.
        DroppedFileOpener = OpenFileCommand;
        ControlBarPlacement = [] { return ControlBarPlace(); };
        CurrentSongPath = [] { return std::string(); };
        // The test creates the bar without an owner, so destroying the frame would not take it
        // along. It goes first, and its handle is cleared so that later code does not find a dead
        // window.
        if (ControlBarWindow)
            ::DestroyWindow(ControlBarWindow);
        ControlBarWindow = nullptr;
        FrameFixture::TearDown();
    }

    // Gives a child's rectangle in the frame's client coordinates, the form in which the layout is
    // expected. Call it after ShowFrame: with m_frame still null the mapping would leave screen
    // coordinates.
    RECT ChildRect(HWND child) const
    {
        // A RECT is laid out as two POINTs, so the call below maps both corners in one go, which
        // is what its count of 2 means.
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_frame, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

// A drop of files as the shell hands it over.
HDROP MakeDrop(const std::vector<std::string>& files)
{
    // The block holds the header, each name with its closing null, and one more null that ends the
    // list. For the single file C:\Songs\first.wrk that is 20 + 19 + 1 = 40 bytes.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& file : files)
        size += file.size() + 1;
    // The zero fill supplies the final null of the list and leaves fWide at FALSE, which marks the
    // names as ANSI text.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The offset of the first name, counted from the start of the header.
    drop->pFiles = sizeof(DROPFILES);
    char* at = reinterpret_cast<char*>(drop + 1);
    for (const std::string& file : files)
    {
        // The count includes the closing null, so the next name begins right behind it.
        std::memcpy(at, file.c_str(), file.size() + 1);
        at += file.size() + 1;
    }
    ::GlobalUnlock(memory);
    // The block is not freed here. By the rules of WM_DROPFILES the window that receives the
    // handle releases it with DragFinish.
    return static_cast<HDROP>(memory);
}

TEST(FrameLayoutOf, TheClientMakesRoomForTheControlBarOnEachSide)
{
    const int menu = 20, strip = 25; // the strip is 5/4 of the menu height
    // The expected rectangles below are built from strip, so the test stops here if 20 * 5 / 4 =
    // 25 does not hold.
    ASSERT_EQ(strip, StatusStripHeight(menu));
    struct Case
    {
        ControlBarDock dock;
        int barWidth, barHeight;
        RECT client, bar;
    };
    // In a frame of 800 x 600 the strip leaves the client 575 rows. A bottom bar of 40 sits on the
    // strip, from 535 to 575, and the client ends at 535. A right bar of 90 starts at 800 - 90 =
    // 710. Bars at the sides run the full 600 rows, past the strip, while the client beside them
    // still stops at 575.
    const Case cases[] = {
        {ControlBarFloating, 300, 40, {0, 0, 800, 600 - strip}, {0, 0, 0, 0}},
        {ControlBarTop, 800, 40, {0, 40, 800, 600 - strip}, {0, 0, 800, 40}},
        {ControlBarBottom, 800, 40, {0, 0, 800, 600 - strip - 40}, {0, 600 - strip - 40, 800, 600 - strip}},
        {ControlBarLeft, 90, 600, {90, 0, 800, 600 - strip}, {0, 0, 90, 600}},
        {ControlBarRight, 90, 600, {0, 0, 710, 600 - strip}, {710, 0, 800, 600}},
        // A bar larger than the frame is cut to it.
        {ControlBarTop, 1200, 40, {0, 40, 800, 600 - strip}, {0, 0, 800, 40}},
    };
    for (const Case& c : cases)
    {
        ControlBarPlace bar;
        bar.dock = c.dock;
        bar.width = c.barWidth;
        bar.height = c.barHeight;
        const FrameLayout layout = ComputeFrameLayout(800, 600, bar, menu);
        EXPECT_EQ(c.dock != ControlBarFloating, layout.docked) << c.dock;
        EXPECT_EQ(c.client, layout.client) << c.dock;
        // A floating bar has no place in the layout, so the zeros in its row are not compared.
        if (layout.docked)
        {
            EXPECT_EQ(c.bar, layout.controlBar) << c.dock;
        }
    }
}

TEST_F(FrameModes, TheWindowsAreLaidOutWithTheBarDockedLeftAndTheStatusBarInItsStrip)
{
    // The bar and its placement are set up before the frame is created, so that the first layout
    // already finds them. A plain STATIC pop-up is enough, since it is only moved and measured
    // here.
    ControlBarWindow = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "bar", WS_POPUP | WS_VISIBLE, 0, 0, 90, 300,
                                         nullptr, nullptr, nullptr, nullptr);
    ControlBarPlacement = [] {
        ControlBarPlace place;
        place.dock = ControlBarLeft;
        place.width = 90;
        place.height = 300;
        return place;
    };
    ASSERT_NE(nullptr, ShowFrame());
    RECT area;
    ::GetClientRect(m_frame, &area);
    // The heights are taken from the running system instead of fixed numbers, so the expectations
    // hold for any menu size.
    const int menu = ::GetSystemMetrics(SM_CYMENU);
    const int strip = StatusStripHeight(menu);

    const RECT client = ChildRect(MdiClientWindow);
    EXPECT_EQ((RECT{90, 0, area.right, area.bottom - strip}), client);
    RECT bar;
    ::GetWindowRect(ControlBarWindow, &bar);
    // The bar is a pop-up and is measured on the screen, so the frame's client corner is turned
    // into screen coordinates to compare with it.
    POINT origin = {0, 0};
    ::ClientToScreen(m_frame, &origin);
    EXPECT_EQ(origin.x, bar.left);
    EXPECT_EQ(origin.y, bar.top);

    const RECT status = ChildRect(StatusBarWindow);
    // The status bar is as high as a menu, centred in the strip and set in by one average
    // character on both sides. With a menu of 20 and a strip of 25 the gap above it is (25 - 20) /
    // 2 = 2, so it runs from 23 to 3 rows above the client's bottom edge.
    EXPECT_EQ((RECT{AveCharWidth, area.bottom - strip + (strip - menu) / 2, area.right - AveCharWidth,
                    area.bottom - strip + (strip - menu) / 2 + menu}),
              status);

    // Moving the frame takes the docked bar along.
    RECT frame;
    ::GetWindowRect(m_frame, &frame);
    ::SetWindowPos(m_frame, nullptr, frame.left + 30, frame.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::GetWindowRect(ControlBarWindow, &bar);
    // Windows moves children with their parent but not a separate pop-up, so the frame has to move
    // the bar itself. The origin was taken before the move, hence the added 30 and 20.
    EXPECT_EQ(origin.x + 30, bar.left);
    EXPECT_EQ(origin.y + 20, bar.top);
}

TEST_F(FrameModes, MessagesAndTheBlinkingWaitTextInTheStatusBar)
{
    ASSERT_NE(nullptr, ShowFrame());
    MsgLine("Track %d of %s", 3, "Song");
    EXPECT_TRUE(StatusSimple());
    EXPECT_EQ("Track 3 of Song", StatusText());
    // Longer than the status line takes: of the 400 characters the first 255 are expected back.
    const std::string longLine(400, 'x');
    MsgLine("%s", longLine.c_str());
    EXPECT_EQ(std::string(255, 'x'), StatusText());
    // A null text ends simple mode and brings back the normal parts.
    MsgLine(nullptr);
    EXPECT_FALSE(StatusSimple());

    BeginStatusCancelMode();
    EXPECT_TRUE(IsStatusCancelMode());
    // The MDI client is disabled during the wait, so the song windows take no input; the end of
    // the mode has to enable it again.
    EXPECT_FALSE(::IsWindowEnabled(MdiClientWindow));
    EXPECT_EQ("Press ESCAPE to cancel. . . .", StatusText());
    SetStatusCancelText(" waiting for sync");
    EXPECT_EQ("Press ESCAPE to cancel. . . . waiting for sync", StatusText());

    // Four ticks shown, one hidden, on the frame's 300 ms timer.
    std::string shown;
    // The ticks are sent straight to the frame, and the loop pumps no messages, so ticks of the
    // real timer cannot mix in and the result does not depend on speed.
    for (int tick = 0; tick < 10; ++tick)
    {
        ::SendMessageA(m_frame, WM_TIMER, 1, 0);
        shown += StatusTextShown() ? '1' : '0';
    }
    // The text is hidden at ticks 4 and 9, five apart. Only three ticks show it before the first
    // gap.
    EXPECT_EQ("1110111101", shown);
    // From here on the text has to stay visible even though ticks keep coming. Six of them are
    // more than one five-tick cycle, so a hidden tick could not be missed.
    StopStatusBlink();
    shown.clear();
    for (int tick = 0; tick < 6; ++tick)
    {
        ::SendMessageA(m_frame, WM_TIMER, 1, 0);
        shown += StatusTextShown() ? '1' : '0';
    }
    EXPECT_EQ("111111", shown);

    // Closing and the menu keys are refused while it waits.
    ::SendMessageA(m_frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(m_frame));

    // Older messages are removed first, so that the polls below are decided by the two posted keys
    // alone.
    Drain();
    ::PostMessageA(StatusBarWindow, WM_KEYDOWN, 'A', 0);
    // Another key does not cancel the wait; Escape, posted next, does.
    EXPECT_EQ(0, PollStatusCancel());
    ::PostMessageA(StatusBarWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(1, PollStatusCancel());

    EndStatusCancelMode();
    EXPECT_FALSE(IsStatusCancelMode());
    EXPECT_TRUE(::IsWindowEnabled(MdiClientWindow));
    EXPECT_FALSE(StatusSimple());
    // Once the mode has ended, a poll reports no cancel.
    EXPECT_EQ(0, PollStatusCancel());
}

TEST_F(FrameModes, ClosingWaitsForStopAndWindowsEndingLeavesTheRestartNote)
{
    ASSERT_NE(nullptr, ShowFrame());
    // Playing blocks both ways out: WM_CLOSE leaves the window standing, and WM_QUERYENDSESSION
    // answers 0, which tells Windows not to end the session.
    g_bPlaying = 1;
    ::SendMessageA(m_frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(m_frame));
    EXPECT_EQ(0, ::SendMessageA(m_frame, WM_QUERYENDSESSION, 0, 0));
    g_bPlaying = 0;
    EXPECT_EQ(1, ::SendMessageA(m_frame, WM_QUERYENDSESSION, 0, 0));

    const std::string runOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    ::SendMessageA(m_frame, WM_ENDSESSION, FALSE, 0); // only asked, not ending
    EXPECT_EQ("", StringValue(HKEY_CURRENT_USER, runOnce, "Norvanta Zelta Brix"));
    ::SendMessageA(m_frame, WM_ENDSESSION, TRUE, 0);
    // With no song open, the note is the program's path alone.
    EXPECT_EQ(ProgramPath(), StringValue(HKEY_CURRENT_USER, runOnce, "Norvanta Zelta Brix"));
    CurrentSongPath = [] { return std::string("C:\\Songs\\Night Drive.wrk"); };
    ::SendMessageA(m_frame, WM_ENDSESSION, TRUE, 0);
    // A path with a blank is quoted, so the next start reads it back whole.
    const std::string line = StringValue(HKEY_CURRENT_USER, runOnce, "Norvanta Zelta Brix");
    EXPECT_EQ(ProgramPath() + " \"C:\\Songs\\Night Drive.wrk\"", line);
    // Cutting off the program's path leaves what the next start would get as its arguments.
    // Parsing that has to give the song's path without the quotes.
    EXPECT_EQ("C:\\Songs\\Night Drive.wrk",
              ParseStartOptions(line.substr(ProgramPath().size()).c_str(), "PLAY", "ICON").file);

    // Low memory asks whether to clear the undo history.
    {
        // Answers the expected question with No. The ASSERT on the count comes before the text is
        // read, because Seen()[0] would not exist without a box.
        vlwtest::BoxAnswerer answers({IDNO});
        ::SendMessageA(m_frame, WM_COMPACTING, 0x8000, 0);
        ASSERT_EQ(1u, answers.Seen().size());
        EXPECT_EQ(Text(IDS_LOW_MEMORY_CLEAR_UNDO), answers.Seen()[0].text);
    }

    ::SendMessageA(m_frame, WM_CLOSE, 0, 0);
    // The same message that was refused during playing now destroys the frame.
    EXPECT_FALSE(::IsWindow(m_frame));
}

TEST_F(FrameModes, OneDroppedFileOpensAndTwoAreRefusedWithoutOpeningEither)
{
    ASSERT_NE(nullptr, ShowFrame());
    // Static, so that the lambda below can reach it without a capture. It outlives the test for
    // that reason and is emptied before use.
    static std::vector<std::string> opened;
    opened.clear();
    DroppedFileOpener = [](const char* path) {
        opened.push_back(path);
        return true;
    };

    ::SendMessageA(m_frame, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({"C:\\Songs\\first.wrk",
                                                                             "C:\\Songs\\second.mid"})),
                   0);
    // Not even the first of the two files may be opened; the refusal shows as a single message
    // box.
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ("Can accept only one file at a time.", s_boxes[0].text);

    // Cleared so that the check after the next drop sees only boxes caused by that drop.
    s_boxes.clear();
    ::SendMessageA(m_frame, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({"C:\\Songs\\first.wrk"})), 0);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ("C:\\Songs\\first.wrk", opened[0]);
    EXPECT_TRUE(s_boxes.empty());

    // A name longer than the 127 characters taken is cut, not overrun.
    opened.clear();
    // 3 + 200 + 4 = 207 characters. The first 127 are "C:\" and 124 times 'n', so the extension is
    // lost, and the cut name still reaches the opener.
    const std::string longName = "C:\\" + std::string(200, 'n') + ".wrk";
    ::SendMessageA(m_frame, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({longName})), 0);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(longName.substr(0, 127), opened[0]);
}

// The window that takes the frame over in the full-frame test: it shoots
// the frame once it is drawn, asks for the frame's system menu, and then
// ends the mode.
struct FullFrameProbe
{
    // What the probe saw while the mode was on. A window procedure has no object to store it in,
    // and the window's mode is over by the time the test looks, so the values are kept in statics.
    static bool menuGone, clientHidden, active, closeGreyed;
    static std::wstring shot;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        // The short delay lets the window be painted before the timer branch takes its picture.
        case WM_CREATE: ::SetTimer(window, 1, 50, nullptr); return 0;
        case WM_PAINT:
        {
            // BeginPaint also marks the area as drawn. Without it Windows would keep sending
            // WM_PAINT.
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            RECT area;
            ::GetClientRect(window, &area);
            ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            ::DrawTextA(dc, "Full-frame window", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            ::EndPaint(window, &paint);
            return 0;
        }
        // The timer is stopped first, so the steps below run once even if one of them lets further
        // messages through. They have to come before the mode is ended, since they record its
        // state.
        case WM_TIMER:
            ::KillTimer(window, 1);
            menuGone = ::GetMenu(FrameWindow) == nullptr;
            clientHidden = !::IsWindowVisible(MdiClientWindow);
            active = FullFrameActive != 0 && FullFrameWindow() == window;
            {
                // Sending WM_INITMENUPOPUP gives the frame the chance to update the items as if
                // the user had opened the menu; TRUE in the high word says that it is the system
                // menu. The state of Close is read after that.
                HMENU system = ::GetSystemMenu(FrameWindow, FALSE);
                ::SendMessageA(FrameWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
                closeGreyed = (::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
            }
            shot = vlwtest::SaveWindowShot(FrameWindow, L"frame-full-frame");
            // A null class name ends the mode, which lets the call that started it in the test
            // return.
            RunFullFrameWindow(nullptr);
            return 0;
        default: return ::DefWindowProcA(window, message, wParam, lParam);
        }
    }
};
// The flags start with the values that fail the test, so a probe whose timer never ran cannot pass
// for a good one.
bool FullFrameProbe::menuGone = false;
bool FullFrameProbe::clientHidden = false;
bool FullFrameProbe::active = false;
bool FullFrameProbe::closeGreyed = false;
std::wstring FullFrameProbe::shot;

TEST_F(FrameModes, AFullFrameWindowTakesTheClientAreaUntilItEndsTheMode)
{
    ASSERT_NE(nullptr, ShowFrame());
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_frame, L"frame-normal").empty());
    WNDCLASSA probe = {};
    probe.lpfnWndProc = FullFrameProbe::Proc;
    probe.hInstance = ::GetModuleHandleA(nullptr);
    probe.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    probe.lpszClassName = "FullFrameProbe";
    ::RegisterClassA(&probe);
    // Kept to check that the frame gets back this very menu, not merely some menu.
    HMENU menu = ::GetMenu(m_frame);

    // A class that cannot be created gives 0 and must leave the frame's menu in place.
    EXPECT_EQ(0, RunFullFrameWindow("NoSuchWindowClass"));
    EXPECT_EQ(menu, ::GetMenu(m_frame));

    // This returns after the probe has ended the mode from its timer, so the statics are filled by
    // the next line. The name has to match the class registered above.
    ASSERT_EQ(1, RunFullFrameWindow("FullFrameProbe"));
    EXPECT_TRUE(FullFrameProbe::active);
    EXPECT_TRUE(FullFrameProbe::menuGone);
    EXPECT_TRUE(FullFrameProbe::clientHidden);
    // The frame may not be closed from its system menu meanwhile.
    EXPECT_TRUE(FullFrameProbe::closeGreyed);
    EXPECT_FALSE(FullFrameProbe::shot.empty());
    // From here on the checks are about the way back: the flag, the menu, the MDI client shown and
    // enabled, and no full-frame window left.
    EXPECT_FALSE(FullFrameActive);
    EXPECT_EQ(menu, ::GetMenu(m_frame));
    EXPECT_TRUE(::IsWindowVisible(MdiClientWindow));
    EXPECT_TRUE(::IsWindowEnabled(MdiClientWindow));
    EXPECT_EQ(nullptr, FullFrameWindow());
    ::UnregisterClassA("FullFrameProbe", ::GetModuleHandleA(nullptr));
}

TEST_F(FrameModes, ASavedPlacementComesBackInsideTheScreen)
{
    // The virtual screen spans all monitors. Its left and top can be negative when a monitor
    // stands left of or above the main one, so the cases are built from them and not from 0.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    struct Case
    {
        const char* what;
        // Both rectangles of a case hold a width and a height where RECT names right and bottom.
        RECT saved; // left, top, width, height
        RECT restored;
    };
    // On a single screen of 1920 x 1080, the second case saves 2420, 1130 and gets back 1920 - 400
    // = 1520 and 1080 - 300 = 780, with the size kept. A window too large for the screen is cut to
    // 1920 x 1080 and starts at its corner.
    const Case cases[] = {
        {"inside", {left + 10, top + 20, 400, 300}, {left + 10, top + 20, 400, 300}},
        {"beyond the right and the bottom", {left + width + 500, top + height + 50, 400, 300},
         {left + width - 400, top + height - 300, 400, 300}},
        {"above and left of the screen", {left - 3000, top - 2000, 400, 300}, {left, top, 400, 300}},
        {"larger than the screen", {left + 50, top + 50, width * 2, height + 100}, {left, top, width, height}},
    };
    for (const Case& c : cases)
    {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        placement.showCmd = SW_SHOWNORMAL;
        // WINDOWPLACEMENT wants corners, so the width and height are added to the left and top
        // here.
        placement.rcNormalPosition = {c.saved.left, c.saved.top, c.saved.left + c.saved.right,
                                      c.saved.top + c.saved.bottom};
        SaveWindowPlacement("Placement Test", placement);
        // The start values match no expected size or show state, so a load that fills in nothing
        // fails the checks.
        int show = 0, x = 0, y = 0, w = 0, h = 0;
        LoadWindowPlacement("Placement Test", &show, &x, &y, &w, &h);
        EXPECT_EQ(SW_SHOWNORMAL, show) << c.what;
        // The load hands back a position and a size, which are packed into a RECT in the same
        // order as the case's own.
        EXPECT_EQ(c.restored, (RECT{x, y, w, h})) << c.what;
    }
}

} // namespace
