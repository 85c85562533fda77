// Sending the song's system-exclusive banks: after File Open the auto-send
// banks reach the test prefix's capture port whole and in ascending bank
// order; the progress counts over the whole transfer, also past 65,535
// bytes; Cancel in the progress box stops the transfer.
#include "src32/wnx/shell/tests/SongFileFixture.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <commctrl.h>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/shell/errors/PctDone.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/track/sysx/SysxBankSend.h"
#include "src32/wnx/views/track/sysx/SysxIds.h"
#include "src32/wnx/views/track/sysx/SysxSendProgress.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One message of length bytes, F0 fill... F7.
Bytes Message(size_t length, uint8_t fill)
{
    Bytes bytes(length, fill);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

Bytes Joined(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The status bar's one-line message as the program last set it ("" while
// the bar shows its normal parts), recorded on its way into the bar.
std::string s_statusLine;
bool s_cancelAtBankTwo = false;
WNDPROC s_statusProc = nullptr;

LRESULT CALLBACK RecordStatus(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == SB_SETTEXTA && (wParam & 0xFF) == 255 && lParam)
        s_statusLine = reinterpret_cast<const char*>(lParam);
    if (message == SB_SIMPLE && !wParam)
        s_statusLine.clear();
    // Presses Cancel in the progress box as soon as the line reports bytes
    // of bank 2; the box sees it at its next update.
    if (s_cancelAtBankTwo && s_statusLine.rfind("Sending bank 2,", 0) == 0 && PctDoneWindow())
        ::PostMessageA(PctDoneWindow(), WM_COMMAND, IDCANCEL, 0);
    return ::CallWindowProcA(s_statusProc, window, message, wParam, lParam);
}

std::string StatusText()
{
    return s_statusLine;
}

// The frame, a folder of the test's own and the engine open on the capture
// ports ("VLW Capture 1" is port 0).
class SysxSend : public SongFileFixture
{
protected:
    void SetUp() override
    {
        // The MIDI driver is chosen from the real user key: load it before
        // the sandbox remaps that key.
        ::midiOutGetNumDevs();
        SongFileFixture::SetUp();
        m_config.reset(new PortConfig);
        m_capture.reset(new vlwmidi_test::CaptureReader("VLW Capture 1"));
        ASSERT_TRUE(m_capture->IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        g_bPlaying = g_bPlayAndExit = 0;
        m_capture->Clear();
        ASSERT_NE(nullptr, StatusBarWindow);
        s_statusLine.clear();
        s_cancelAtBankTwo = false;
        s_statusProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(StatusBarWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordStatus)));
    }
    void TearDown() override
    {
        g_bPlayAndExit = 0;
        UpdatePctDone(nullptr, 0, 0, nullptr, 0);
        if (StatusBarWindow && s_statusProc)
            ::SetWindowLongPtrA(StatusBarWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_statusProc));
        s_statusProc = nullptr;
        SongFileFixture::TearDown();
        SeqClose();
        m_capture.reset();
        m_config.reset();
    }

    void AddBank(int number, int port, bool autoSend, const Bytes& bytes)
    {
        CSysxBank* bank = CSysxBank::Create(CurrentSeq, number);
        ASSERT_NE(nullptr, bank);
        bank->SetPort(port);
        bank->SetIsAutoSend(autoSend ? 1 : 0);
        ASSERT_TRUE(bank->AppendData(bytes.data(), static_cast<unsigned long>(bytes.size())));
    }

    // Everything the capture port received as system-exclusive packets.
    Bytes Received() const
    {
        Bytes all;
        for (const auto& c : m_capture->Read())
            if (c.record.kind == vlwmidi::kSysex)
                all.insert(all.end(), c.data.begin(), c.data.end());
        return all;
    }

    std::unique_ptr<PortConfig> m_config;
    std::unique_ptr<vlwmidi_test::CaptureReader> m_capture;
};

TEST_F(SysxSend, AfterFileOpenEveryAutoSendBankArrivesWholeInAscendingBankOrder)
{
    const Bytes b2 = Message(1500, 2), b9 = Message(700, 9), b200 = Message(40, 0x20);
    // Made out of order; bank 5 is not auto-send, bank 7 has no port.
    AddBank(9, 0, true, b9);
    AddBank(200, 0, true, b200);
    AddBank(5, 0, false, Message(30, 5));
    AddBank(2, 0, true, b2);
    AddBank(7, -1, true, Message(30, 7));
    const std::string file = Path("banks.wrk");
    ASSERT_TRUE(SaveSongFileAs(true, file.c_str()));
    m_capture->Clear();

    ASSERT_TRUE(OpenSongFile(file.c_str(), false));
    EXPECT_EQ(Joined({b2, b9, b200}), Received());
    // No question (AskSysxAutoSend is 0 by default), no box left open, the
    // status bar given back.
    EXPECT_TRUE(s_boxes.empty()) << s_boxes[0].text;
    EXPECT_EQ(nullptr, PctDoneWindow());
    EXPECT_EQ(std::string::npos, StatusText().find("Sending bank"));
}

