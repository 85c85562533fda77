// The transport and channels facades with the test driver's wave device:
// every call reaches the device (its log shows the call and its arguments),
// device failures become 0, and the facades' own state (loop flag, sample
// rate, description buffers) follows the device's answers.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/engine/tests/TransportTestSupport.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

// The callbacks do nothing because the tests only need an object to pass: the driver logs a given
// one as "advise".
class CAdviseStub : public CAudTimeAdvise
{
public:
  void OnStart(long) override {}
  void OnNewTime(long, unsigned long) override {}
  void OnStop() override {}
};

// Targets for the calls that return data through pointers. They live outside the table because its
// lambdas cannot capture anything.
long g_levels[4];
CAudEvent* g_left;
CAudEvent* g_right;

struct DeviceCase
{
  const char* failing;    // the device call made to fail
  // A plain function pointer, to which only lambdas without captures convert.
  int (*run)();
  const char* log;        // the device calls made when all succeed
  const char* failedLog;  // the device calls made when `failing` fails
};

// Each row runs twice, first with all device calls working and then with the named one failing.
// Stop has two rows because it makes two device calls, and either one failing must turn its answer
// into 0.
const DeviceCase kDeviceCases[] = {
  {"SetTimeMaster", [] { return CAudTransport::SetTimeMaster(nullptr, 7); }, "SetTimeMaster(null,7);",
   "SetTimeMaster(null,7);"},
  {"SetPosition", [] { return CAudTransport::SetPosition(5); }, "SetPosition(5,0);",
   "SetPosition(5,0);"},
  {"EnableScrubbing", [] { return CAudTransport::EnableScrubbing(1); }, "EnableScrubbing(1);",
   "EnableScrubbing(1);"},
  {"ScrubTo", [] { return CAudTransport::ScrubTo(300); }, "ScrubTo(300);", "ScrubTo(300);"},
  {"PreRoll", [] { return CAudTransport::PreRoll(); }, "PreRoll();", "PreRoll();"},
  {"Start", [] { return CAudTransport::Start(); }, "Start();", "Start();"},
  {"PumpData", [] { return CAudTransport::PumpData(); }, "PumpData();", "PumpData();"},
  // A failed stop is not finished.
  {"Stop", [] { return CAudTransport::Stop(); }, "Stop();FinishStop();", "Stop();"},
  {"FinishStop", [] { return CAudTransport::Stop(); }, "Stop();FinishStop();",
   "Stop();FinishStop();"},
  {"EnableAutoPunch", [] { return CAudTransport::EnableAutoPunch(10, 20); },
   "EnableAutoPunch(10,20);", "EnableAutoPunch(10,20);"},
  {"DisableAutoPunch", [] { return CAudTransport::DisableAutoPunch(); }, "DisableAutoPunch();",
   "DisableAutoPunch();"},
  {"StartRecord", [] { return CAudTransport::StartRecord(); }, "StartRecord();", "StartRecord();"},
  {"StopRecord", [] { return CAudTransport::StopRecord(); }, "StopRecord();", "StopRecord();"},
  {"SetSampleRate", [] { return CAudTransport::SetSampleRate(48000); }, "SetSampleRate(48000);",
   "SetSampleRate(48000);"},
  {"ArmRecord", [] { return CAudChannels::ArmRecord(0, 5, 1); }, "ArmRecord(0,5,1);",
   "ArmRecord(0,5,1);"},
  {"GetOutputMeters", [] { return CAudChannels::GetOutputMeters(g_levels); }, "GetOutputMeters();",
   "GetOutputMeters();"},
  {"GetInputMeters", [] { return CAudChannels::GetInputMeters(g_levels); }, "GetInputMeters();",
   "GetInputMeters();"},
  {"EnableInputMonitor", [] { return CAudChannels::EnableInputMonitor(1); },
   "EnableInputMonitor(1);", "EnableInputMonitor(1);"},
  {"EnableMixdown", [] { return CAudChannels::EnableMixdown(-1, 1); }, "EnableMixdown(-1,1);",
   "EnableMixdown(-1,1);"},
  {"GetMixdownEvents", [] { return CAudChannels::GetMixdownEvents(-1, &g_left, &g_right); },
   "GetMixdownEvents(-1);", "GetMixdownEvents(-1);"},
};

