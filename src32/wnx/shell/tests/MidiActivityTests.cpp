// The MIDI activity monitor on the real engine: the state its icon shows
// while the engine really sends (a song playing to the capture port) and
// receives (messages injected at "VLW Test In 1"), and idle again after;
// the registry's "Enabled" and "Residue" and command 323. The notification
// area's call is recorded in place of the shell's, but for the test of the
// icon in the tray of Wine's virtual desktop (with its screenshot).
#include "src32/wnx/shell/tests/TransportSupport.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/echo/MidiEcho.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/midiactivity/MidiActivityMonitor.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "tests/support/shots/WindowShot.h"

namespace {

std::mutex s_lock;
std::vector<DWORD> s_messages;
std::set<HICON> s_iconsShown;

BOOL WINAPI recordNotify(DWORD message, PNOTIFYICONDATAA data)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_messages.push_back(message);
    if (message != NIM_DELETE)
        s_iconsShown.insert(data->hIcon);
    return TRUE;
}

// Holds the monitor's thread inside its first icon change until the test
// releases it, as a tray that does not answer would.
struct TrayHold
{
    HANDLE release = nullptr;
    HANDLE thread = nullptr;
    volatile LONG taken = 0;
    volatile LONG holding = 0;
};
TrayHold s_hold;

BOOL WINAPI holdingNotify(DWORD message, PNOTIFYICONDATAA data)
{
    if (message == NIM_MODIFY && ::InterlockedCompareExchange(&s_hold.taken, 1, 0) == 0)
    {
        s_hold.thread = ::OpenThread(SYNCHRONIZE, FALSE, ::GetCurrentThreadId());
        ::InterlockedExchange(&s_hold.holding, 1);
        ::WaitForSingleObject(s_hold.release, INFINITE);
    }
    return recordNotify(message, data);
}

class MidiActivity : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        m_oldNotify = MidiActivityNotify;
        MidiActivityNotify = recordNotify;
        std::lock_guard<std::mutex> hold(s_lock);
        s_messages.clear();
        s_iconsShown.clear();
    }
    void TearDown() override
    {
        if (s_hold.release)
        {
            ::SetEvent(s_hold.release);
            MidiActivityShutdown();
            ::CloseHandle(s_hold.release);
            if (s_hold.thread)
                ::CloseHandle(s_hold.thread);
            s_hold = TrayHold();
        }
        MidiActivityShutdown();
        MidiActivityNotify = m_oldNotify;
        TransportFixture::TearDown();
    }
    static std::string KeyPath() { return std::string(kProductKey) + "\\MIDI Activity Monitor"; }
    DWORD Value(const char* name) { return DwordValue(HKEY_CURRENT_USER, KeyPath(), name); }

    // Starts the monitor with its thread held in the tray call, which MIDI
    // input at "VLW Test In 1" brings about; gives the held thread.
    HANDLE StartHeld()
    {
        s_hold.release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        MidiActivityNotify = holdingNotify;
        m_song->GetMidiEcho()->SetMode(CMidiEcho::ModeNone);
        HMIDIIN inject = nullptr;
        if (midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR ||
            MidiActivityStart() != 1)
            return nullptr;
        const bool held = IdleUntil([&] {
            midiInMessage(inject, vlwmidi::kInjectShort, 0xB0u | (1u << 8) | (64u << 16), 0);
            return s_hold.holding != 0;
        });
        midiInClose(inject);
        return held ? s_hold.thread : nullptr;
    }

    BOOL(WINAPI* m_oldNotify)(DWORD, PNOTIFYICONDATAA) = nullptr;
};

TEST_F(MidiActivity, EnabledZeroStartsNothingAndTheCommandShowsItAndWritesOne)
{
    SetDwordValue(HKEY_CURRENT_USER, KeyPath(), "Enabled", 0);
    MidiActivityInit();
    EXPECT_FALSE(IsMidiActivityOn());
    EXPECT_EQ(-1, GetMidiActivityShownState());
    EXPECT_TRUE(s_messages.empty());

    const CommandEntry* entry = FindCommandEntry(CMD_MIDI_ACTIVITY);
    ASSERT_TRUE(entry && entry->run);
    entry->run(nullptr, CMD_MIDI_ACTIVITY);
    EXPECT_TRUE(IsMidiActivityOn());
    EXPECT_EQ(1u, Value("Enabled"));
    ASSERT_FALSE(s_messages.empty());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), s_messages.front());

    ToggleMidiActivity();
    EXPECT_FALSE(IsMidiActivityOn());
    EXPECT_EQ(0u, Value("Enabled"));
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), s_messages.back());
    EXPECT_EQ(0, MidiActivityStop()) << "not running";
}

TEST_F(MidiActivity, ResidueZeroIsPassedOn)
{
    SetDwordValue(HKEY_CURRENT_USER, KeyPath(), "Residue", 0);
    MidiActivityInit();
    ASSERT_TRUE(IsMidiActivityOn()) << "Enabled defaults to 1";
    EXPECT_EQ(0u, GetMidiActivityResidue());
    EXPECT_EQ(0, MidiActivityStart()) << "already running";
}

