// Audio inputs to destination tracks, with the arming they ask of the audio
// engine, and the port numbers of the audio outputs.
#include <gtest/gtest.h>

#include "audio/engine/tests/TransportTestSupport.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

namespace
{
// Opens no engine by itself, so each test decides when inputs and outputs appear. The destination
// map is static and would carry over into the next test, so TearDown empties it. It does so
// directly and not through ClearAll, which would send disarm requests to the engine.
class AudioRecordMapper : public CEngineOnTestDriver
{
protected:
    void TearDown() override
    {
        CAudioRecordMapper::m_map.RemoveAll();
        CEngineOnTestDriver::TearDown();
    }
};
}

TEST_F(AudioRecordMapper, ASecondDestinationArmsButKeepsTheFirst)
{
    ASSERT_EQ(AudStatusOk, OpenEngine());
    CAudioRecordMapper::SetDestinationTrackForInput(0, 5);
    CAudioRecordMapper::SetDestinationTrackForInput(0, 7);
    // The logged arguments are input, track and on or off. The request for track 7 reaches the
    // engine, yet the lookup still answers 5.
    EXPECT_EQ("ArmRecord(0,5,1);ArmRecord(0,7,1);", Log());
    EXPECT_EQ(5, CAudioRecordMapper::GetDestinationTrackForInput(0));

    ClearLog();
    // The first call removes track 5 and disarms with its number. The second finds no destination
    // left and so disarms with -1.
    CAudioRecordMapper::SetDestinationTrackForInput(0, -1);
    CAudioRecordMapper::SetDestinationTrackForInput(0, -1);
    EXPECT_EQ("ArmRecord(0,5,0);ArmRecord(0,-1,0);", Log()) << "an input without one is disarmed with -1";
    EXPECT_EQ(-1, CAudioRecordMapper::GetDestinationTrackForInput(0));
}

TEST_F(AudioRecordMapper, ClearAllVisitsEveryInputOfTheEngine)
{
    // The inputs are counted by the engine, so with it closed there are none to visit.
    CAudioRecordMapper::ClearAll();
    EXPECT_EQ(0, CAudioRecordMapper::GetInputCount()) << "closed: no inputs, nothing asked";
    ASSERT_EQ(AudStatusOk, OpenEngine());
    CAudioRecordMapper::SetDestinationTrackForInput(0, 2);
    ClearLog();
    CAudioRecordMapper::ClearAll();
    EXPECT_EQ("ArmRecord(0,2,0);", Log());
    EXPECT_TRUE(CAudioRecordMapper::m_map.IsEmpty());
    EXPECT_EQ(1, CAudioRecordMapper::GetInputCount());
}

TEST_F(AudioRecordMapper, AudioOutputPortsCountDownFromMinusOne)
{
    EXPECT_EQ(-1, CTheOutPorts::GetAudioOutChan(-1)) << "no audio outputs";
    EXPECT_EQ(0, CTheOutPorts::ConvertAudioChannelToPortNumber(0));
    ASSERT_EQ(AudStatusOk, OpenEngine());
    // The test driver has one output: channel 0 is port -1.
    const struct
    {
        // The channel is the port plus the number of outputs, here one: -1 gives 0, -2 gives -1
        // and 0 gives 1. Ports outside the range are not clamped, so a caller has to check the
        // result.
        int port, channel;
    } outputs[] = {{-1, 0}, {-2, -1}, {0, 1}};
    for (const auto& o : outputs)
        EXPECT_EQ(o.channel, CTheOutPorts::GetAudioOutChan(o.port)) << o.port;
    // With one output every channel converts to port -1, even 1, 5 and -3, which don't exist. With
    // no outputs the answer above was 0.
    for (int channel : {0, 1, 5, -3})
        EXPECT_EQ(-1, CTheOutPorts::ConvertAudioChannelToPortNumber(channel)) << channel;
}