// Opens the engine on the default setup before each test, with the log emptied after the open, so
// a test that makes no device call sees an empty log.
class TransportDevice : public CEngineOnTestDriver
{
protected:
  void SetUp() override
  {
    CEngineOnTestDriver::SetUp();
    ASSERT_EQ(AudStatusOk, OpenEngine());
    // Without a wave device many facade calls still answer 1, so the tests would not be testing
    // what they mean to.
    ASSERT_TRUE(AudIsHardwareInstalled());
  }

  // Takes names that each end in a semicolon, such as "SetPosition;", and replaces the previous
  // list. An empty string lets all calls succeed again.
  void FailCalls(const char* names)
  {
    std::strncpy(m_setup.failingCalls, names, sizeof m_setup.failingCalls - 1);
    // ClearLog does two jobs here: it hands the changed setup to the driver and empties the log.
    ClearLog();
  }
};

TEST_F(TransportDevice, CallsReachTheDeviceAndItsFailuresBecomeZero)
{
  for (const DeviceCase& c : kDeviceCases) {
    SCOPED_TRACE(c.failing);
    // Undoes the failure set by the previous row, and empties the log so that it holds only this
    // run.
    FailCalls("");
    EXPECT_EQ(1, c.run());
    EXPECT_EQ(c.log, Log());

    std::string failing = std::string(c.failing) + ";";
    FailCalls(failing.c_str());
    // Reset so that the E_FAIL expected below must come from this run.
    theAudHR = 0;
    EXPECT_EQ(0, c.run());
    EXPECT_EQ(c.failedLog, Log());
    EXPECT_EQ(E_FAIL, theAudHR) << "the device's failure stays the last error";
  }
}

TEST_F(TransportDevice, NegativePositionIsRefusedWithoutAskingTheDevice)
{
  EXPECT_EQ(0, CAudTransport::SetPosition(-1));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  // The facade checks the sign itself, so the device sees nothing.
  EXPECT_EQ("", Log());
}

TEST_F(TransportDevice, PositionComesFromTheDeviceOrIsMinusOne)
{
  ASSERT_EQ(1, CAudTransport::SetPosition(1234));
  EXPECT_EQ(1234, CAudTransport::GetPosition());
  // This also drops the earlier SetPosition and GetPosition from the log, leaving only the failed
  // query to be seen below.
  FailCalls("GetPosition;");
  // No real position can be mistaken for this answer, since SetPosition refuses negative values.
  EXPECT_EQ(-1, CAudTransport::GetPosition());
  EXPECT_EQ("GetPosition();", Log());
}

TEST_F(TransportDevice, TimeAdviseReachesTheDeviceOnlyWhenGiven)
{
  CAdviseStub advise;
  // A null advise is dropped by the facade, while SetTimeMaster does pass its null on to the
  // device.
  CAudTransport::SetTimeAdvise(nullptr, 3);
  EXPECT_EQ("", Log());
  CAudTransport::SetTimeAdvise(&advise, 3);
  EXPECT_EQ("SetTimeAdvise(advise,3);", Log());
}

TEST_F(TransportDevice, PlayAndRecordStateAndRemainingAudio)
{
  // No tracks: nothing remains to play, but a recording goes on.
  ASSERT_EQ(1, CAudTransport::SetTracks(nullptr));
  EXPECT_EQ(0, CAudTransport::IsPlaying());
  EXPECT_EQ(0, CAudTransport::IsMoreAudioRemaining());

  // Changes the answers of the device that is already open, without reopening the engine.
  ChangeSetup([](TestDriverSetup& s) { s.playing = 1; });
  EXPECT_EQ(1, CAudTransport::IsPlaying());
  EXPECT_EQ(0, CAudTransport::IsMoreAudioRemaining()) << "position 0 is not below duration 0";

  ChangeSetup([](TestDriverSetup& s) { s.playing = 0; s.recording = 1; });
  EXPECT_EQ(1, CAudTransport::IsRecording());
  // While recording, the duration of the tracks does not count: the answer is 1 even though there
  // are no tracks and playing is 0.
  EXPECT_EQ(1, CAudTransport::IsMoreAudioRemaining());
}

