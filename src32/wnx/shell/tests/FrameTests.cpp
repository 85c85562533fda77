// The program's windows inside the test process: the frame with every
// top-level menu closing from File > Exit and from WM_CLOSE, the start-up
// of the application with its placement saved on the way out, and
// screenshots of the frame, splash, About box, Quick Start and tip of the
// day (saved as artifacts of the run).
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/ThreadDialog.h"

#include <vector>


#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/nxinit/Application.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/startup/AboutBox.h"
#include "src32/wnx/shell/startup/QuickStart.h"
#include "src32/wnx/shell/startup/Splash.h"
#include "src32/wnx/shell/tips/TipOfTheDay.h"
#include "tests/support/shots/WindowShot.h"
#include "src32/wnx/shell/tests/ProductKey.h"

namespace {

class Frame : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ASSERT_EQ(1, CreateGdiObjects());
        ASSERT_EQ(1, RegisterWindowClasses());
        // The notation font's message (no font file beside the test
        // program) is not what these tests look at.
        s_boxes.clear();
        s_shutDowns = 0;
        FrameShutDown = [] { ++s_shutDowns; };
    }
    void TearDown() override
    {
        FrameShutDown = nullptr;
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        drain();
        DeleteGdiObjects();
        ShellSandbox::TearDown();
    }
    static void drain()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    static int s_shutDowns;
};
int Frame::s_shutDowns = 0;

TEST_F(Frame, HasEveryTopLevelMenuAndClosesFromFileExitAndFromWmClose)
{
    const char* const kMenus[] = {"&File", "&Edit", "&View",    "&Insert", "&Realtime", "&GoTo",
                                  "&Track", "T&ools", "&Settings", "&Window", "&Help"};
    for (UINT closing : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)})
    {
        HWND frame = CreateFrameWindow(SW_SHOWNORMAL, 40, 40, 800, 560);
        ASSERT_NE(nullptr, frame);
        ::ShowWindow(frame, SW_SHOWNORMAL);
        ::UpdateWindow(frame);
        HMENU menu = ::GetMenu(frame);
        ASSERT_EQ(11, ::GetMenuItemCount(menu));
        for (int i = 0; i < 11; ++i)
        {
            char text[64] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            EXPECT_STREQ(kMenus[i], text);
            EXPECT_NE(nullptr, ::GetSubMenu(menu, i));
        }
        EXPECT_NE(nullptr, MdiClientWindow);
        char caption[64] = "";
        ::GetWindowTextA(frame, caption, sizeof caption);
        EXPECT_STREQ("Norvanta Zelta Brix", caption);
        if (closing == WM_COMMAND)
        {
            EXPECT_FALSE(vlwtest::SaveWindowShot(frame, L"frame").empty());
        }

        if (closing == WM_COMMAND)
            ::PostMessageA(frame, WM_COMMAND, CMD_FILE_EXIT, 0);
        else
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, RunMessageLoop());
        EXPECT_FALSE(::IsWindow(frame));
        EXPECT_EQ(nullptr, FrameWindow);
    }
    EXPECT_EQ(2, s_shutDowns);
}

