// Machine control: the bytes each sender puts out at the capture ports, the
// songs that send nothing, and punching by strobe from the idle poll.
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/mmc/MmcMessage.h"
#include "seqeng/realtime/mmc/MmcOptions.h"
#include "seqeng/realtime/mmc/MmcSenders.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/tests/MmcCapture.h"
#include "seqeng/tests/OptionsFileLock.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using namespace mmc_capture;

// The three capture ports as output ports 0..2 and the machine-control
// options of one test, removed again at its end; the engine is open
// meanwhile and the process's machine-control state is fresh.
class MmcSenderTest : public ::testing::Test
{
protected:
    // Writes the four options first and only then drops the options and sender state held in the
    // process, so the next send works from the new values. It may be called again in the middle of
    // a test: a strobe left open or a reset already sent is then forgotten as well.
    void Configure(int port, int useEvent, int delayMsecs = 0, int preRoll = 20)
    {
        WriteSeqOption("MMCPort", port);
        WriteSeqOption("MMCUseEvent", useEvent);
        WriteSeqOption("MMCDelayMsecs", delayMsecs);
        WriteSeqOption("MMCPreRoll", preRoll);
        ForgetMmcOptions();
        MmcSenders::ForgetProcessState();
    }

    void SetUp() override
    {
        // MaxOutPort holds the highest port number, not a count: 2 gives ports 0, 1 and 2, which
        // the port count of 3 below confirms.
        const char* ini = SeqGetOptionsPath();
        WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "2", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "0", "VLW Capture 1", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "1", "VLW Capture 2", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "2", "VLW Capture Synth", ini);
        WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "-1", ini);
        // The options must be in the file before the engine opens. Port 0 with machine events is
        // the setting of any test that doesn't call Configure itself.
        Configure(0, 1);
        SeqOpen("", INT_MAX);
        ASSERT_TRUE(SeqIsOpen());
        ASSERT_EQ(CTheOutPorts::GetMidiPortCount(), 3);
        // Drops whatever opening the ports has logged, so a test reads only its own messages.
        for (auto& reader : readers)
            reader->Clear();

        // The song meets both conditions for sending: SMPTE clock and machine control on. Device 5
        // and 25 frames per second show up in the expected bytes, as 0x05 and as the 0x20 added to
        // the hour.
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        song->SetClockSource(CSeq::ClockSmpte);
        CSeqOutputProps props = *song->GetOutputProps();
        props.m_bMmcOn = 1;
        props.m_nMmcDeviceNumber = 5;
        song->SetOutputProps(props);
        song->GetTempoMap()->SetSmpteFormat(CTempoMap::Smpte25);
    }

    // GoogleTest calls this even when an assertion in SetUp has failed, so the song may still be
    // null here.
    void TearDown() override
    {
        if (song)
            CSeq::Destroy(song);
        SeqClose();
        const char* ini = SeqGetOptionsPath();
        // A null key removes the whole section; the null value in the loop below removes just the
        // one key, leaving other options in the file alone.
        WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
        WritePrivateProfileStringA("MIDI Input Devices", nullptr, nullptr, ini);
        for (const char* key : {"MMCPort", "MMCUseEvent", "MMCDelayMsecs", "MMCPreRoll"})
            WritePrivateProfileStringA("Options", key, nullptr, ini);
        ForgetMmcOptions();
        MmcSenders::ForgetProcessState();
    }

public:
    // The song time of h:m:s:f at the song's frame rate.
    long At(int h, int m, int s, int f) const
    {
        // A frame need not fall on a whole tick, so the nearest one is taken.
        const CTempoMap* map = song->GetTempoMap();
        return map->Frame2Tick(map->Hmsf2Frame(h, m, s, f, FALSE), CTempoMap::RoundNearest);
    }

protected:
    // Declared before the readers and held as a member, so the lock is taken before SetUp writes
    // the file and released after TearDown has removed the keys.
    OptionsFileLock lock;
    // The index is the output port number: the names stand in the order SetUp gives the ports.
    std::unique_ptr<vlwmidi_test::CaptureReader> readers[3] = {
        std::make_unique<vlwmidi_test::CaptureReader>("VLW Capture 1"),
        std::make_unique<vlwmidi_test::CaptureReader>("VLW Capture 2"),
        std::make_unique<vlwmidi_test::CaptureReader>("VLW Capture Synth")};
    CSeq* song = nullptr;
};

// One row of the table below. Both functions get the fixture, so a row can work out song times
// with At once the song exists.
struct SenderCase
{
    const char* name;
    int useEvent;
    std::function<void(MmcSenderTest*, CSeq*)> send;
    std::function<std::vector<Bytes>(MmcSenderTest*)> expected;
};