TEST_F(TransportDevice, LoopFlagFollowsTheDevice)
{
  // Sets the flag first, so that the failing disable below has something to clear.
  ASSERT_EQ(1, CAudTransport::EnableLoopPlay(100, 200));
  EXPECT_EQ("EnableLoopPlay(100,200);", Log());
  EXPECT_EQ(1, CAudTransport::IsLoopPlayEnabled());

  // Cleared even when the device fails to disable the loop.
  FailCalls("DisableLoopPlay;");
  EXPECT_EQ(0, CAudTransport::DisableLoopPlay());
  EXPECT_EQ("DisableLoopPlay();", Log());
  EXPECT_EQ(0, CAudTransport::IsLoopPlayEnabled());

  // A refused loop leaves the flag clear.
  FailCalls("EnableLoopPlay;");
  EXPECT_EQ(0, CAudTransport::EnableLoopPlay(100, 200));
  EXPECT_EQ(0, CAudTransport::IsLoopPlayEnabled());

  FailCalls("");
  // Enables the loop again so that the successful disable is also seen to change the flag from 1
  // to 0.
  ASSERT_EQ(1, CAudTransport::EnableLoopPlay(0, 10));
  EXPECT_EQ(1, CAudTransport::DisableLoopPlay());
  EXPECT_EQ(0, CAudTransport::IsLoopPlayEnabled());
}

TEST_F(TransportDevice, SampleRateIsAskedAnewAndZeroReadsAsDefault)
{
  ASSERT_EQ(1, CAudTransport::SetSampleRate(48000));
  // Drops the SetSampleRate entry, so that the log proves the rate was fetched from the device and
  // not answered from memory.
  ClearLog();
  EXPECT_EQ(48000, CAudTransport::GetSampleRate());
  EXPECT_EQ("GetSampleRate();", Log());

  // A refused rate is not remembered.
  FailCalls("SetSampleRate;");
  // The call answers 0 and the next query still gives 48000, the rate accepted earlier.
  EXPECT_EQ(0, CAudTransport::SetSampleRate(96000));
  FailCalls("");
  EXPECT_EQ(48000, CAudTransport::GetSampleRate());

  // The test device answers 0 when its GetSampleRate is made to fail.
  FailCalls("GetSampleRate;");
  // A rate of 0 from the device is replaced by 44100, so callers get a usable rate even when the
  // query fails.
  EXPECT_EQ(44100, CAudTransport::GetSampleRate());
}

TEST_F(TransportDevice, SmpteCallsSucceedWithoutTheExtension)
{
  // The default setup refuses the time-code extension, as the sound-card
  // driver does.
  ASSERT_EQ(nullptr, CAudEngine::GetSmpte());
  EXPECT_EQ(1, CAudTransport::SetSmpteMode(CAudTransport::SmpteHighQuality));
  EXPECT_EQ(1, CAudTransport::SetSmpteFormat(CAudTransport::Frames30));
  EXPECT_EQ(1, CAudTransport::SetSmpteOffset(1, 2, 3, 4, 0));
  EXPECT_EQ("", Log());
}

TEST_F(TransportDevice, SmpteCallsReachTheExtensionWhenOffered)
{
  // SetUp opened the engine with the extension refused, and extensions are settled at the open, so
  // offering it takes a close and a new open.
  CloseEngine();
  TestDriverSetup setup;
  TestDriverDefaultSetup(&setup);
  // Clears the whole set of refused extensions, so all of them are offered.
  setup.refusedExtensions = 0;
  ASSERT_EQ(AudStatusOk, OpenEngine(setup));

  EXPECT_EQ(1, CAudTransport::SetSmpteMode(CAudTransport::SmpteHighQuality));
  EXPECT_EQ(1, CAudTransport::SetSmpteFormat(CAudTransport::Frames2997Drop));
  EXPECT_EQ(1, CAudTransport::SetSmpteOffset(1, 2, 3, 4, 0));
  // The log shows enum values as numbers: SmpteHighQuality and Frames2997Drop are both 2.
  EXPECT_EQ("SetSmpteMode(2);SetSmpteFormat(2);SetSmpteOffset(1,2,3,4,0);", Log());

  FailCalls("SetSmpteFormat;");
  // Once the extension is there its failures count, unlike the unconditional 1 given without it.
  EXPECT_EQ(0, CAudTransport::SetSmpteFormat(CAudTransport::Frames24));
}

