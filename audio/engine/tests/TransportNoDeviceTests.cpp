// The transport and channels facades without a wave device, as the
// sequencing engine sees them until a driver is there: with the engine
// closed, and open on a driver that offers no wave device.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/engine/tests/TransportTestSupport.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

// One facade call and the answer it must give when no device is there. The call text names the row
// when an expectation fails.
struct NoDeviceCase
{
  const char* call;
  int (*run)();
  int expected;
};

// Somewhere for the meter and mixdown calls to write. The lambdas in the table cannot capture
// locals.
long g_noDeviceLevels[4];
CAudEvent* g_noDeviceLeft;
CAudEvent* g_noDeviceRight;

// Transport commands answer 1 as if carried out, so a sequencer can run without audio. Queries,
// scrubbing, arming, metering and mixdown answer 0, and the position is -1. A negative position is
// refused here as well. The casts make each lambda return int, as the function pointer type
// requires.
const NoDeviceCase kNoDeviceCases[] = {
  {"SetTimeMaster", [] { return CAudTransport::SetTimeMaster(nullptr, 7); }, 1},
  {"SetPosition(0)", [] { return CAudTransport::SetPosition(0); }, 1},
  {"SetPosition(-1)", [] { return CAudTransport::SetPosition(-1); }, 0},
  {"GetPosition", [] { return static_cast<int>(CAudTransport::GetPosition()); }, -1},
  {"IsPlaying", [] { return CAudTransport::IsPlaying(); }, 0},
  {"IsRecording", [] { return CAudTransport::IsRecording(); }, 0},
  {"EnableScrubbing", [] { return CAudTransport::EnableScrubbing(1); }, 0},
  {"ScrubTo", [] { return CAudTransport::ScrubTo(100); }, 0},
  {"PreRoll", [] { return CAudTransport::PreRoll(); }, 1},
  {"Start", [] { return CAudTransport::Start(); }, 1},
  {"PumpData", [] { return CAudTransport::PumpData(); }, 1},
  {"IsMoreAudioRemaining", [] { return CAudTransport::IsMoreAudioRemaining(); }, 0},
  {"Stop", [] { return CAudTransport::Stop(); }, 1},
  {"EnableLoopPlay", [] { return CAudTransport::EnableLoopPlay(0, 100); }, 1},
  {"DisableLoopPlay", [] { return CAudTransport::DisableLoopPlay(); }, 1},
  {"EnableAutoPunch", [] { return CAudTransport::EnableAutoPunch(0, 100); }, 1},
  {"DisableAutoPunch", [] { return CAudTransport::DisableAutoPunch(); }, 1},
  {"StartRecord", [] { return CAudTransport::StartRecord(); }, 1},
  {"StopRecord", [] { return CAudTransport::StopRecord(); }, 1},
  {"SetSmpteMode", [] { return CAudTransport::SetSmpteMode(CAudTransport::SmpteNormal); }, 1},
  {"SetSmpteFormat", [] { return CAudTransport::SetSmpteFormat(CAudTransport::Frames25); }, 1},
  {"SetSmpteOffset", [] { return CAudTransport::SetSmpteOffset(1, 2, 3, 4, 0); }, 1},
  {"GetOutputCount", [] { return CAudChannels::GetOutputCount(); }, 0},
  {"GetInputCount", [] { return CAudChannels::GetInputCount(); }, 0},
  {"GetOutputBus", [] { return static_cast<int>(CAudChannels::GetOutputBus(0)); }, 0},
  {"GetInputBus", [] { return static_cast<int>(CAudChannels::GetInputBus(0)); }, 0},
  {"ArmRecord", [] { return CAudChannels::ArmRecord(0, 3, 1); }, 0},
  {"IsRecordArmed", [] { return CAudChannels::IsRecordArmed(0); }, 0},
  {"GetRecordEvents", [] { return CAudChannels::GetRecordEvents(0, nullptr); }, 1},
  {"GetOutputMeterCount", [] { return CAudChannels::GetOutputMeterCount(); }, 0},
  {"GetInputMeterCount", [] { return CAudChannels::GetInputMeterCount(); }, 0},
  {"GetOutputMeters", [] { return CAudChannels::GetOutputMeters(g_noDeviceLevels); }, 0},
  {"GetInputMeters", [] { return CAudChannels::GetInputMeters(g_noDeviceLevels); }, 0},
  {"EnableInputMonitor", [] { return CAudChannels::EnableInputMonitor(1); }, 0},
  {"IsMixdownSupported", [] { return CAudChannels::IsMixdownSupported(); }, 0},
  {"EnableMixdown", [] { return CAudChannels::EnableMixdown(-1, 1); }, 0},
  {"GetMixdownEvents", [] { return CAudChannels::GetMixdownEvents(-1, &g_noDeviceLeft, &g_noDeviceRight); }, 0},
};

