// The Track Properties dialog: each change reaches the track and its
// output port while the dialog is open, OK keeps them, Cancel puts the
// track back and sends the old values again, and a port the configuration
// no longer has is still offered.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/track/TrackParamsDialog.h"
#include "src32/wnx/views/track/TrackParamsIds.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Short messages a capture port received, as "status data1 data2" in
// hexadecimal.
std::vector<std::string> Heard(const vlwmidi_test::CaptureReader& capture)
{
    std::vector<std::string> heard;
    for (const auto& c : capture.Read())
    {
        if (c.record.kind != vlwmidi::kShort)
            continue;
        const DWORD m = c.record.shortMsg;
        char text[16];
        if ((m & 0xF0) == 0xC0)
            std::snprintf(text, sizeof text, "%02X %02X", static_cast<unsigned>(m & 0xFF),
                          static_cast<unsigned>((m >> 8) & 0xFF));
        else
            std::snprintf(text, sizeof text, "%02X %02X %02X", static_cast<unsigned>(m & 0xFF),
                          static_cast<unsigned>((m >> 8) & 0xFF), static_cast<unsigned>((m >> 16) & 0xFF));
        heard.push_back(text);
    }
    return heard;
}

// A control's notification, sent as the control sends it.
void Notify(HWND dialog, int id, int code)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// A combo box's choice, made as a user's choice is: the selection, then
// the notification.
void Choose(HWND dialog, int id, int index)
{
    ::SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(dialog, id, CBN_SELCHANGE);
}

// The index of the port list's item for port.
int PortItem(HWND dialog, int port)
{
    const int count = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_TRACKPARAMS_PORT, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (::SendDlgItemMessageA(dialog, IDC_TRACKPARAMS_PORT, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == port)
            return i;
    return -1;
}

// Outside the shell's sandbox: its registry roots would hide the prefix's
// port driver from the multimedia system. The engine runs with the two
// capture ports (port 0 "VLW Capture 1", port 1 "VLW Capture 2"); the test
// song is the transport's song, as the program's current song is.
class TrackParamsDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.IsOpen());
        ASSERT_TRUE(second.IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        m_oldInstance = g_hInstance;
        g_hInstance = ::GetModuleHandleA(nullptr);
        frame.reset(new CEditTestFrame);
        ASSERT_TRUE(CTransport::SetPlaySeq(frame->m_song));
        track = CTrack::Create(frame->m_song, 2);
        track->SetName("Strings");
        track->SetPort(1);
        track->SetChan(3);
        track->SetBank(2);
        track->SetPatch(5);
        track->SetVolume(100);
        track->SetPan(64);
        first.Clear();
        second.Clear();
    }
    void TearDown() override
    {
        CTransport::SetPlaySeq(nullptr);
        frame.reset();
        g_hInstance = m_oldInstance;
        SeqClose();
    }

    // Opens the dialog on track 2 and runs act in it.
    int Run(std::function<void(HWND)> act, TrackParamsField focus = kTrackParamsPort)
    {
        DialogScript script({{"Track Properties", act}});
        const int result = DoTrackParamsDialog(frame->m_frame, 2, focus);
        EXPECT_EQ(1u, script.Done());
        return result;
    }
    PortConfig config;
    vlwmidi_test::CaptureReader first{"VLW Capture 1"};
    vlwmidi_test::CaptureReader second{"VLW Capture 2"};
    std::unique_ptr<CEditTestFrame> frame;
    CTrack* track = nullptr;
    HINSTANCE m_oldInstance = nullptr;
};

// Bank 3 as controllers 0 and 32 on channel 4, then the patch.
const std::vector<std::string> kPortChange = {"B3 00 00", "B3 20 02", "C3 05"};
const std::vector<std::string> kBankChange = {"B3 00 00", "B3 20 03", "C3 05"};
const std::vector<std::string> kPatchChange = {"B3 00 00", "B3 20 03", "C3 0A"};

