// Machine control driven by the transport: a song on SMPTE/MTC sync with
// machine control on sets up, locates, starts, punches and stops the machine,
// as seen at the capture port; any other song sends it nothing. The machine's
// time code is injected at the test input port in real time, from
// 00:00:02:20 on, so that a start at 00:00:03:00 chases to where it was
// started; the song then follows the code.
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/mmc/MmcOptions.h"
#include "seqeng/realtime/mmc/MmcSenders.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "seqeng/tests/MmcCapture.h"
#include "seqeng/tests/SyncMaster.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace
{
using namespace mmc_capture;

const Bytes kDeletePunchEvents = {0x51, 0x02, 0x01, 0x01, 0x51, 0x02, 0x01, 0x02};

// Keeps the machine's time code going while the start waits for it, and
// gives up a start that waits longer than a failing test should take.
class GiveUpAfterFiveSeconds : public ISeqStartPlayAdvise
{
public:
    explicit GiveUpAfterFiveSeconds(sync_master::TimeCodeMaster* code) : m_code(code) {}
    int OnCountIn(int) override { return 0; }
    int OnWaitMidiSync() override { return 0; }
    int OnWaitSmpte(int) override { return 0; }
    int OnSmpteTime(int, int, int, int) override { return TooLong(); }
    int OnWaitSync() override { return TooLong(); }

private:
    int TooLong() const
    {
        if (m_code)
            m_code->Pump();
        return GetTickCount() - m_start > 5000 ? 1 : 0;
    }
    sync_master::TimeCodeMaster* m_code;
    DWORD m_start = GetTickCount();
};

class TransportMmc : public ::testing::Test
{
protected:
    void Configure(int useEvent)
    {
        WriteSeqOption("MMCPort", 0);
        WriteSeqOption("MMCUseEvent", useEvent);
        WriteSeqOption("MMCDelayMsecs", 0);
        WriteSeqOption("MMCPreRoll", 20);
        ForgetMmcOptions();
        MmcSenders::ForgetProcessState();
    }

    void SetUp() override
    {
        Configure(1);
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_TRUE(SeqIsOpen());
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        song->SetClockSource(CSeq::ClockSmpte);
        song->GetTempoMap()->SetSmpteFormat(CTempoMap::Smpte25);
        SetMachineControl(song, 1, 5);
        first.Clear();
        second.Clear();
    }

    void TearDown() override
    {
        CTransport::Stop(0);
        CTransport::DisableRecordTimeFilter();
        CTransport::SetPlaySeq(nullptr);
        CSeq::Destroy(song);
        SeqClose();
        const char* ini = SeqGetOptionsPath();
        for (const char* key : {"MMCPort", "MMCUseEvent", "MMCDelayMsecs", "MMCPreRoll"})
            WritePrivateProfileStringA("Options", key, nullptr, ini);
        ForgetMmcOptions();
        MmcSenders::ForgetProcessState();
    }

    static void SetMachineControl(CSeq* s, int on, int device)
    {
        CSeqOutputProps props = *s->GetOutputProps();
        props.m_bMmcOn = on;
        props.m_nMmcDeviceNumber = device;
        s->SetOutputProps(props);
    }

    // The song time of h:m:s:f at the song's frame rate.
    long At(int h, int m, int s, int f) const
    {
        const CTempoMap* map = song->GetTempoMap();
        return map->Frame2Tick(map->Hmsf2Frame(h, m, s, f, FALSE), CTempoMap::RoundNearest);
    }

    // The machine's time code from 00:00:02:20 on, in real time from the
    // first time the start waits for it: the chase two frames ahead of the
    // first full time (00:00:02:23) lands on the sixteenth at 00:00:03:00.
    void RunTimeCode()
    {
        ASSERT_TRUE(CMidiInDev::StartAll());
        ASSERT_TRUE(master.IsOpen());
        code.reset(new sync_master::TimeCodeMaster(master, 2 * 25 + 20, 10.0));
    }

    // Polls the host's idle until Now reaches until. Each poll checks the
    // punch by strobe: its Now lies between the positions read before and
    // after it, so when both lie inside [from, thru) the machine must be
    // strobed after the poll, and when both lie outside it must not.
    void PlayUntil(long until, bool checkStrobe, long from, long thru)
    {
        const DWORD start = GetTickCount();
        for (;;)
        {
            if (code)
                code->Pump();
            const long before = CTransport::GetPosition();
            CTransport::Idle();
            const long after = CTransport::GetPosition();
            if (checkStrobe)
            {
                if (before >= from && after < thru)
                {
                    EXPECT_TRUE(MmcSenders::IsRecordStrobed()) << before << ".." << after;
                }
                if (after < from || before >= thru)
                {
                    EXPECT_FALSE(MmcSenders::IsRecordStrobed()) << before << ".." << after;
                }
            }
            if (after >= until)
                return;
            ASSERT_LT(GetTickCount() - start, 20000u) << "Now stays at " << after;
            Sleep(2);
        }
    }

    PortConfig config;
    sync_master::Injector master;
    std::unique_ptr<sync_master::TimeCodeMaster> code;
    vlwmidi_test::CaptureReader first{"VLW Capture 1"};
    vlwmidi_test::CaptureReader second{"VLW Capture 2"};
    CSeq* song = nullptr;
};

TEST_F(TransportMmc, BecomingThePlaySongOrChangingItsOutputSetsUpTheMachine)
{
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    EXPECT_EQ(Sysex(first), (std::vector<Bytes>{Mmc({0x0D}), Mmc({0x49, 0x01, 0x05}),
                                                Mmc({0x40, 0x04, 0x5F, 0x02, 0x00, 0x01}, 0x05),
                                                Mmc({0x4B, 0x01, 0x02}, 0x05)}));

    // The reset goes out once per process; all-call assigns alone.
    first.Clear();
    SetMachineControl(song, 1, 127);
    EXPECT_EQ(Sysex(first), std::vector<Bytes>{Mmc({0x49, 0x01, 0x7F})});
    EXPECT_TRUE(Sysex(second).empty());
}

TEST_F(TransportMmc, StartPunchAndStopSendTheMachineItsCommands)
{
    struct Case
    {
        const char* name;
        int useEvent;
        bool recording;
        bool filter;
        std::vector<Bytes> expected;
    };
    // Start at 00:00:03:00 locates to 00:00:01:00 (pre-roll two seconds);
    // the punch range is 00:00:03:12 to 00:00:04:00.
    const Bytes locate = Mmc({0x44, 0x06, 0x01, 0x20, 0x00, 0x01, 0x00, 0x00});
    const Bytes punchEvents = Mmc({0x40, 0x0C, 0x09, 0x20, 0x00, 0x03, 0x0C, 0x00, 0x0A, 0x20, 0x00, 0x04, 0x00,
                                   0x00, 0x51, 0x06, 0x00, 0x01, 0x00, 0x01, 0x09, 0x06, 0x51, 0x06, 0x00, 0x02,
                                   0x00, 0x01, 0x0A, 0x07});
    const Bytes deferredPlay = Mmc({0x03}), stop = Mmc({0x01}), strobe = Mmc({0x06}), exit = Mmc({0x07});
    const Case cases[] = {
        {"playing, punch events deleted", 1, false, false,
         {locate, Mmc(kDeletePunchEvents), deferredPlay, stop, Mmc(kDeletePunchEvents)}},
        {"recording, the machine keeps the punch events", 1, true, true,
         {locate, punchEvents, deferredPlay, stop, Mmc(kDeletePunchEvents)}},
        {"recording, punched by strobe from the idle poll", 0, true, true,
         {locate, deferredPlay, strobe, exit, stop}},
        {"recording without a range strobes at once and exits at stop", 0, true, false,
         {locate, deferredPlay, strobe, exit, stop}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Configure(c.useEvent);
        const long from = At(0, 0, 3, 12), thru = At(0, 0, 4, 0);
        if (c.filter)
            CTransport::EnableRecordTimeFilter(from, thru);
        else
            CTransport::DisableRecordTimeFilter();
        ASSERT_TRUE(CTransport::SetPlaySeq(song));
        RunTimeCode();
        song->SetNow(At(0, 0, 3, 0));
        if (c.recording)
        {
            ASSERT_TRUE(CTransport::StartRecord());
        }
        first.Clear();

        GiveUpAfterFiveSeconds advise(code.get());
        long startTick = -1;
        ASSERT_TRUE(CTransport::Start(&advise, &startTick));
        EXPECT_EQ(startTick, At(0, 0, 3, 0));
        PlayUntil(thru + 60, c.useEvent == 0 && c.filter, from, thru);
        EXPECT_TRUE(CTransport::Stop(0));
        EXPECT_FALSE(MmcSenders::IsRecordStrobed());

        EXPECT_EQ(Sysex(first), c.expected);
        EXPECT_TRUE(Sysex(second).empty());
        ASSERT_TRUE(CTransport::SetPlaySeq(nullptr));
    }
}

TEST_F(TransportMmc, ASongWithoutMachineControlOrOnAnotherClockSendsNothing)
{
    CSeq* internal = CSeq::Create();
    ASSERT_NE(internal, nullptr);
    SetMachineControl(internal, 1, 5);
    SetMachineControl(song, 0, 5);
    Configure(0);
    CTransport::EnableRecordTimeFilter(120, 240);
    for (CSeq* s : {song, internal})
    {
        SCOPED_TRACE(s == song ? "machine control off" : "internal clock");
        ASSERT_TRUE(CTransport::SetPlaySeq(s));
        code.reset();
        if (s == song)
            RunTimeCode();
        SetMachineControl(s, s == internal ? 1 : 0, 5);
        ASSERT_TRUE(CTransport::StartRecord());
        GiveUpAfterFiveSeconds advise(code.get());
        ASSERT_TRUE(CTransport::Start(&advise, nullptr));
        PlayUntil(300, false, 0, 0);
        EXPECT_TRUE(CTransport::Stop(0));
        ASSERT_TRUE(CTransport::SetPlaySeq(nullptr));
    }
    CSeq::Destroy(internal);
    EXPECT_TRUE(Sysex(first).empty());
    EXPECT_TRUE(Sysex(second).empty());
}

} // namespace
