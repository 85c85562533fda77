// The control bar over the frame: its 24 controls at their layout places,
// docking from "ControlBarAtBottom" saved as "State", the tempo spin held
// to 8.00..250.00 with one stretch hand-over after several steps, the Now
// scroll range, the transport buttons following the transport, the Now
// display and the Loop button, and a shot of the frame and the bar while
// a song plays.
#include "src32/wnx/shell/tests/TransportSupport.h"
#include "src32/wnx/shell/tests/DialogScript.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/controlbar/ControlBarLayout.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "tests/support/shots/WindowShot.h"
#include "src32/wnx/shell/tests/ProductKey.h"

namespace {

// The bar is a window of its own over the frame, so each has its own
// shot; this pastes the bar's shot onto the frame's where the bar sits and
// writes the pair as one 24-bit picture beside them.
bool saveFrameWithBar(const std::wstring& frameShot, const std::wstring& barShot, const std::wstring& name)
{
    HBITMAP frame = static_cast<HBITMAP>(::LoadImageW(nullptr, frameShot.c_str(), IMAGE_BITMAP, 0, 0,
                                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    HBITMAP bar = static_cast<HBITMAP>(::LoadImageW(nullptr, barShot.c_str(), IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    bool saved = false;
    if (frame && bar)
    {
        BITMAP fb, bb;
        ::GetObjectW(frame, sizeof fb, &fb);
        ::GetObjectW(bar, sizeof bb, &bb);
        RECT fr, br;
        ::GetWindowRect(FrameWindow, &fr);
        ::GetWindowRect(ControlBarWindow, &br);
        HDC screen = ::GetDC(nullptr);
        HDC to = ::CreateCompatibleDC(screen), from = ::CreateCompatibleDC(screen);
        HGDIOBJ oldTo = ::SelectObject(to, frame), oldFrom = ::SelectObject(from, bar);
        ::BitBlt(to, br.left - fr.left, br.top - fr.top, bb.bmWidth, bb.bmHeight, from, 0, 0, SRCCOPY);
        ::SelectObject(from, oldFrom);
        ::SelectObject(to, oldTo);
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof info;
        info.biWidth = fb.bmWidth;
        info.biHeight = fb.bmHeight;
        info.biPlanes = 1;
        info.biBitCount = 24;
        const DWORD stride = (static_cast<DWORD>(fb.bmWidth) * 3 + 3) & ~3u;
        std::vector<BYTE> pixels(stride * fb.bmHeight);
        if (::GetDIBits(to, frame, 0, fb.bmHeight, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS))
        {
            BITMAPFILEHEADER file = {};
            file.bfType = 0x4D42;
            file.bfOffBits = sizeof file + sizeof info;
            file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
            const std::wstring path = vlwtest::ShotFolder() + L"\\" + name + L".bmp";
            HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD written = 0;
            saved = out != INVALID_HANDLE_VALUE && ::WriteFile(out, &file, sizeof file, &written, nullptr) &&
                    ::WriteFile(out, &info, sizeof info, &written, nullptr) &&
                    ::WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
            if (out != INVALID_HANDLE_VALUE)
                ::CloseHandle(out);
        }
        ::DeleteDC(from);
        ::DeleteDC(to);
        ::ReleaseDC(nullptr, screen);
    }
    if (frame)
        ::DeleteObject(frame);
    if (bar)
        ::DeleteObject(bar);
    return saved;
}


class ControlBarTest : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        ASSERT_EQ(1, CreateGdiObjects());
        ASSERT_EQ(1, RegisterWindowClasses());
        s_boxes.clear();
        FrameShutDown = [] {};
        s_commands.clear();
        FrameCommandObserver = [](UINT id) { s_commands.push_back(id); };
        ASSERT_NE(nullptr, CreateFrameWindow(SW_SHOWNORMAL, 40, 40, 900, 560));
        ::ShowWindow(FrameWindow, SW_SHOWNORMAL);
    }
    void TearDown() override
    {
        StopPlayback();
        if (ControlBarWindow)
            ::DestroyWindow(ControlBarWindow);
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        FrameShutDown = nullptr;
        FrameCommandObserver = nullptr;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        DeleteGdiObjects();
        TransportFixture::TearDown();
    }
    static HWND child(int id) { return ::GetDlgItem(ControlBarWindow, id); }
    // The control's text without leading blanks.
    static std::string text(int id)
    {
        char buffer[64];
        ::GetWindowTextA(child(id), buffer, sizeof buffer);
        const std::string all = buffer;
        const size_t first = all.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : all.substr(first);
    }
    // Dispatches what was posted to the frame.
    static void pumpFrame()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    static std::vector<UINT> s_commands;
    void setTempo(int bpm)
    {
        CTempo tempo = m_song->GetTempoMap()->GetAt(0);
        tempo.SetBPM(bpm);
        m_song->GetTempoMap()->SetAt(0, tempo, TRUE);
    }
};

std::vector<UINT> ControlBarTest::s_commands;

TEST_F(ControlBarTest, LaysOutItsControlsDocksByTheSettingAndHoldsTheTempoSpinToItsLimits)
{
    ASSERT_EQ(1, ShowControlBar());
    ASSERT_NE(nullptr, ControlBarWindow);
    EXPECT_EQ(FrameWindow, ::GetWindow(ControlBarWindow, GW_OWNER));
    const int cw = AveCharWidth, lh = LineHeight < 8 ? 8 : LineHeight;
    for (int id = 0; id < CB_CONTROL_COUNT; ++id)
    {
        HWND c = child(id);
        ASSERT_NE(nullptr, c) << id;
        char cls[32];
        ::GetClassNameA(c, cls, sizeof cls);
        EXPECT_STRCASEEQ(kControlBarRows[id].className, cls) << id;
        RECT r;
        ::GetWindowRect(c, &r);
        ::MapWindowPoints(nullptr, ControlBarWindow, reinterpret_cast<POINT*>(&r), 2);
        const RECT want = ControlBarControlRect(id, cw, lh, true);
        EXPECT_EQ(want.left, r.left) << id;
        EXPECT_EQ(want.top, r.top) << id;
        EXPECT_EQ(want.right, r.right) << id;
        EXPECT_EQ(want.bottom, r.bottom) << id;
    }
    // Row 0 is at (1, 2) units with 15 x 12 of them; the labels move left
    // by half a character when docked.
    EXPECT_EQ(cw, ControlBarControlRect(CB_NOW_MBT, cw, lh, true).left);
    EXPECT_EQ(2 * lh / 8, ControlBarControlRect(CB_NOW_MBT, cw, lh, true).top);
    EXPECT_EQ(48 * cw - cw / 2, ControlBarControlRect(CB_FROM_LABEL, cw, lh, true).left);
    EXPECT_EQ(48 * cw, ControlBarControlRect(CB_FROM_LABEL, cw, lh, false).left);
    RECT client;
    ::GetClientRect(ControlBarWindow, &client);
    const SIZE size = ControlBarLayoutSize(cw, lh);
    EXPECT_EQ(cw + 106 * cw, size.cx);
    EXPECT_EQ(lh / 2 + 24 * lh / 8 + 4 * lh / 8, size.cy);
    EXPECT_EQ(size.cx, client.right);
    EXPECT_EQ(size.cy, client.bottom);
    EXPECT_EQ("From", text(CB_FROM_LABEL));
    EXPECT_EQ("Thru", text(CB_THRU_LABEL));
    EXPECT_EQ("PlyUp", text(CB_PLAY));

    // The tempo spin: steps of 1.00 and 10.00, nothing outside 8.00..250.00.
    struct Step
    {
        int from, code, to;
        const char* shown;
    } steps[] = {
        {24950, SB_LINEUP, 24950, nullptr}, {24950, SB_PAGEUP, 24950, nullptr}, {24900, SB_LINEUP, 25000, "250.00"},
        {850, SB_LINEDOWN, 850, nullptr},   {900, SB_LINEDOWN, 800, "8.00"},    {1800, SB_PAGEDOWN, 800, "8.00"},
        {1000, SB_PAGEDOWN, 1000, nullptr}, {12000, SB_PAGEUP, 13000, "130.00"}, {12000, SB_THUMBTRACK, 12000, nullptr},
    };
    for (const Step& s : steps)
    {
        setTempo(s.from);
        ::SendMessageA(ControlBarWindow, WM_VSCROLL, MAKEWPARAM(s.code, 0),
                       reinterpret_cast<LPARAM>(child(CB_TEMPO_SPIN)));
        EXPECT_EQ(s.to, m_song->GetTempoMap()->GetAt(0).GetBPM()) << s.from << " code " << s.code;
        if (s.shown)
        {
            EXPECT_EQ(s.shown, text(CB_TEMPO)) << s.from;
        }
    }
    // Another sender than the spin is ignored.
    setTempo(12000);
    ::SendMessageA(ControlBarWindow, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(12000, m_song->GetTempoMap()->GetAt(0).GetBPM());

    // With "Stretch Audio" five steps hand the map from before the first
    // one over once, when the 500 ms timer fires (sent here by the test).
    static std::vector<std::pair<int, int>> handed;
    handed.clear();
    StretchAudioForTempoEdit = [](const CTempoMap* before, const CTempoMap* after) {
        handed.push_back({before->GetAt(0).GetBPM(), after->GetAt(0).GetBPM()});
    };
    ControlBarStretchAudio = 1;
    for (int i = 0; i < 5; ++i)
        ::SendMessageA(ControlBarWindow, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(child(CB_TEMPO_SPIN)));
    EXPECT_EQ(12500, m_song->GetTempoMap()->GetAt(0).GetBPM());
    EXPECT_TRUE(handed.empty());
    ::SendMessageA(ControlBarWindow, WM_TIMER, 1, 0);
    ::SendMessageA(ControlBarWindow, WM_TIMER, 1, 0);
    ASSERT_EQ(1u, handed.size());
    EXPECT_EQ(12000, handed[0].first);
    EXPECT_EQ(12500, handed[0].second);
    StretchAudioForTempoEdit = nullptr;

    // A song whose last event starts in measure 1 scrolls over 1..3.
    AddTrack(1, 0, {TestNote(0, 60)});
    ::SendMessageA(ControlBarWindow, 0x8001, 23, 0);
    int low = 0, high = 0;
    ::GetScrollRange(child(CB_NOW_SCROLL), SB_CTL, &low, &high);
    EXPECT_EQ(1, low);
    EXPECT_EQ(3, high);

    // Playing disables the scroll bar, Step and the record mode button.
    SetControlBarTransportState(1, 0);
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(child(CB_PLAY), BM_GETCHECK, 0, 0));
    EXPECT_FALSE(::IsWindowEnabled(child(CB_NOW_SCROLL)));
    EXPECT_FALSE(::IsWindowEnabled(child(CB_STEP)));
    EXPECT_FALSE(::IsWindowEnabled(child(CB_RECORD_MODE)));
    SetControlBarTransportState(0, 0);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(child(CB_PLAY), BM_GETCHECK, 0, 0));
    EXPECT_TRUE(::IsWindowEnabled(child(CB_NOW_SCROLL)));

    // Top by default, saved as 16; "ControlBarAtBottom" docks it at the
    // bottom, saved as 17.
    ::DestroyWindow(ControlBarWindow);
    EXPECT_EQ(nullptr, ControlBarWindow);
    EXPECT_EQ(16u, DwordValue(HKEY_CURRENT_USER, kProduct + "\\Control Bar", "State"));
    SetDwordValue(HKEY_CURRENT_USER, kProduct + "\\Control Bar", "ControlBarAtBottom", 1);
    ASSERT_EQ(1, CreateControlBar(FrameWindow));
    EXPECT_EQ(ControlBarBottom, GetControlBarSize(nullptr, nullptr));
    ::DestroyWindow(ControlBarWindow);
    EXPECT_EQ(17u, DwordValue(HKEY_CURRENT_USER, kProduct + "\\Control Bar", "State"));
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, kProduct + "\\Control Bar", "Stretch Audio"));
    ControlBarStretchAudio = 0;
}

