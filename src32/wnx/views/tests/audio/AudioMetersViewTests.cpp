// The audio meters view in a frame, on the test audio driver (two input and
// two output meters): its rows and buttons, one window at a time, the input
// test and the transport's notices switching its timer and title, the saved
// record, and the levels reaching the bars and read-outs. Timer ticks are
// driven by the test through the view's schedule operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/audio/meters/AudioMetersIds.h"
#include "src32/wnx/views/audio/meters/AudioMetersView.h"
#include "util/files/File.h"

namespace
{

class MemoryRecord : public CFile
{
public:
    long GetPosition() const override { return m_position; }
    long Seek(long offset, SeekFrom from) override
    {
        const long base = from == FromStart ? 0 : from == FromCurrent ? m_position : static_cast<long>(m_bytes.size());
        return m_position = base + offset;
    }
    long Read(void* buffer, long count) override
    {
        // The count is cut to the bytes left: asking for 48 from a 20-byte record returns 20, and
        // at or past the end the inner max gives 0 instead of a negative length.
        const long n = std::min(count, std::max(0L, static_cast<long>(m_bytes.size()) - m_position));
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
        m_position += n;
        return n;
    }
    long Write(const void* buffer, long count) override
    {
        // The vector grows when the write passes its end and never shrinks, so overwriting earlier
        // bytes keeps the tail.
        m_bytes.resize(std::max(m_bytes.size(), static_cast<size_t>(m_position + count)));
        std::memcpy(m_bytes.data() + m_position, buffer, static_cast<size_t>(count));
        m_position += count;
        return count;
    }
    std::vector<unsigned char> m_bytes;
    long m_position = 0;
};

std::string WindowText(HWND window)
{
    // Starts as an empty string, so a window without text gives "". Text longer than 255
    // characters is cut.
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Opens the engine on the test driver and gives the view a frame to live in. Each test creates its
// own view through Open; TearDown destroys a window that is still there.
class AudioMetersViewTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ASSERT_TRUE(m_driver.IsLoaded()) << AudTestDriverPath();
        ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 16));
        // Reached only when the open succeeded, because a failed ASSERT leaves SetUp at once.
        // TearDown still runs then and uses this flag to decide whether there is an engine to
        // close.
        m_opened = true;
        m_frame.reset(new CEditTestFrame);
        ASSERT_TRUE(GetAudioMetersViewFactory().RegisterClasses());
    }
    void TearDown() override
    {
        // The window goes first, while its frame and the engine still exist. A test that closed it
        // itself leaves the handle null.
        if (AudioMetersWindow)
            ::DestroyWindow(AudioMetersWindow);
        // A global that a test may leave at 1 when an ASSERT ends it early; the next test must
        // start as not playing.
        g_bPlaying = 0;
        m_frame.reset();
        if (m_opened)
            while (CAudEngine::GetOpenCount() > 0)
                AudClose();
        ShellSandbox::TearDown();
    }

    CAudioMetersView* Open()
    {
        CAppView* view = GetAudioMetersViewFactory().CreateOrActivate();
        // A null result, or a view of another type, comes out as null, so tests check the pointer
        // before using it.
        return dynamic_cast<CAudioMetersView*>(view);
    }

    void Click(CAudioMetersView* view, int id)
    {
        ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(view->GetHwnd(), id)));
    }

    // Empties the driver's call log (the setup stays the default one).
    void ClearDriverLog()
    {
        TestDriverSetup setup;
        TestDriverDefaultSetup(&setup);
        m_driver.Setup(setup);
    }

    // Reads the held level and not the current one, so the text can stay at full scale after the
    // bar has gone dark.
    std::string Readout(CAudioMetersView* view, int channel) { return MeterReadout(view->Bar(channel).held); }

    CTestDriverLibrary m_driver;
    std::unique_ptr<CEditTestFrame> m_frame;
    bool m_opened = false;
};