TEST_F(Frame, TheApplicationStartsWithoutDialogsWhenTheyAreOffAndSavesItsPlacement)
{
    SetDwordValue(HKEY_CURRENT_USER, kProduct, "SplashDelay", 0);
    SetDwordValue(HKEY_CURRENT_USER, kProduct, "ShowQuickStart", 0);
    SetDwordValue(HKEY_CURRENT_USER, kProduct + "\\TipOfTheDay", "Show", 0);
    FrameShutDown = [] {
        ++s_shutDowns;
        TermApplication();
    };
    // An unknown letter before PLAY: one message for it; the missing song
    // is reported too and the program runs on.
    ASSERT_EQ(1, InitApplication("-XPLAY C:\\no-such-song.wrk", SW_SHOWNORMAL));
    ASSERT_NE(nullptr, FrameWindow);
    EXPECT_TRUE(::IsWindowVisible(FrameWindow));
    EXPECT_EQ(nullptr, SplashWindow());
    char unknown[64];
    std::snprintf(unknown, sizeof unknown, Text(IDS_UNKNOWN_OPTION).c_str(), 'X');
    ASSERT_GE(s_boxes.size(), 1u);
    EXPECT_EQ(unknown, s_boxes[0].text);
    int unknownBoxes = 0;
    for (const Box& box : s_boxes)
        unknownBoxes += box.text == unknown;
    EXPECT_EQ(1, unknownBoxes);
    EXPECT_NE(0u, ClipboardFormats[0]);

    ::PostMessageA(FrameWindow, WM_COMMAND, CMD_FILE_EXIT, 0);
    RunMessageLoop();
    EXPECT_EQ(1, s_shutDowns);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, (kProduct + "\\Window Placements").c_str(), 0,
                                             KEY_READ, &key));
    DWORD size = 0;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(key, "Main Window", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(20u, size);
    ::RegCloseKey(key);
}