class TransportNoDevice : public CEngineOnTestDriver
{
protected:
  // Shared by both tests, so that a closed engine and a driver without a wave device are held to
  // the same answers.
  void ExpectNoDeviceAnswers()
  {
    ASSERT_FALSE(AudIsHardwareInstalled());
    // The flag is static and may carry a value from an earlier test, so it is compared with itself
    // and not with a fixed value. The table enables and disables the loop in between.
    const int loopPlay = CAudTransport::IsLoopPlayEnabled();
    for (const NoDeviceCase& c : kNoDeviceCases)
      EXPECT_EQ(c.expected, c.run()) << c.call;

    EXPECT_STREQ("", CAudChannels::GetOutputDescription(0));
    EXPECT_STREQ("", CAudChannels::GetInputDescription(0));
    // These two return nothing. Here they only have to come back, and the driver test also checks
    // that they leave no trace in its log.
    CAudChannels::ResetControllers();
    CAudTransport::SetTimeAdvise(nullptr, 1);

    // The loop flag is the device's answer; without one it stays as it was.
    EXPECT_EQ(loopPlay, CAudTransport::IsLoopPlayEnabled());

    // The rate last set is remembered; one below 1 reads as 44100.
    EXPECT_EQ(1, CAudTransport::SetSampleRate(22050));
    // With no device to ask, the answer comes from the value the facade kept.
    EXPECT_EQ(22050, CAudTransport::GetSampleRate());
    EXPECT_EQ(1, CAudTransport::SetSampleRate(0));
    // Setting 0 is accepted with 1, and the default is applied only when the rate is read.
    EXPECT_EQ(44100, CAudTransport::GetSampleRate());
  }
};

TEST_F(TransportNoDevice, EngineClosedAnswersAsATransportWithoutAudio)
{
  // SetUp has already closed the engine, so nothing needs preparing.
  ExpectNoDeviceAnswers();
}

TEST_F(TransportNoDevice, DriverWithoutWaveDeviceAnswersTheSameAndIsNeverCalled)
{
  TestDriverSetup setup;
  TestDriverDefaultSetup(&setup);
  // The driver itself loads and opens, but offers no wave device.
  setup.noWaveDevice = 1;
  OpenEngine(setup);
  ExpectNoDeviceAnswers();
  // OpenEngine emptied the log after the open, so an empty log here covers all the calls made by
  // the helper.
  EXPECT_EQ("", Log());
}

TEST_F(TransportNoDevice, TrackCollectionsAreKeptAsGiven)
{
  CAudTrackDict tracks;
  CAudFxInsertDict inserts;
  IFxLoop* loops[CAudTransport::MaxFxLoops] = {};

  EXPECT_EQ(1, CAudTransport::SetTracks(&tracks));
  CAudTransport::SetFxInserts(&inserts);
  CAudTransport::SetFxLoops(loops);
  // Getter and static member are both compared by address: the facade keeps the caller's pointers
  // and copies nothing, so the collections must outlive their use.
  EXPECT_EQ(&tracks, CAudTransport::GetTracks());
  EXPECT_EQ(&tracks, CAudTransport::m_pTracks);
  EXPECT_EQ(&inserts, CAudTransport::GetFxInserts());
  EXPECT_EQ(&inserts, CAudTransport::m_pFxInserts);
  EXPECT_EQ(loops, CAudTransport::GetFxLoops());
  EXPECT_EQ(loops, CAudTransport::m_apIFxLoop);
  EXPECT_EQ(0, CAudTransport::m_lDuration) << "an empty dictionary lasts 0 samples";

  // Null detaches.
  EXPECT_EQ(1, CAudTransport::SetTracks(nullptr));
  // Detaching also matters beyond this test. The collections are locals while the facade's members
  // are static, and TearDown resets only the tracks, so inserts and loops would be left pointing
  // at dead objects.
  CAudTransport::SetFxInserts(nullptr);
  CAudTransport::SetFxLoops(nullptr);
  EXPECT_EQ(nullptr, CAudTransport::m_pTracks);
  EXPECT_EQ(nullptr, CAudTransport::m_pFxInserts);
  EXPECT_EQ(nullptr, CAudTransport::m_apIFxLoop);
  EXPECT_EQ(0, CAudTransport::m_lDuration);
}

} // namespace