TEST_F(AudioMetersViewTest, OneWindowWithARowPerMeterAndItsButtons)
{
    CAudioMetersView* view = Open();
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    EXPECT_EQ(window, AudioMetersWindow);
    EXPECT_EQ(1, GetAudioMetersViewFactory().IsOpen());
    EXPECT_EQ(2, view->ChannelCount());
    for (int id : {IDC_AM_BAR_FIRST, IDC_AM_BAR_FIRST + 1, IDC_AM_READOUT_FIRST, IDC_AM_READOUT_FIRST + 1,
                   IDC_AM_TEST, IDC_AM_CLOSE, IDC_AM_SHOW_OUTPUTS, IDC_AM_DISK_BAR, IDC_AM_DISK_TEXT})
        EXPECT_NE(nullptr, ::GetDlgItem(window, id)) << id;
    // Bar ids run on from the first by channel, so with two meters the third id must have no
    // control.
    EXPECT_EQ(nullptr, ::GetDlgItem(window, IDC_AM_BAR_FIRST + 2));
    EXPECT_NE(0u, view->TimerResult());
    // A full pass shows the free space (the test frame is hidden: the paint
    // is asked for directly).
    ::SendMessageA(window, WM_PAINT, 0, 0);
    // Position 0 means the text begins with this label; the amount after it depends on the
    // machine.
    EXPECT_EQ(0u, WindowText(::GetDlgItem(window, IDC_AM_DISK_TEXT)).find("Available Disk Space: "));

    // A second open activates the same window.
    EXPECT_EQ(view, Open());
    EXPECT_EQ(window, AudioMetersWindow);

    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_AM_CLOSE, BN_CLICKED), 0);
    MSG msg;
    // The queue is emptied before the checks, so a close that is posted and not finished inside
    // the command is covered too.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    EXPECT_EQ(nullptr, AudioMetersWindow);
    EXPECT_EQ(0, GetAudioMetersViewFactory().IsOpen());
}

// The test driver's meters answer levels above full scale: the bars fill and
// the read-outs stick at 0 dB until the read-out column is clicked.
TEST_F(AudioMetersViewTest, InputTestMonitorsTheInputsAndHoldsFullScale)
{
    CAudioMetersView* view = Open();
    ASSERT_NE(nullptr, view);
    const std::string title = WindowText(view->GetHwnd());
    // Cleared just before the click, so the monitor call found below can only come from it.
    ClearDriverLog();
    Click(view, IDC_AM_TEST);
    EXPECT_TRUE(view->IsTesting());
    EXPECT_NE(std::string::npos, m_driver.Log().find("EnableInputMonitor(1)"));
    EXPECT_EQ(title + " - Test", WindowText(view->GetHwnd()));
    EXPECT_EQ("&Stop", WindowText(::GetDlgItem(view->GetHwnd(), IDC_AM_TEST)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->GetHwnd(), IDC_AM_SHOW_OUTPUTS)));

    view->OnScheduleTick();
    for (int channel = 0; channel < 2; ++channel)
    {
        // 31 is the top step of the scale, so levels above full scale are held to it; the read-out
        // is then 2 * 31 - 62 = 0 dB.
        EXPECT_EQ(31, view->Bar(channel).level);
        EXPECT_EQ("0", Readout(view, channel));
        EXPECT_NE(0, view->Bar(channel).lastLitX);
    }

    ClearDriverLog();
    Click(view, IDC_AM_TEST);
    EXPECT_FALSE(view->IsTesting());
    EXPECT_NE(std::string::npos, m_driver.Log().find("EnableInputMonitor(0)"));
    EXPECT_EQ(title, WindowText(view->GetHwnd()));
    // Idle: the bars go dark, the full-scale reading stays.
    view->OnScheduleTick();
    // A last lit position of 0 means no segment is lit. The idle pass clears lower held levels but
    // keeps 31, which is why the read-out still shows 0.
    EXPECT_EQ(0, view->Bar(0).lastLitX);
    EXPECT_EQ("0", Readout(view, 0));

    // The second read-out's rectangle, mapped from screen to client coordinates because the button
    // message carries client coordinates.
    const RECT column = [&] {
        RECT r = {};
        ::GetWindowRect(::GetDlgItem(view->GetHwnd(), IDC_AM_READOUT_FIRST + 1), &r);
        ::MapWindowPoints(nullptr, view->GetHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }();
    ::SendMessageA(view->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(column.left + 2, column.top + 2));
    // The click falls on the second row, yet both rows are reset: a held level of 0 reads as -96.
    EXPECT_EQ("-96", Readout(view, 0));
    EXPECT_EQ("-96", Readout(view, 1));
}