TEST_F(Frame, SplashStaysForItsDelayOnTheClockItIsGiven)
{
    static DWORD now = 1000;
    static DWORD slept = 0;
    SplashClock = [] { return now; };
    SplashSleep = [](DWORD ms) { slept += ms; };
    ASSERT_EQ(1, ShowSplash(3000));
    HWND splash = SplashWindow();
    ASSERT_NE(nullptr, splash);
    RECT box;
    ::GetWindowRect(splash, &box);
    EXPECT_EQ(400, box.right - box.left); // the picture's size
    EXPECT_EQ(240, box.bottom - box.top);
    EXPECT_TRUE(::GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(vlwtest::SaveWindowShot(splash, L"splash").empty());

    // An error box takes it out of the topmost band while it shows.
    SetSplashTopmost(0);
    EXPECT_FALSE(::GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetSplashTopmost(1);

    now += 1200; // a fast start: it waits for the rest of the delay
    CloseSplash(0);
    EXPECT_EQ(1800u, slept);
    EXPECT_FALSE(::IsWindow(splash));

    slept = 0;
    ASSERT_EQ(1, ShowSplash(3000));
    now += 5000; // a slow start: it closes at once
    CloseSplash(0);
    EXPECT_EQ(0u, slept);
    SplashClock = [] { return ::GetTickCount(); };
    SplashSleep = [](DWORD ms) { ::Sleep(ms); };
}

TEST_F(Frame, AHugeSplashDelayIsBoundedToTheLongestWait)
{
    static DWORD slept = 0;
    SplashClock = [] { return static_cast<DWORD>(5000); };
    SplashSleep = [](DWORD ms) { slept += ms; };
    const DWORD delays[] = {0xFFFFFFFFu, 0x80000000u, kLongestSplashDelay + 1};
    for (DWORD delay : delays)
    {
        slept = 0;
        ASSERT_EQ(1, ShowSplash(delay));
        CloseSplash(0);
        EXPECT_EQ(kLongestSplashDelay, slept) << delay;
    }
    SplashClock = [] { return ::GetTickCount(); };
    SplashSleep = [](DWORD ms) { ::Sleep(ms); };
}

// Shoots the modal dialog this thread shows next and closes it with the
// given command.
struct DialogShooter
{
    static std::wstring s_name;
    static UINT s_closeWith;
    static std::wstring s_saved;
    static std::string s_caption;
    static int s_seen;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND dialog = VisibleThreadDialog();
        if (!dialog)
            return;
        // Shot once it has been up for a few turns of the dialog's loop, so
        // that it has been drawn.
        if (++s_seen < 4)
            return;
        ::KillTimer(nullptr, id);
        char caption[64] = "";
        ::GetWindowTextA(dialog, caption, sizeof caption);
        s_caption = caption;
        s_saved = vlwtest::SaveWindowShot(dialog, s_name);
        ::PostMessageA(dialog, WM_COMMAND, s_closeWith, 0);
    }
    static void Arm(const wchar_t* name, UINT closeWith)
    {
        s_name = name;
        s_closeWith = closeWith;
        s_saved.clear();
        s_caption.clear();
        s_seen = 0;
        ::SetTimer(nullptr, 0, 50, OnTimer);
    }
};
std::wstring DialogShooter::s_name;
UINT DialogShooter::s_closeWith = IDOK;
std::wstring DialogShooter::s_saved;
std::string DialogShooter::s_caption;
int DialogShooter::s_seen = 0;

TEST_F(Frame, TheFirstMinuteDialogsShowAndAreShot)
{
    HWND frame = CreateFrameWindow(SW_SHOWNORMAL, 40, 40, 800, 560);
    ASSERT_NE(nullptr, frame);
    ::ShowWindow(frame, SW_SHOWNORMAL);

    DialogShooter::Arm(L"about", IDOK);
    EXPECT_EQ(IDOK, ShowAboutBox(frame));
    EXPECT_EQ("About Norvanta Zelta Brix", DialogShooter::s_caption);
    EXPECT_FALSE(DialogShooter::s_saved.empty());

    DialogShooter::Arm(L"quickstart", IDOK);
    EXPECT_EQ(IDOK, OpenQuickStart(0));
    EXPECT_EQ("Norvanta Quick Start", DialogShooter::s_caption);
    EXPECT_FALSE(DialogShooter::s_saved.empty());

    // The tips file beside the program; OK keeps "Show" on.
    DialogShooter::Arm(L"tipoftheday", IDOK);
    EXPECT_EQ(IDOK, ShowTipOfTheDay(0));
    EXPECT_EQ("Tip of the Day", DialogShooter::s_caption);
    EXPECT_FALSE(DialogShooter::s_saved.empty());
    const std::string tipKey = kProduct + "\\TipOfTheDay";
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, tipKey, "Show"));
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, tipKey, "NextFascinatingTip"));

    // Cancel leaves "Show" alone; with it off the start-up skips the
    // dialog, the Help menu's command does not.
    SetDwordValue(HKEY_CURRENT_USER, tipKey, "Show", 0);
    EXPECT_EQ(0, ShowTipOfTheDay(0));
    DialogShooter::Arm(L"tipoftheday-forced", IDCANCEL);
    EXPECT_EQ(IDCANCEL, ShowTipOfTheDay(1));
    EXPECT_EQ(0u, DwordValue(HKEY_CURRENT_USER, tipKey, "Show"));

    SetDwordValue(HKEY_CURRENT_USER, kProduct, "ShowQuickStart", 0);
    EXPECT_EQ(0, OpenQuickStart(0));
}

// The pictures of Quick Start's four buttons while it shows; then Cancel.
std::vector<HGDIOBJ> s_pictures;
void CALLBACK TakeQuickStartPictures(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = VisibleThreadDialog();
    if (!dialog)
        return;
    ::KillTimer(nullptr, id);
    for (int button = IDC_QS_OPEN; button <= IDC_QS_ABOUT; ++button)
        s_pictures.push_back(
            reinterpret_cast<HGDIOBJ>(::SendDlgItemMessageA(dialog, button, BM_GETIMAGE, IMAGE_BITMAP, 0)));
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(Frame, QuickStartFreesItsButtonPicturesWhenItCloses)
{
    for (int run = 0; run < 2; ++run)
    {
        s_pictures.clear();
        ::SetTimer(nullptr, 0, 20, TakeQuickStartPictures);
        EXPECT_EQ(IDCANCEL, OpenQuickStart(1));
        ASSERT_EQ(4u, s_pictures.size());
        for (HGDIOBJ picture : s_pictures)
        {
            ASSERT_NE(nullptr, picture);
            EXPECT_EQ(0u, static_cast<unsigned>(::GetObjectType(picture))) << "run " << run << ": still there";
        }
    }
}

} // namespace