TEST_F(SysxSend, TheQuestionIsAskedOnlyWhenTheSettingWantsItAndNotInPlayAndExit)
{
    const Bytes bank = Message(50, 3);
    AddBank(3, 0, true, bank);
    const std::string file = Path("asked.wrk");
    ASSERT_TRUE(SaveSongFileAs(true, file.c_str()));
    const struct {
        const char* name;
        int askSetting;
        int playAndExit;
        int answer;
        bool asked;
        bool sent;
    } cases[] = {
        {"setting 0", 0, 0, IDCANCEL, false, true},
        {"asked, OK", 1, 0, IDOK, true, true},
        {"asked, Cancel", 1, 0, IDCANCEL, true, false},
        {"play and exit", 1, 1, IDCANCEL, false, true},
    };
    for (const auto& c : cases) {
        PutIniInt(nullptr, "AskSysxAutoSend", c.askSetting);
        g_bPlayAndExit = c.playAndExit;
        m_capture->Clear();
        vlwtest::BoxAnswerer answerer({c.answer});
        ASSERT_TRUE(OpenSongFile(file.c_str(), false)) << c.name;
        ASSERT_EQ(c.asked ? 1u : 0u, answerer.Seen().size()) << c.name;
        if (c.asked)
        {
            EXPECT_EQ(Text(IDS_SYSX_ASK_AUTO_SEND), answerer.Seen()[0].text) << c.name;
        }
        EXPECT_EQ(c.sent ? bank : Bytes(), Received()) << c.name;
    }
}

TEST_F(SysxSend, ASongWithoutAutoSendBanksOpensWithoutQuestionOrProgress)
{
    AddBank(4, 0, false, Message(20, 4));
    PutIniInt(nullptr, "AskSysxAutoSend", 1);
    const std::string file = Path("quiet.wrk");
    ASSERT_TRUE(SaveSongFileAs(true, file.c_str()));
    m_capture->Clear();
    vlwtest::BoxAnswerer answerer({IDOK});
    ASSERT_TRUE(OpenSongFile(file.c_str(), false));
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_TRUE(s_boxes.empty());
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(StatusText().empty());
}

TEST_F(SysxSend, TheProgressCountsOverTheWholeTransferPast65535Bytes)
{
    const struct {
        unsigned long total, offset, sent;
        int percent;
        const char* status;
    } cases[] = {
        {200000, 100000, 50000, 75, "Sending bank 3, 150000 bytes sent (total 200000)."},
        {200000, 100000, 100000, 100, "Sending bank 3, 200000 bytes sent (total 200000)."},
        {70000, 0, 7000, 10, "Sending bank 3, 7000 bytes sent (total 70000)."},
        {4000000000ul, 3000000000ul, 0, 75, "Sending bank 3, 3000000000 bytes sent (total 4000000000)."},
    };
    for (const auto& c : cases) {
        IOurSysxSend sink(c.total);
        sink.SetBank(3, c.offset);
        EXPECT_TRUE(sink.OnSendProgress(c.sent));
        ASSERT_NE(nullptr, PctDoneWindow());
        // Halving may lose a step of the last percent, never more.
        EXPECT_NEAR(c.percent, PctDonePercent(), 1) << c.total << " " << c.offset + c.sent;
        EXPECT_EQ(c.status, StatusText());
        sink.End();
        EXPECT_EQ(nullptr, PctDoneWindow());
        EXPECT_EQ(std::string::npos, StatusText().find("Sending bank"));
    }
    long done = 0, total = 0;
    IOurSysxSend::ScaleForBox(0xFFFFFFFFul, 0xFFFFFFFFul, &done, &total);
    EXPECT_LE(total, 0xFFFF);
    EXPECT_EQ(done, total);
}

TEST_F(SysxSend, CancelInTheProgressBoxStopsTheBankAndEveryBankAfterIt)
{
    const Bytes b1 = Message(3000, 1), b2 = Message(3000, 2), b3 = Message(3000, 3);
    AddBank(1, 0, true, b1);
    AddBank(2, 0, true, b2);
    AddBank(3, 0, true, b3);
    s_cancelAtBankTwo = true;
    SendAutoSendSysxBanks(0);
    s_cancelAtBankTwo = false;

    const Bytes got = Received();
    ASSERT_GT(got.size(), b1.size());
    EXPECT_LT(got.size(), b1.size() + b2.size()) << "bank 2 is cut";
    EXPECT_EQ(Bytes(got.begin(), got.begin() + b1.size()), b1);
    EXPECT_EQ(Bytes(got.begin() + b1.size(), got.end()), Bytes(b2.begin(), b2.begin() + (got.size() - b1.size())));
    EXPECT_EQ(nullptr, PctDoneWindow());
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(SysxSend, OneBankOrAllWhilePlayingShowMessage57AndSendNothing)
{
    AddBank(1, 0, false, Message(10, 1));
    g_bPlaying = 1;
    EXPECT_EQ(0, SendSysxBank(1));
    SendAllSysxBanks();
    g_bPlaying = 0;
    EXPECT_EQ(2u, s_boxes.size());
    EXPECT_TRUE(Shown(IDS_NOT_DURING_PLAYBACK));
    EXPECT_TRUE(Received().empty());
    // Stopped: the bank goes out.
    EXPECT_EQ(1, SendSysxBank(1));
    EXPECT_EQ(Message(10, 1), Received());
    EXPECT_EQ(0, SendSysxBank(42)) << "no such bank";
}

} // namespace