TEST_F(AudioMetersViewTest, TransportNoticesStartAndStopMetering)
{
    CAudioMetersView* view = Open();
    ASSERT_NE(nullptr, view);
    const std::string title = WindowText(view->GetHwnd());
    Click(view, IDC_AM_TEST);
    ASSERT_TRUE(view->IsTesting());

    UpdateMetersForTransport(9); // before playback: the test ends, Test disabled
    EXPECT_FALSE(view->IsTesting());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->GetHwnd(), IDC_AM_TEST)));
    // The playing flag is set before the start notice and cleared before the stop notice, since
    // the view's state is checked straight after each one.
    g_bPlaying = 1;
    UpdateMetersForTransport(0x28);
    EXPECT_TRUE(view->IsMetering());
    EXPECT_EQ(title + " - Input", WindowText(view->GetHwnd()));
    // While playing the Test button only disables itself.
    ::EnableWindow(::GetDlgItem(view->GetHwnd(), IDC_AM_TEST), TRUE);
    Click(view, IDC_AM_TEST);
    EXPECT_FALSE(view->IsTesting());
    // The button was enabled again just above; otherwise this would pass merely on the state left
    // by notice 9.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->GetHwnd(), IDC_AM_TEST)));

    // The check box switches to the outputs at once.
    ::EnableWindow(::GetDlgItem(view->GetHwnd(), IDC_AM_SHOW_OUTPUTS), TRUE);
    Click(view, IDC_AM_SHOW_OUTPUTS);
    EXPECT_TRUE(view->ShowsOutputs());
    EXPECT_TRUE(view->IsMetering());
    EXPECT_EQ(title + " - Output", WindowText(view->GetHwnd()));

    g_bPlaying = 0;
    UpdateMetersForTransport(6);
    EXPECT_FALSE(view->IsMetering());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(view->GetHwnd(), IDC_AM_TEST)));
    EXPECT_EQ(title, WindowText(view->GetHwnd()));

    // The song closing ends metering too.
    g_bPlaying = 1;
    // This notice also starts metering, from the stopped state checked above.
    UpdateMetersForTransport(0x18);
    ASSERT_TRUE(view->IsMetering());
    g_bPlaying = 0;
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_SONG_CLOSED, 0);
    EXPECT_FALSE(view->IsMetering());
}

TEST_F(AudioMetersViewTest, RecordRoundTripAndDamagedRecords)
{
    CAudioMetersView* view = Open();
    ASSERT_NE(nullptr, view);
    ::EnableWindow(::GetDlgItem(view->GetHwnd(), IDC_AM_SHOW_OUTPUTS), TRUE);
    Click(view, IDC_AM_SHOW_OUTPUTS);
    ASSERT_TRUE(view->ShowsOutputs());
    MemoryRecord record;
    ASSERT_EQ(1, view->SaveState(&record));
    // A 4-byte length followed by 44 bytes of data. The stored length leaves itself out: 48 - 4 =
    // 44.
    ASSERT_EQ(48u, record.m_bytes.size());
    EXPECT_EQ(44u, *reinterpret_cast<const uint32_t*>(record.m_bytes.data()));

    // Switched off again, so that a successful load has a visible change to make.
    Click(view, IDC_AM_SHOW_OUTPUTS);
    ASSERT_FALSE(view->ShowsOutputs());
    // Saving left the position at 48; without the seek the load would find no bytes and fail for
    // the wrong reason.
    record.Seek(0, CFile::FromStart);
    // The size passed in must count the length field too: 44 is refused and the setting stays off,
    // while 48 is accepted below.
    EXPECT_EQ(0, view->LoadState(&record, nullptr, 44, 1));
    EXPECT_FALSE(view->ShowsOutputs());
    record.Seek(0, CFile::FromStart);
    EXPECT_EQ(1, view->LoadState(&record, nullptr, 48, 1));
    EXPECT_TRUE(view->ShowsOutputs());
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(view->GetHwnd(), IDC_AM_SHOW_OUTPUTS));

    // A short record is refused.
    MemoryRecord shortRecord;
    // Only 20 bytes stand behind an announced size of 48. The refusal must leave the outputs
    // setting from the good load in place.
    shortRecord.m_bytes.assign(20, 0);
    EXPECT_EQ(0, view->LoadState(&shortRecord, nullptr, 48, 1));
    EXPECT_TRUE(view->ShowsOutputs());
}

} // namespace