// The dock side is read from the bar's own key; a value that earlier
// builds read from the product key itself counts only while the bar's key
// has none.
class ControlBarDockTest : public ShellSandbox
{
};

TEST_F(ControlBarDockTest, AtBottomIsReadUnderControlBarBeforeTheProductKey)
{
    const DWORD kNone = 0xDEADBEEF;
    const struct
    {
        DWORD underBar, onProduct;
        int state;
    } cases[] = {{kNone, kNone, ControlBarTop}, {1, kNone, ControlBarBottom}, {0, kNone, ControlBarTop},
                 {kNone, 1, ControlBarBottom},  {0, 1, ControlBarTop},         {1, 0, ControlBarBottom}};
    const std::string bar = kProduct + "\\Control Bar";
    for (const auto& c : cases)
    {
        for (const auto& place : {std::make_pair(bar, c.underBar), std::make_pair(kProduct, c.onProduct)})
        {
            if (place.second != kNone)
                SetDwordValue(HKEY_CURRENT_USER, place.first, "ControlBarAtBottom", place.second);
            else
            {
                HKEY key = nullptr;
                if (::RegOpenKeyExA(HKEY_CURRENT_USER, place.first.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS)
                {
                    ::RegDeleteValueA(key, "ControlBarAtBottom");
                    ::RegCloseKey(key);
                }
            }
        }
        EXPECT_EQ(c.state, ReadControlBarDockState()) << std::hex << c.underBar << " / " << c.onProduct;
    }
}

TEST_F(ControlBarTest, ThePlayButtonPlaysAndStopsTheSongAndTheBarFollowsIt)
{
    std::vector<CEvent> notes;
    for (int i = 0; i < 16; ++i)
        notes.push_back(TestNote(i * 60, 60 + i % 12, 50));
    AddTrack(1, 0, notes);
    ASSERT_EQ(1, ShowControlBar());

    ::SendMessageA(ControlBarWindow, WM_COMMAND, MAKEWPARAM(CB_PLAY, 0), reinterpret_cast<LPARAM>(child(CB_PLAY)));
    EXPECT_EQ(1, g_bPlaying);
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(child(CB_PLAY), BM_GETCHECK, 0, 0));
    EXPECT_FALSE(::IsWindowEnabled(child(CB_NOW_SCROLL)));
    // Into the second measure: the bar shows Now as the views will.
    ASSERT_TRUE(IdleUntil([&] {
        ControlBarRefreshNow(m_song->GetNow());
        return Shorts(*m_first).size() >= 18;
    }));
    EXPECT_EQ(1, g_bPlaying);
    EXPECT_EQ("2:", text(CB_NOW_MBT).substr(0, 2)) << text(CB_NOW_MBT);
    // A click on the Now display only beeps while playing.
    s_commands.clear();
    ::SendMessageA(ControlBarWindow, WM_COMMAND, MAKEWPARAM(CB_NOW_MBT, 0), 0);
    pumpFrame();
    EXPECT_TRUE(s_commands.empty());
    EXPECT_EQ("100.00", text(CB_TEMPO));
    const std::wstring frameShot = vlwtest::SaveWindowShot(FrameWindow, L"transport-frame-playing");
    const std::wstring barShot = vlwtest::SaveWindowShot(ControlBarWindow, L"transport-controlbar-playing");
    EXPECT_FALSE(barShot.empty());
    EXPECT_TRUE(saveFrameWithBar(frameShot, barShot, L"transport-frame-with-controlbar-playing"));

    ::SendMessageA(ControlBarWindow, WM_COMMAND, MAKEWPARAM(CB_PLAY, 0), reinterpret_cast<LPARAM>(child(CB_PLAY)));
    EXPECT_EQ(0, g_bPlaying);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(child(CB_PLAY), BM_GETCHECK, 0, 0));
    EXPECT_TRUE(::IsWindowEnabled(child(CB_NOW_SCROLL)));

    // The Now display refuses a click while playing only; the scroll bar
    // moves Now by measures when stopped.
    m_song->SetNow(0);
    ::SendMessageA(ControlBarWindow, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(child(CB_NOW_SCROLL)));
    EXPECT_EQ(480, m_song->GetNow());
    EXPECT_EQ("2:01:000", text(CB_NOW_MBT));
    {
        // Go To Time asks for the time; Cancel leaves Now.
        DialogScript script({{"Go To", [](HWND prompt) { DialogScript::Command(prompt, IDCANCEL); }}});
        ::SendMessageA(ControlBarWindow, WM_COMMAND, MAKEWPARAM(CB_NOW_MBT, 0), 0);
        pumpFrame();
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ(std::vector<UINT>{CMD_GOTO_TIME}, s_commands);
    EXPECT_EQ(480, m_song->GetNow());

    // Right-clicking Loop opens the Auto Shuttle dialog (cancelled here) and
    // leaves the loop alone; a click on the checked button loops over the
    // selection.
    s_commands.clear();
    {
        DialogScript script({{"Auto Shuttle", [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
        ::SendMessageA(ControlBarWindow, WM_COMMAND, MAKEWPARAM(CB_LOOP, 8), 0);
        pumpFrame();
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ(std::vector<UINT>{CMD_AUTO_SHUTTLE}, s_commands);
    EXPECT_EQ(0, m_song->GetShuttleProps()->m_bRestartOn);
    GetShellHooks().selectionTimes = [](long* from, long* thru) {
        *from = 480;
        *thru = 960;
        return true;
    };
    ::SendMessageA(child(CB_LOOP), BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageA(ControlBarWindow, WM_COMMAND, MAKEWPARAM(CB_LOOP, 0), 0);
    GetShellHooks().selectionTimes = nullptr;
    const CSeqShuttleProps* shuttle = m_song->GetShuttleProps();
    EXPECT_EQ(1, shuttle->m_bStopAtOn);
    EXPECT_EQ(1, shuttle->m_bRewindToOn);
    EXPECT_EQ(1, shuttle->m_bRestartOn);
    EXPECT_EQ(480, shuttle->m_lRewindToTime);
    EXPECT_EQ(960, shuttle->m_lStopAtTime);
    ToggleLoopButton();
    EXPECT_EQ(0, m_song->GetShuttleProps()->m_bRestartOn);
    EXPECT_EQ(480, m_song->GetShuttleProps()->m_lRewindToTime) << "the times stay";
}

} // namespace
