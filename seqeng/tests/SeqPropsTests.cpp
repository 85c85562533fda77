// The song's settings records, the metronome and the MIDI echo settings.
#include <gtest/gtest.h>

#include "OptionsFileLock.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/realtime/echo/MidiEcho.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/metronome/Metronome.h"

// The high four bits of a status give the kind of message, the low four its channel: 0xB3 is a
// controller on channel 3 and passes, 0xD5 is channel pressure on channel 5 and does not.
TEST(SeqInputProps, DefaultMaskPassesNotesControllersPatchesAndWheelOnly)
{
    CSeqInputProps input;
    const struct
    {
        unsigned char status;
        int allowed;
    } cases[] = {{0x80, 1}, {0x90, 1}, {0xB3, 1}, {0xC0, 1}, {0xEF, 1},
                 {0xA0, 0}, {0xD5, 0}, {0xF0, 0}, {0xFE, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, input.IsAllowedEvent(c.status)) << std::hex << int(c.status);
    EXPECT_EQ(1, input.IsAllowedChannel(9));
    // Bit n of the mask stands for channel n, so 0x0001 leaves channel 0 and shuts out channel 1.
    // Channel 16 is 0x10, whose low four bits are 0, so it passes as channel 0.
    input.m_nChannelMask = 0x0001;
    EXPECT_EQ(1, input.IsAllowedChannel(0));
    EXPECT_EQ(0, input.IsAllowedChannel(1));
    EXPECT_EQ(1, input.IsAllowedChannel(16)) << "only the low four bits count";
}

TEST(SeqProps, DefaultsOfTheOtherRecords)
{
    CSeqShuttleProps shuttle;
    EXPECT_EQ(2147483647L, shuttle.m_lStopAtTime);
    // ORed together, the three flags give 0 only when each of them is 0.
    EXPECT_EQ(0, shuttle.m_bStopAtOn | shuttle.m_bRewindToOn | shuttle.m_bRestartOn);
    EXPECT_EQ(0, shuttle.m_lRewindToTime);

    CSeqOutputProps output;
    EXPECT_EQ(CSeqOutputProps::IsSlowProcessor() ? 0 : 1, output.m_bSearchback);
    EXPECT_EQ(0, CSeqOutputProps::IsSlowProcessor()) << "a test machine is no 486";
    EXPECT_EQ(1, output.m_bZeroCtrlsOnStop);
    EXPECT_EQ(0, output.m_nSyncPort);

    CSeqChan2Track split;
    EXPECT_EQ(0, split.m_bEnabled);
    for (unsigned char track : split.m_abTrack)
        EXPECT_EQ(0, track);
}

TEST(Metronome, NewSongClicksWhileRecordingOnTheDrumChannel)
{
    CMetronome click;
    EXPECT_EQ(0, click.GetIsOnDuringPlay());
    EXPECT_EQ(1, click.GetIsOnDuringRec());
    EXPECT_EQ(1, click.GetAccentFirstBeat());
    EXPECT_EQ(0, click.GetCountInMeasures());
    EXPECT_EQ(0, click.GetUsePCSpeaker());
    EXPECT_EQ(1, click.GetUseMIDI());
    EXPECT_EQ(0, click.GetPort());
    EXPECT_EQ(9, click.GetChan());
    EXPECT_EQ(42, click.GetMidiHiKey());
    EXPECT_EQ(42, click.GetMidiLoKey());
    EXPECT_EQ(127, click.GetMidiHiVel());
    EXPECT_EQ(100, click.GetMidiLoVel());
    EXPECT_EQ(6, click.GetMidiDurF8());

    // Both values differ from the defaults 6 and 0, so a copy that kept its own would show. The
    // port is stored as given, even below zero.
    click.SetMidiDurF8(12);
    click.SetPort(-3);
    CMetronome copy;
    copy = click;
    EXPECT_EQ(12, copy.GetMidiDurF8());
    EXPECT_EQ(-3, copy.GetPort());
}

TEST(MidiEcho, DefaultsCopyAndTheSharedLocalOnPort)
{
    CMidiEcho echo;
    EXPECT_EQ(CMidiEcho::ModeAuto, echo.GetMode());
    EXPECT_EQ(0, echo.GetPort());
    EXPECT_EQ(0, echo.GetChan());
    EXPECT_EQ(0, echo.GetKeyPlus());
    EXPECT_EQ(0, echo.GetVelPlus());

    echo.SetMode(CMidiEcho::ModeManual);
    echo.SetPort(3);
    echo.SetChan(9);
    echo.SetKeyPlus(-12);
    echo.SetVelPlus(5);
    CMidiEcho copy;
    // The target already exists with its defaults, so this tests assignment and not copy
    // construction.
    copy = echo;
    EXPECT_EQ(CMidiEcho::ModeManual, copy.GetMode());
    EXPECT_EQ(3, copy.GetPort());
    EXPECT_EQ(9, copy.GetChan());
    EXPECT_EQ(-12, copy.GetKeyPlus());
    EXPECT_EQ(5, copy.GetVelPlus());

    // Taken before the port is first read and held to the end of the test, as this part changes a
    // key that CMidiEcho itself uses.
    OptionsFileLock lock;
    const int saved = CMidiEcho::GetLocalOnPort();
    CMidiEcho::SetLocalOnPort(2);
    // The default -7 is neither of the values written here, so a missing key cannot pass for a
    // stored one.
    EXPECT_EQ(2, ReadSeqOption("LocalOnPort", -7));
    CMidiEcho::SetLocalOnPort(-1);
    EXPECT_EQ(-1, CMidiEcho::GetLocalOnPort());
    EXPECT_EQ(-1, ReadSeqOption("LocalOnPort", -7));
    // The port is static and kept in the options file, so it would outlast this test. The checks
    // above are EXPECTs, which carry on after a failure and still reach this line.
    CMidiEcho::SetLocalOnPort(saved);
}