TEST_F(MidiActivity, OutputInputBothAndIdleAgainAsTheEngineSendsAndReceives)
{
    std::vector<CEvent> notes;
    for (long t = 0; t < 4000; t += 5)
        notes.push_back(TestNote(t, 60 + (t / 5) % 12, 4));
    AddTrack(1, 0, notes);
    // What comes in is not echoed out: input alone must show alone.
    m_song->GetMidiEcho()->SetMode(CMidiEcho::ModeNone);
    HMIDIIN inject = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL));
    auto receive = [&] { midiInMessage(inject, vlwmidi::kInjectShort, 0xB0u | (1u << 8) | (64u << 16), 0); };
    ASSERT_EQ(1, MidiActivityStart());
    EXPECT_EQ(0, GetMidiActivityShownState());

    auto wait = [&](int state, bool receiving) {
        return IdleUntil([&] {
            if (receiving)
                receive();
            return GetMidiActivityShownState() == state;
        });
    };
    ASSERT_EQ(1, PlaySong());
    EXPECT_TRUE(wait(2, false)) << "output only";
    EXPECT_TRUE(wait(3, true)) << "both";
    StopPlayback();
    EXPECT_TRUE(wait(1, true)) << "input only";
    EXPECT_TRUE(wait(0, false)) << "idle again";
    midiInClose(inject);

    // The icon followed: each state's own icon was handed to the tray.
    std::set<HICON> expected;
    for (const char* name : {"IN0_OUT0", "IN1_OUT0", "IN0_OUT1", "IN1_OUT1"})
    {
        HICON icon = ::LoadIconA(g_hInstance, name);
        ASSERT_NE(nullptr, icon) << name;
        expected.insert(icon);
    }
    std::lock_guard<std::mutex> hold(s_lock);
    EXPECT_EQ(expected, s_iconsShown);
}

// A stop that gave up waiting leaves the old thread running; a start after
// it must not set that thread going again on a flag it clears.
TEST_F(MidiActivity, AThreadLeftByAStopEndsOnItsOwnFlagAfterARestart)
{
    HANDLE old = StartHeld();
    ASSERT_NE(nullptr, old);
    EXPECT_EQ(1, MidiActivityStop()) << "gives up after its 5 s";
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(old, 0)) << "still in the tray call";
    ASSERT_EQ(1, MidiActivityStart());
    ::SetEvent(s_hold.release);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(old, 15000)) << "the old run ended";
    EXPECT_TRUE(IsMidiActivityOn()) << "the new run goes on";
}

// Stop and the shut-down before the engine closes return only once the
// thread has ended. The thread is let go from another thread a little
// later; the delay only gives a missing wait the chance to show.
struct StopCase
{
    const char* name;
    void (*stop)();
};

void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.name;
}

class MidiActivityStopping : public MidiActivity, public testing::WithParamInterface<StopCase>
{
};

DWORD WINAPI releaseLater(void*)
{
    ::Sleep(300);
    ::SetEvent(s_hold.release);
    return 0;
}

TEST_P(MidiActivityStopping, ReturnsOnlyAfterTheThreadEnded)
{
    HANDLE thread = StartHeld();
    ASSERT_NE(nullptr, thread);
    HANDLE releaser = ::CreateThread(nullptr, 0, releaseLater, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, releaser);
    GetParam().stop();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(thread, 0)) << GetParam().name;
    EXPECT_FALSE(IsMidiActivityOn());
    ::WaitForSingleObject(releaser, INFINITE);
    ::CloseHandle(releaser);
}

INSTANTIATE_TEST_SUITE_P(Monitor, MidiActivityStopping,
                         testing::Values(StopCase{"Stop", [] { MidiActivityStop(); }},
                                         StopCase{"Shutdown", [] { MidiActivityShutdown(); }}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The pixels of the right end of the desktop's tray, where its icons sit.
std::vector<uint32_t> TrayIconArea(HWND tray)
{
    RECT r{};
    ::GetWindowRect(tray, &r);
    const int width = 96, height = r.bottom - r.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    HDC trayDc = ::GetWindowDC(tray);
    HDC memory = ::CreateCompatibleDC(trayDc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, trayDc, (r.right - r.left) - width, 0, SRCCOPY);
    ::GdiFlush();
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF;
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(tray, trayDc);
    return pixels;
}

HWND VisibleTray()
{
    HWND tray = ::FindWindowA("Shell_TrayWnd", nullptr);
    return tray && ::IsWindowVisible(tray) ? tray : nullptr;
}

// The real notification area of Wine's virtual desktop, which shows its
// tray while it holds icons: the icon appears there when the monitor starts
// and goes when it stops.
TEST_F(MidiActivity, TheIconShowsInTheDesktopsTray)
{
    MidiActivityNotify = ::Shell_NotifyIconA;
    // The monitor's icon has no owner window (id 1), so nothing tells the
    // tray that a program ended without its own end (a test's
    // TerminateProcess) has gone, and its icon stays, taking the id: it
    // goes first, and the tray hides once it holds no icon.
    NOTIFYICONDATAA leftover = {};
    leftover.cbSize = sizeof leftover;
    leftover.uID = 1;
    if (::Shell_NotifyIconA(NIM_DELETE, &leftover))
        IdleUntil([] { return VisibleTray() == nullptr; });
    HWND trayBefore = VisibleTray();
    const std::vector<uint32_t> before = trayBefore ? TrayIconArea(trayBefore) : std::vector<uint32_t>();
    // Wine's desktop takes icons once its tray is up, which may be a moment
    // after a test program starts: the monitor is started once it is.
    ASSERT_TRUE(IdleUntil([] { return MidiActivityStart() == 1; })) << "the tray took the monitor's icon";
    HWND tray = nullptr;
    ASSERT_TRUE(IdleUntil([&] {
        tray = VisibleTray();
        return tray && TrayIconArea(tray) != before;
    })) << "the icon appeared in the tray";
    EXPECT_FALSE(vlwtest::SaveWindowShot(tray, L"midi-activity-tray").empty());
    EXPECT_EQ(1, MidiActivityStop());
    EXPECT_TRUE(IdleUntil([&] {
        HWND now = VisibleTray();
        return now ? TrayIconArea(now) == before : before.empty();
    })) << "the icon went";
}

} // namespace