TEST_F(MmcSenderTest, EachSenderPutsOutExactlyItsBytes)
{
    const MmcPunchRange noFilter{false, 0, 0};
    // The locate rows work out as follows. 0:01:00:10 less two seconds is 0:00:58:10, and with the
    // frames set to 0 the seconds byte is 0x3A, which is 58. One second and five frames less two
    // seconds would be negative, so zero is sent. The hour byte 0x20 is hour 0 with the mark for
    // 25 frames per second.
    const SenderCase cases[] = {
        {"reset, once per process", 1,
         [](MmcSenderTest*, CSeq* s) { MmcSenders::Reset(s); MmcSenders::Reset(s); },
         [](MmcSenderTest*) { return std::vector<Bytes>{Mmc({0x0D})}; }},
        {"assign", 1, [](MmcSenderTest*, CSeq* s) { MmcSenders::Assign(s); },
         [](MmcSenderTest*) {
             // The first message goes to all devices (0x7F) and carries the number 5; the two
             // after it are already addressed to device 5.
             return std::vector<Bytes>{Mmc({0x49, 0x01, 0x05}), Mmc({0x40, 0x04, 0x5F, 0x02, 0x00, 0x01}, 0x05),
                                       Mmc({0x4B, 0x01, 0x02}, 0x05)};
         }},
        {"locate two seconds early, frames 0", 1,
         [](MmcSenderTest* t, CSeq* s) { MmcSenders::Locate(s, t->At(0, 1, 0, 10)); },
         [](MmcSenderTest*) { return std::vector<Bytes>{Mmc({0x44, 0x06, 0x01, 0x20, 0x00, 0x3A, 0x00, 0x00})}; }},
        {"locate never before zero", 1,
         [](MmcSenderTest* t, CSeq* s) { MmcSenders::Locate(s, t->At(0, 0, 1, 5)); },
         [](MmcSenderTest*) { return std::vector<Bytes>{Mmc({0x44, 0x06, 0x01, 0x20, 0x00, 0x00, 0x00, 0x00})}; }},
        {"play without a filter deletes the events", 1,
         [noFilter](MmcSenderTest*, CSeq* s) { MmcSenders::Play(s, noFilter); },
         [](MmcSenderTest*) {
             // Both event deletions, numbers 1 and 2, share one message; the deferred play follows
             // in a message of its own.
             return std::vector<Bytes>{Mmc({0x51, 0x02, 0x01, 0x01, 0x51, 0x02, 0x01, 0x02}), Mmc({0x03})};
         }},
        {"play with a filter sets the punch events", 1,
         [](MmcSenderTest* t, CSeq* s) {
             MmcSenders::Play(s, MmcPunchRange{true, t->At(1, 2, 3, 4), t->At(1, 2, 5, 6)});
         },
         [](MmcSenderTest*) {
             // 0x0C counts twelve bytes: field 0x09 with the punch-in time 1:02:03:04 and field
             // 0x0A with the punch-out time 1:02:05:06, six bytes each. The two events then tie
             // field 0x09 to command 0x06 and field 0x0A to 0x07, the same commands a strobe and
             // its exit send. Hour 1 appears as 0x21.
             return std::vector<Bytes>{
                 Mmc({0x40, 0x0C, 0x09, 0x21, 0x02, 0x03, 0x04, 0x00, 0x0A, 0x21, 0x02, 0x05, 0x06, 0x00,
                      0x51, 0x06, 0x00, 0x01, 0x00, 0x01, 0x09, 0x06, 0x51, 0x06, 0x00, 0x02, 0x00, 0x01, 0x0A, 0x07}),
                 Mmc({0x03})};
         }},
        {"play without events is deferred play alone", 0,
         [noFilter](MmcSenderTest*, CSeq* s) { MmcSenders::Play(s, noFilter); },
         [](MmcSenderTest*) { return std::vector<Bytes>{Mmc({0x03})}; }},
        {"stop", 1, [](MmcSenderTest*, CSeq* s) { MmcSenders::Stop(s); },
         [](MmcSenderTest*) {
             // Here the command comes before the deletions, the other way round from play.
             return std::vector<Bytes>{Mmc({0x01}), Mmc({0x51, 0x02, 0x01, 0x01, 0x51, 0x02, 0x01, 0x02})};
         }},
        {"stop after a strobe exits first", 0,
         [](MmcSenderTest*, CSeq* s) { MmcSenders::Strobe(s, true); MmcSenders::Stop(s); },
         [](MmcSenderTest*) { return std::vector<Bytes>{Mmc({0x06}), Mmc({0x07}), Mmc({0x01})}; }},
    };
    for (const SenderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts each row afresh; without it the strobe or the one reset of an earlier row would
        // change what a later row sends.
        Configure(0, c.useEvent);
        readers[0]->Clear();
        c.send(this, song);
        // Compares the whole list, so an extra message, a missing one or a changed order fails.
        EXPECT_EQ(Sysex(*readers[0]), c.expected(this));
        EXPECT_TRUE(Sysex(*readers[1]).empty());
    }
}