TEST_F(TrackParamsDialog, EachChangeIsSentAtOnceAndOkKeepsThem)
{
    std::vector<std::string> afterPort, afterBank, afterPatch, afterVolume;
    const int result = Run([&](HWND dialog) {
        Choose(dialog, IDC_TRACKPARAMS_PORT, PortItem(dialog, 0));
        afterPort = Heard(first);
        first.Clear();
        ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, "3");
        Notify(dialog, IDC_TRACKPARAMS_BANK, CBN_EDITCHANGE);
        afterBank = Heard(first);
        first.Clear();
        Choose(dialog, IDC_TRACKPARAMS_PATCH, 11);
        afterPatch = Heard(first);
        first.Clear();
        ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_VOLUME, "90");
        afterVolume = Heard(first);
        DialogScript::Command(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // The port change sends the track's bank and patch to the new port.
    EXPECT_EQ(kPortChange, afterPort);
    EXPECT_EQ(kBankChange, afterBank);
    EXPECT_EQ(kPatchChange, afterPatch);
    EXPECT_EQ(std::vector<std::string>{"B3 07 5A"}, afterVolume);
    EXPECT_EQ(0, track->GetPort());
    EXPECT_EQ(3, track->GetBank());
    EXPECT_EQ(10, track->GetPatch());
    EXPECT_EQ(90, track->GetVolume());
    EXPECT_EQ(64, track->GetPan());
    EXPECT_EQ(3, track->GetChan());
    EXPECT_TRUE(Heard(second).empty());
}

TEST_F(TrackParamsDialog, CancelPutsEverythingBackAndSendsTheOldValues)
{
    std::vector<std::string> whileOpen;
    const int result = Run([&](HWND dialog) {
        Choose(dialog, IDC_TRACKPARAMS_PORT, PortItem(dialog, 0));
        Choose(dialog, IDC_TRACKPARAMS_PATCH, 11);
        ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_VOLUME, "90");
        ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_KEY, "12");
        whileOpen = Heard(first);
        DialogScript::Command(dialog, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_FALSE(whileOpen.empty());
    EXPECT_EQ(1, track->GetPort());
    EXPECT_EQ(3, track->GetChan());
    EXPECT_EQ(2, track->GetBank());
    EXPECT_EQ(5, track->GetPatch());
    EXPECT_EQ(100, track->GetVolume());
    EXPECT_EQ(64, track->GetPan());
    EXPECT_EQ(0, track->GetKeyPlus());
    // The old port hears the old values again: the last bank, patch,
    // volume and pan it is sent are the track's own.
    const std::vector<std::string> back = Heard(second);
    auto last = [&](const char* prefix) {
        std::string found;
        for (const std::string& message : back)
            if (message.compare(0, std::strlen(prefix), prefix) == 0)
                found = message;
        return found;
    };
    EXPECT_EQ("B3 00 00", last("B3 00")) << ::testing::PrintToString(back);
    EXPECT_EQ("B3 20 02", last("B3 20")) << ::testing::PrintToString(back);
    EXPECT_EQ("C3 05", last("C3")) << ::testing::PrintToString(back);
    EXPECT_EQ("B3 07 64", last("B3 07")) << ::testing::PrintToString(back);
    EXPECT_EQ("B3 0A 40", last("B3 0A")) << ::testing::PrintToString(back);
}

TEST_F(TrackParamsDialog, APortBeyondTheConfiguredOnesIsTheExtraLastItem)
{
    track->SetPort(5);
    int items = 0, chosen = -1;
    LRESULT lastPort = 0;
    std::string title;
    std::wstring shot;
    Run([&](HWND dialog) {
        items = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_TRACKPARAMS_PORT, CB_GETCOUNT, 0, 0));
        chosen = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_TRACKPARAMS_PORT, CB_GETCURSEL, 0, 0));
        lastPort = ::SendDlgItemMessageA(dialog, IDC_TRACKPARAMS_PORT, CB_GETITEMDATA, static_cast<WPARAM>(items - 1), 0);
        char text[128] = "";
        ::GetDlgItemTextA(dialog, IDC_TRACKPARAMS_TITLE, text, sizeof text);
        title = text;
        // The port list dropped down, for a look at the owner-drawn items.
        ::SendDlgItemMessageA(dialog, IDC_TRACKPARAMS_PORT, CB_SHOWDROPDOWN, TRUE, 0);
        shot = vlwtest::SaveWindowShot(dialog, L"trackparams-extra-port");
        ::SendDlgItemMessageA(dialog, IDC_TRACKPARAMS_PORT, CB_SHOWDROPDOWN, FALSE, 0);
        DialogScript::Command(dialog, IDOK);
    });
    const int configured = CTheOutPorts::GetAudioPortCount() + CTheOutPorts::GetMidiPortCount();
    EXPECT_EQ(configured + 1, items);
    EXPECT_EQ(items - 1, chosen);
    EXPECT_EQ(5, lastPort);
    EXPECT_EQ("Track 3 - Strings", title);
    EXPECT_EQ(5, track->GetPort()); // OK keeps it
    EXPECT_FALSE(shot.empty());
}

TEST_F(TrackParamsDialog, BankBoxShowsNumbersAndTurnsLettersIntoNoBank)
{
    std::string shown, afterLetters;
    int bankAfterLetters = 0;
    Run([&](HWND dialog) {
        char text[64] = "";
        ::GetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, text, sizeof text);
        shown = text;
        ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, "abc");
        Notify(dialog, IDC_TRACKPARAMS_BANK, CBN_EDITCHANGE);
        ::GetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, text, sizeof text);
        afterLetters = text;
        bankAfterLetters = track->GetBank();
        DialogScript::Command(dialog, IDOK);
    }, kTrackParamsBank);
    EXPECT_EQ("2", shown.substr(0, 1));
    EXPECT_EQ("---", afterLetters);
    EXPECT_EQ(-1, bankAfterLetters);
    EXPECT_EQ(-1, track->GetBank());
}

} // namespace