TEST_F(TransportDevice, ChannelsDescribeTheDevice)
{
  EXPECT_EQ(1, CAudChannels::GetOutputCount());
  EXPECT_EQ(1, CAudChannels::GetInputCount());
  EXPECT_EQ(CAudChannels::BusStereoOutput, CAudChannels::GetOutputBus(0));
  EXPECT_EQ(CAudChannels::BusMonoInput, CAudChannels::GetInputBus(0));

  // The pointer leads to a buffer that the next call overwrites, so a caller who needs the text
  // for longer has to copy it.
  const char* output = CAudChannels::GetOutputDescription(0);
  EXPECT_STREQ("Test Output", output);
  // The same buffer every time; an output the device does not know empties
  // it.
  EXPECT_EQ(output, CAudChannels::GetOutputDescription(7));
  EXPECT_STREQ("", output);
  const char* input = CAudChannels::GetInputDescription(0);
  EXPECT_STREQ("Test Input", input);
  // Input and output descriptions use separate buffers, so asking for one leaves the other intact.
  EXPECT_NE(output, input);
}

TEST_F(TransportDevice, RecordingCallsReachTheDevice)
{
  // The device has one input, yet index 2 is passed on: the facade leaves the range check to the
  // device.
  EXPECT_EQ(0, CAudChannels::IsRecordArmed(2));
  EXPECT_EQ("IsRecordArmed(2);", Log());

  // The device refuses a null track; its refusal is passed on.
  ClearLog();
  EXPECT_EQ(0, CAudChannels::GetRecordEvents(0, nullptr));
  EXPECT_EQ("GetRecordEvents(0);", Log());
  EXPECT_EQ(E_INVALIDARG, theAudHR);
}

TEST_F(TransportDevice, MetersAreReadThroughTheExtension)
{
  // Meters are counted apart from channels: the one stereo output has two. The levels array must
  // have room for as many values as this count.
  EXPECT_EQ(2, CAudChannels::GetOutputMeterCount());
  EXPECT_EQ(2, CAudChannels::GetInputMeterCount());
  long levels[2] = {};
  ASSERT_EQ(1, CAudChannels::GetOutputMeters(levels));
  // Output levels start at 1000 and input levels at 2000, so values read from the wrong side would
  // show.
  EXPECT_EQ(1000, levels[0]);
  EXPECT_EQ(1001, levels[1]);
  ASSERT_EQ(1, CAudChannels::GetInputMeters(levels));
  EXPECT_EQ(2000, levels[0]);
  EXPECT_EQ(2001, levels[1]);

  EXPECT_EQ(0, CAudChannels::GetOutputMeters(nullptr));
  EXPECT_EQ(E_POINTER, theAudHR);
}

TEST_F(TransportDevice, ControllersAreResetThroughTheExtension)
{
  CAudChannels::ResetControllers();
  // The call returns nothing, so the log is the only evidence that it arrived.
  EXPECT_EQ("ResetControllers();", Log());
}

TEST_F(TransportDevice, RefusedExtensionsAnswerZero)
{
  CloseEngine();
  TestDriverSetup setup;
  TestDriverDefaultSetup(&setup);
  // Refusals are bits combined into one mask. The time-code calls are not tried below, since they
  // answer 1 without their extension.
  setup.refusedExtensions =
    TestExtMidiController | TestExtScrub | TestExtVUMeter | TestExtSmpte | TestExtMixdown;
  ASSERT_EQ(AudStatusOk, OpenEngine(setup));

  long levels[2] = {};
  EXPECT_EQ(0, CAudTransport::EnableScrubbing(1));
  EXPECT_EQ(0, CAudTransport::ScrubTo(10));
  EXPECT_EQ(0, CAudChannels::GetOutputMeterCount());
  EXPECT_EQ(0, CAudChannels::GetInputMeterCount());
  EXPECT_EQ(0, CAudChannels::GetOutputMeters(levels));
  EXPECT_EQ(0, CAudChannels::EnableInputMonitor(1));
  EXPECT_EQ(0, CAudChannels::IsMixdownSupported());
  EXPECT_EQ(0, CAudChannels::EnableMixdown(0, 1));
  CAudChannels::ResetControllers();
  // None of the calls above may touch the device, including ResetControllers, which has no answer
  // to check.
  EXPECT_EQ("", Log());

  // The plain device calls still work.
  EXPECT_EQ(1, CAudTransport::Start());
  EXPECT_EQ("Start();", Log());
}

} // namespace