TEST_F(MmcSenderTest, ASongOnAnotherClockOrWithoutMachineControlSendsNothing)
{
    const MmcPunchRange filter{true, 10, 20};
    CSeqOutputProps off = *song->GetOutputProps();
    off.m_bMmcOn = 0;
    // Keeps the clock source a new song has and only turns machine control on, so the clock alone
    // has to silence it.
    CSeq* internal = CSeq::Create();
    CSeqOutputProps on = *internal->GetOutputProps();
    on.m_bMmcOn = 1;
    internal->SetOutputProps(on);
    song->SetOutputProps(off);
    // The third song is null, which each sender must accept. The cast gives all three entries one
    // type, as the braced list requires.
    for (CSeq* s : {song, internal, static_cast<CSeq*>(nullptr)})
    {
        MmcSenders::Reset(s);
        MmcSenders::Assign(s);
        MmcSenders::Locate(s, 100);
        MmcSenders::Play(s, filter);
        MmcSenders::Strobe(s, true);
        MmcSenders::OnIdle(s, true, filter, 15);
        MmcSenders::Stop(s);
    }
    CSeq::Destroy(internal);
    for (auto& reader : readers)
        EXPECT_TRUE(Sysex(*reader).empty());
}

TEST_F(MmcSenderTest, EveryPortGetsEachMessageWhenNoPortIsChosen)
{
    // Port -1 stands for no chosen port.
    Configure(-1, 1);
    MmcSenders::Reset(song);
    for (auto& reader : readers)
        EXPECT_EQ(Sysex(*reader), std::vector<Bytes>{Mmc({0x0D})});
}

TEST_F(MmcSenderTest, DeviceId127IsAssignedWithTheOneAllCallMessage)
{
    CSeqOutputProps props = *song->GetOutputProps();
    // 127 is 0x7F, the all-call address itself. The two messages that follow for device 5 are
    // therefore absent here.
    props.m_nMmcDeviceNumber = 127;
    song->SetOutputProps(props);
    MmcSenders::Assign(song);
    EXPECT_EQ(Sysex(*readers[0]), std::vector<Bytes>{Mmc({0x49, 0x01, 0x7F})});
}

TEST_F(MmcSenderTest, TheIdlePollStrobesInsideThePunchRangeOnly)
{
    // With machine events off, the punch is left to the poll.
    Configure(0, 0);
    const MmcPunchRange range{true, 1000, 2000};
    // The times step over both edges, 999 to 1000 and 1999 to 2000. Eight polls must yield a
    // single strobe and a single exit, so a poll that finds nothing changed sends nothing.
    for (long now : {0L, 500L, 999L, 1000L, 1500L, 1999L, 2000L, 2500L})
        MmcSenders::OnIdle(song, true, range, now);
    EXPECT_EQ(Sysex(*readers[0]), (std::vector<Bytes>{Mmc({0x06}), Mmc({0x07})}));
    EXPECT_FALSE(MmcSenders::IsRecordStrobed());

    // With the punch kept by the machine's events the poll sends nothing.
    readers[0]->Clear();
    Configure(0, 1);
    MmcSenders::OnIdle(song, true, range, 1500);
    EXPECT_TRUE(Sysex(*readers[0]).empty());

    // Recording without a filter strobes once; stopping recording exits.
    Configure(0, 0);
    const MmcPunchRange none{false, 0, 0};
    // Each state is polled twice to show that the change of state sends, not the poll.
    MmcSenders::OnIdle(song, true, none, 10);
    MmcSenders::OnIdle(song, true, none, 20);
    MmcSenders::OnIdle(song, false, none, 30);
    MmcSenders::OnIdle(song, false, none, 40);
    EXPECT_EQ(Sysex(*readers[0]), (std::vector<Bytes>{Mmc({0x06}), Mmc({0x07})}));
}

// The least time between two messages is waited out asleep: the thread
// uses a small part of the processor meanwhile. The bound on the processor
// time is loose (a quarter of the wait) so a loaded machine passes; a
// spinning wait uses nearly all of it.
TEST_F(MmcSenderTest, TheWaitBetweenMessagesKeepsTheLeastTimeAndYieldsTheProcessor)
{
    // With events off each of the two calls below sends one message, so one gap of 300 ms lies
    // between them.
    Configure(0, 0, 300);
    FILETIME created, exited, kernelBefore, userBefore, kernelAfter, userAfter;
    ASSERT_TRUE(GetThreadTimes(GetCurrentThread(), &created, &exited, &kernelBefore, &userBefore));
    const DWORD start = GetTickCount();
    MmcSenders::Locate(song, 0);
    MmcSenders::Play(song, MmcPunchRange{false, 0, 0});
    const DWORD elapsed = GetTickCount() - start;
    ASSERT_TRUE(GetThreadTimes(GetCurrentThread(), &created, &exited, &kernelAfter, &userAfter));
    auto ms = [](const FILETIME& t) {
        // A FILETIME counts units of 100 ns, so 10000 of them make a millisecond.
        return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
               10000;
    };
    const long long used = ms(kernelAfter) - ms(kernelBefore) + ms(userAfter) - ms(userBefore);
    EXPECT_GE(elapsed, 300u);
    // 75 is a quarter of the 300 ms set above; the two numbers have to change together.
    EXPECT_LT(used, 75);
    EXPECT_EQ(Sysex(*readers[0]).size(), 2u);
}

} // namespace
