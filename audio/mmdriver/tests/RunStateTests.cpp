// The run control of the wave device over a core of the tests: what each
// operation answers in each run state, and the positions the states report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/AudApi.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/tests/FakeWaveCore.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

namespace {

// Drives a CMMWaveDev through pre-roll, start, stop and finish, and checks each answer, the run
// state and the reported positions, ranges and meters. The fixture builds the device from fake
// cards, a fake core and a config in a folder of its own, so a test sets the card's side through
// those and reads the result back from the device. Each test opens the device before any run;
// Reach then uses the device's own calls to get to a state. The device keeps pointers to the core,
// the outer object and the config, which are therefore declared before it and destroyed after it.
// Settings shared by the whole process, the take folder and the transport's track pointer, are put
// back when their holder goes.
class MMRunStateTest : public ::testing::Test
{
protected:
  MMRunStateTest() : folder("run"), ini(folder / "AUDMM.INI")
  {
    devices.outputs = {{1, 2, 0x100, "Card A Out", 0, 0}};
    devices.inputs = {{1, 3, 0x100, "Card A In", 0, 0}};
    MarkProfiled(ini);
    config.reset(new CMMConfig(ini.c_str(), nullptr, devices));
    config->UpdateData(0);
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    CAudTransport::m_pTracks = &tracks;
  }
  ~MMRunStateTest() override
  {
    // The device goes first, while the transport still points to the tracks, so its destructor can
    // still reach them.
    device.reset();
    CAudTransport::m_pTracks = nullptr;
  }
  // Brings the device into a state through its own operations.
  void Reach(MMRunState state)
  {
    CMMWaveDev& d = *device;
    if (state == RunIdle)
      return;
    ASSERT_GE(d.PreRoll(), 0);
    if (state == RunPrerolled)
      return;
    // Stopped is reached straight from the pre-roll, without playing, so the rows of the table
    // that begin in it describe a run that never started.
    if (state == RunStopped) {
      ASSERT_EQ(S_OK, d.Stop());
      return;
    }
    ASSERT_EQ(S_OK, d.Start());
  }

  CMMTestFolder folder;
  std::string ini;
  CFakeWaveDevices devices;
  CFakeWaveCore core;
  NoOuter outer;
  CAudTrackDict tracks;
  std::unique_ptr<CMMConfig> config;
  std::unique_ptr<CMMWaveDev> device;
};

// Takes kept by name in a folder while this lives: no file system is
// needed to name them.
class KeptTakes
{
public:
  // Changes the global audio settings, so the object has to live until the last run that may name
  // a take is finished. lstrcpynA cuts a longer folder name to the size given and still ends it
  // with a zero.
  explicit KeptTakes(const std::string& folder)
  {
    m_saved = theAudCfg.m_bSaveTakes;
    lstrcpynA(m_dir, theAudCfg.m_szTakeDir, sizeof m_dir);
    theAudCfg.m_bSaveTakes = 1;
    lstrcpynA(theAudCfg.m_szTakeDir, folder.c_str(), CAudConfig::FolderSize);
  }
  ~KeptTakes()
  {
    theAudCfg.m_bSaveTakes = m_saved;
    lstrcpynA(theAudCfg.m_szTakeDir, m_dir, CAudConfig::FolderSize);
  }
  KeptTakes(const KeptTakes&) = delete;
  KeptTakes& operator=(const KeptTakes&) = delete;

private:
  int m_saved;
  char m_dir[CAudConfig::FolderSize];
};

struct StateCase
{
  const char* operation;
  MMRunState from;
  HRESULT result;
  MMRunState to;
};

// Each row gets a new device, so no state carries over from the row before. Some answers are easy
// to miss: a pre-roll in the stopped state succeeds but leaves it stopped, Start resumes from
// stopped without a new pre-roll, and FinishStop takes a prerolled device to idle without a Stop.
// While playing, FinishStop is refused until Stop has been called.
TEST_F(MMRunStateTest, OperationTable)
{
  const StateCase cases[] = {
    {"PreRoll", RunIdle, S_OK, RunPrerolled},
    {"PreRoll", RunPrerolled, S_OK, RunPrerolled},
    {"PreRoll", RunStopped, S_OK, RunStopped},
    {"PreRoll", RunPlaying, E_FAIL, RunPlaying},
    {"Start", RunIdle, E_FAIL, RunIdle},
    {"Start", RunPrerolled, S_OK, RunPlaying},
    {"Start", RunStopped, S_OK, RunPlaying},
    {"Start", RunPlaying, S_OK, RunPlaying},
    {"Stop", RunIdle, E_FAIL, RunIdle},
    {"Stop", RunPrerolled, S_OK, RunStopped},
    {"Stop", RunPlaying, S_OK, RunStopped},
    {"Stop", RunStopped, S_OK, RunStopped},
    {"FinishStop", RunIdle, S_OK, RunIdle},
    {"FinishStop", RunPrerolled, S_OK, RunIdle},
    {"FinishStop", RunStopped, S_OK, RunIdle},
    {"FinishStop", RunPlaying, E_FAIL, RunPlaying},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " from state " + std::to_string(c.from));
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    ASSERT_EQ(S_OK, device->Open());
    Reach(c.from);
    ASSERT_EQ(c.from, device->GetRunState());
    const std::string op = c.operation;
    // A name that matches none of the first three runs FinishStop, so a new operation in the table
    // needs a branch of its own here.
    HRESULT hr = op == "PreRoll" ? device->PreRoll()
               : op == "Start"   ? device->Start()
               : op == "Stop"    ? device->Stop()
                                 : device->FinishStop();
    EXPECT_EQ(c.result, hr);
    EXPECT_EQ(c.to, device->GetRunState());
    EXPECT_EQ(c.to == RunPlaying, device->IsPlaying() != 0);
  }
}

// The second argument of SetPosition chooses the mode: 0 sets the position, 1 moves it by the
// amount, so 1000 and then 500 give 1500. Any position set while playing is refused. Once the run
// has started the test only asks for at least 1500, since time may pass between the calls.
TEST_F(MMRunStateTest, PositionsByState)
{
  ASSERT_EQ(S_OK, device->Open());
  ASSERT_EQ(S_OK, device->SetPosition(1000, 0));
  long p = 0;
  ASSERT_EQ(S_OK, device->GetPosition(&p));
  EXPECT_EQ(1000, p);  // Idle: the start position
  EXPECT_EQ(S_OK, device->SetPosition(500, 1));
  ASSERT_EQ(S_OK, device->GetPosition(&p));
  EXPECT_EQ(1500, p);
  EXPECT_EQ(E_INVALIDARG, device->SetPosition(0, 2));

  ASSERT_EQ(S_OK, device->PreRoll());
  ASSERT_EQ(S_OK, device->Start());
  EXPECT_EQ(E_FAIL, device->SetPosition(0, 0));
  ASSERT_EQ(S_OK, device->GetPosition(&p));
  EXPECT_GE(p, 1500);
  ASSERT_EQ(S_OK, device->Stop());
  long stopped = 0;
  ASSERT_EQ(S_OK, device->GetPosition(&stopped));
  EXPECT_GE(stopped, 1500);
  ASSERT_EQ(S_OK, device->FinishStop());
  ASSERT_EQ(S_OK, device->GetPosition(&p));
  EXPECT_EQ(stopped, p);  // the next run starts where this one stopped
}

// With m_bAltTiming the position is the start position plus what the device has counted since
// Start. The device stands at 300 then, so a count of 4710 means 4410 samples have passed, and the
// position is 1000 + 4410 = 5410.
TEST_F(MMRunStateTest, AltTimingTakesThePositionFromTheDevice)
{
  // Nothing plays: the armed input carries the time.
  KeptTakes kept(folder.Path());
  ASSERT_EQ(S_OK, device->Open());
  config->m_bAltTiming = 1;
  ASSERT_EQ(S_OK, device->ArmRecord(0, 0, 1));
  ASSERT_EQ(S_OK, device->SetPosition(1000, 0));
  ASSERT_GE(device->PreRoll(), 0);
  ASSERT_TRUE(device->GetInputStream(0)->IsOpen());
  core.inPosition = 300;  // where the device stands when the run starts
  ASSERT_EQ(S_OK, device->Start());
  long p = 0;
  ASSERT_EQ(S_OK, device->GetPosition(&p));
  EXPECT_EQ(1000, p);
  core.inPosition = 300 + 4410;
  ASSERT_EQ(S_OK, device->GetPosition(&p));
  EXPECT_EQ(1000 + 4410, p);
  // In loop play folded into the loop like every position of the streams.
  ASSERT_EQ(S_OK, device->EnableLoopPlay(1000, 3000));
  ASSERT_EQ(S_OK, device->GetPosition(&p));
  EXPECT_EQ(1000 + 4410 % 2000, p);
  ASSERT_EQ(S_OK, device->DisableLoopPlay());
  ASSERT_EQ(S_OK, device->Stop());
  device->FinishStop();
  ASSERT_EQ(S_OK, device->ArmRecord(0, 0, 0));
}

// An empty loop, with its end equal to its start, is refused like a negative start. With loop play
// off, both ends read -1.
TEST_F(MMRunStateTest, LoopPlayNeedsAStartBeforeItsEnd)
{
  ASSERT_EQ(S_OK, device->Open());
  EXPECT_EQ(E_INVALIDARG, device->EnableLoopPlay(-1, 100));
  EXPECT_EQ(E_INVALIDARG, device->EnableLoopPlay(100, 100));
  EXPECT_EQ(S_OK, device->EnableLoopPlay(1000, 5000));
  EXPECT_EQ(1000, device->GetLoopStart());
  EXPECT_EQ(S_OK, device->DisableLoopPlay());
  EXPECT_EQ(-1, device->GetLoopStart());
  EXPECT_EQ(-1, device->GetLoopEnd());
}

TEST_F(MMRunStateTest, AnOutputWithoutTracksStaysClosed)
{
  ASSERT_EQ(S_OK, device->Open());
  // Counted after Open, so that only an open made by the pre-roll would change it.
  const int opensBefore = core.outOpens;
  ASSERT_EQ(S_OK, device->PreRoll());
  EXPECT_EQ(opensBefore, core.outOpens);
  EXPECT_EQ(0, core.outWrites);
  ASSERT_EQ(S_OK, device->Start());
  EXPECT_EQ(0, device->PumpData());
  EXPECT_EQ(0, core.outWrites);
}

// A song read while one of its wave files could not be found keeps a
// reference to it without a file (its clips play silence): the run opens
// every other file and starts all the same.
TEST_F(MMRunStateTest, AWaveFileThatIsMissingLetsTheRunStart)
{
  ASSERT_EQ(S_OK, device->Open());
  // The reference isn't handed to the device: the pre-roll has to come across it by itself. The
  // test owns it and releases it only after the run has stopped.
  CFileRef* missing = CFileRef::CreateMissing((folder / "gone.wav").c_str());
  ASSERT_NE(nullptr, missing);
  EXPECT_TRUE(missing->IsMissing());
  EXPECT_EQ(S_OK, device->PreRoll()) << std::hex << theAudHR;
  EXPECT_EQ(RunPrerolled, device->GetRunState());
  EXPECT_EQ(S_OK, device->Start());
  EXPECT_EQ(RunPlaying, device->GetRunState());
  EXPECT_EQ(S_OK, device->Stop());
  missing->Release();
}

} // namespace

namespace {

// The extension tables over the same devices and core.
class MMExtensions : public MMRunStateTest
{
protected:
  // T must be the interface that iid names, because the cast from void* checks nothing. The table
  // belongs to the current device, so it has to be asked for again after device is replaced. If
  // the query fails, the test goes on with whatever the call left in the pointer.
  template <class T>
  T* Table(REFIID iid)
  {
    void* table = nullptr;
    EXPECT_EQ(S_OK, device->QueryExtension(iid, &table));
    return static_cast<T*>(table);
  }
};

TEST_F(MMExtensions, ResetControllersSetsVolumeAndPanToTheMiddleAndClearsTheRest)
{
  // The message is packed from the low byte up: 0xB0, then 0x07, then 0x64, which is 100. The send
  // volume and linkSendPan are set to nonzero values first, as otherwise the reset to 0 would
  // prove nothing.
  ASSERT_EQ(S_OK, device->Open());
  IMidiController* controllers = Table<IMidiController>(IID_IMidiController);
  WaveControllerTable* table = core.GetControllers();
  // Status 0xB0, controller 7 (volume), value 100, for track 5.
  EXPECT_EQ(S_OK, controllers->SetController(0, 5, 0x6407B0));
  EXPECT_EQ(100, table->channel[5].volume);
  table->send[1].volume = 90;
  table->linkSendPan = 1;
  EXPECT_EQ(S_OK, controllers->ResetControllers());
  for (int c = 0; c < WaveControllerTable::Channels; ++c) {
    ASSERT_EQ(64, table->channel[c].volume) << c;
    ASSERT_EQ(64, table->channel[c].pan) << c;
  }
  EXPECT_EQ(0, table->send[1].volume);
  EXPECT_EQ(0, table->linkSendPan);
}

TEST_F(MMExtensions, MetersCountChannelsAndReadZeroWhileStopped)
{
  devices.outputs.push_back({1, 2, 0x100, "Card B Out", 0, 0});
  devices.inputs.push_back({1, 3, 0x100, "Card B In", 0, 0});
  config.reset(new CMMConfig(ini.c_str(), nullptr, devices));
  config->UpdateData(0);
  {
    // Two stereo outputs count four meters once every card is usable.
    UnlimitedTracks unlimited;
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    ASSERT_EQ(S_OK, device->Open());
    IVUMeter* meters = Table<IVUMeter>(IID_IVUMeter);
    EXPECT_EQ(4, meters->GetOutputMeterCount());
    EXPECT_EQ(4, meters->GetInputMeterCount());
    // Filled with 7 so that a call that succeeds without writing its levels is noticed.
    long levels[4] = {7, 7, 7, 7};
    EXPECT_EQ(S_OK, meters->GetOutputMeters(levels));
    for (long level : levels)
      EXPECT_EQ(0, level);
    long inputs[4] = {7, 7, 7, 7};
    EXPECT_EQ(S_OK, meters->GetInputMeters(inputs));
    for (long level : inputs)
      EXPECT_EQ(0, level);
    // Ends the device while unlimited is still in force, since it was made and opened under that
    // setting. The fixture's destructor then finds no device to end.
    device.reset();
  }
}

TEST_F(MMExtensions, MixdownChoosesOutputsAndAnswersWithoutCapture)
{
  ASSERT_EQ(S_OK, device->Open());
  IMixdown* mixdown = Table<IMixdown>(IID_IMixdown);
  // An address that isn't null, never followed, shows that the call clears both pointers even when
  // it fails.
  CAudEvent* left = reinterpret_cast<CAudEvent*>(1);
  CAudEvent* right = reinterpret_cast<CAudEvent*>(1);
  EXPECT_EQ(E_FAIL, mixdown->GetMixdownEvents(-1, &left, &right));  // none flagged
  EXPECT_EQ(nullptr, left);
  EXPECT_EQ(nullptr, right);
  EXPECT_EQ(S_OK, mixdown->GetMixdownEvents(0, &left, &right));  // not flagged: nothing
  EXPECT_EQ(S_OK, mixdown->EnableMixdown(-1, 1));
  EXPECT_EQ(S_OK, mixdown->EnableMixdown(0, 1));
  // There is a single output, so index 0 is the only one accepted besides -1, which isn't refused
  // as an index.
  EXPECT_EQ(E_INVALIDARG, mixdown->EnableMixdown(7, 1));
}

} // namespace

namespace {

// A punch out of 0 or -1 is accepted although it lies before the punch in, while 10000 after 20000
// is refused. Accepted rows go through a whole run; FinishStop returns to idle even when it
// answers AUD_E_WRITE, so the next row can change the punch again.
TEST_F(MMRunStateTest, AutoPunchArgumentsAndTheRangesAPreRollSetsUp)
{
  ASSERT_EQ(S_OK, device->Open());
  struct Case
  {
    long in, out;
    HRESULT result;
    std::vector<long> ranges;  // after a pre-roll from 0 with channel 0 armed
  };
  const Case cases[] = {
    {10000, 20000, S_OK, {10000, 20000}},
    {-1, 20000, E_INVALIDARG, {}},
    {20000, 10000, E_INVALIDARG, {}},
    {10000, 0, S_OK, {}},   // a punch out of 0 makes no range
    {10000, -1, S_OK, {}},  // nor one of -1
  };
  KeptTakes kept(folder.Path());
  ASSERT_EQ(S_OK, device->ArmRecord(0, 0, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + ".." + std::to_string(c.out));
    ASSERT_EQ(S_OK, device->DisableAutoPunch());
    EXPECT_EQ(c.result, device->EnableAutoPunch(c.in, c.out));
    if (FAILED(c.result))
      continue;
    ASSERT_EQ(S_OK, device->StartRecord());  // with a punch: armed for the run
    ASSERT_EQ(S_OK, device->SetPosition(0, 0));
    // Accepts any success code, not just S_OK.
    ASSERT_GE(device->PreRoll(), 0);
    EXPECT_EQ(c.ranges, device->RecordRanges());
    ASSERT_EQ(S_OK, device->Start());
    // The range 1 to 2 would be valid when idle, so the refusal can only come from the run state.
    EXPECT_EQ(E_FAIL, device->EnableAutoPunch(1, 2));  // not while playing
    EXPECT_EQ(E_FAIL, device->DisableAutoPunch());
    ASSERT_EQ(S_OK, device->Stop());
    // Without the engine's file system the free space is unknown: the run
    // counts as short of room for its takes.
    EXPECT_EQ(AUD_E_WRITE, device->FinishStop());
    EXPECT_EQ(RunIdle, device->GetRunState());
  }
  ASSERT_EQ(S_OK, device->ArmRecord(0, 0, 0));
  EXPECT_FALSE(device->IsRecordArmed(0));
}

} // namespace

namespace {

// A master that stands wherever the test puts it: time passes only when sampleTime is changed.
class MovableMaster : public CAudTimeMaster
{
public:
  long sampleTime = 0;
  unsigned long GetClockCount() override { return 0; }
  unsigned long GetClockPeriod() override { return 1; }
  unsigned long GetClocksPerSec() override { return 1000; }
  long GetSampleTime() override { return sampleTime; }
};

// Ranges are pairs of start and end. Without a punch the range runs from the start position to the
// loop end, so a start at 0 also covers the 1000 samples before the loop. A punch replaces that
// range, and one that ends before the run starts (4000 against 6000) leaves none. Recording is on
// at once only where the range begins at the start position.
TEST_F(MMRunStateTest, LoopRecordingRangesAPreRollSetsUp)
{
  ASSERT_EQ(S_OK, device->Open());
  struct Case
  {
    const char* name;
    long position;          // where the run starts
    long punchIn, punchOut; // -1: no auto punch
    std::vector<long> ranges;
    bool recordsAtOnce;
  };
  // Loop play from 1000 to 5000; recording is started before the run.
  const Case cases[] = {
    {"from the start", 0, -1, -1, {0, 5000}, true},
    {"inside the loop", 2000, -1, -1, {2000, 5000}, true},
    {"punch inside the loop", 0, 3000, 4000, {3000, 4000}, false},
    {"punch ending before the run", 6000, 3000, 4000, {}, false},
  };
  KeptTakes kept(folder.Path());
  ASSERT_EQ(S_OK, device->ArmRecord(0, 0, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the punch of the row before; rows with a punchIn of -1 set none and would otherwise
    // inherit it.
    ASSERT_EQ(S_OK, device->DisableAutoPunch());
    ASSERT_EQ(S_OK, device->EnableLoopPlay(1000, 5000));
    if (c.punchIn >= 0) {
      ASSERT_EQ(S_OK, device->EnableAutoPunch(c.punchIn, c.punchOut));
    }
    ASSERT_EQ(S_OK, device->SetPosition(c.position, 0));
    ASSERT_EQ(S_OK, device->StartRecord());
    ASSERT_GE(device->PreRoll(), 0);
    EXPECT_EQ(c.ranges, device->RecordRanges());
    EXPECT_EQ(c.recordsAtOnce, device->IsRecordingFlag() != 0);
    ASSERT_EQ(S_OK, device->Stop());
    device->FinishStop();
  }
  ASSERT_EQ(S_OK, device->ArmRecord(0, 0, 0));
  ASSERT_EQ(S_OK, device->DisableLoopPlay());
}

// The device is prepared for master time 0. A master 17640 samples ahead or behind (0.4 seconds)
// is close enough to start at once; at 26460 (0.6 seconds) the device prepares again for 26460 +
// 88200 = 114660. Start answers S_OK in both cases, so only the run state tells whether it plays.
TEST_F(MMRunStateTest, StartFollowsAMasterFarFromThePreparedPosition)
{
  const long rate = 44100;
  struct Case
  {
    long master;        // where the master is at Start
    bool startsAtOnce;
  };
  const Case cases[] = {{rate * 4 / 10, true}, {-rate * 4 / 10, true}, {rate * 6 / 10, false},
                        {rate * 5, false}};
  // The master outlives every device that follows it.
  MovableMaster master;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master);
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    ASSERT_EQ(S_OK, device->Open());
    master.sampleTime = 0;
    ASSERT_EQ(S_OK, device->SetTimeMaster(&master, 0));
    ASSERT_EQ(S_OK, device->PreRoll());
    master.sampleTime = c.master;
    ASSERT_EQ(S_OK, device->Start());
    if (c.startsAtOnce) {
      EXPECT_EQ(RunPlaying, device->GetRunState());
      continue;
    }
    // Prepared anew two seconds beyond the master; it starts when the
    // master gets there.
    EXPECT_EQ(RunPrerolled, device->GetRunState());
    // One sample short of the new position, where PumpData must not start the run yet. PumpData is
    // what starts it later, so a waiting device has to be pumped.
    master.sampleTime = c.master + 2 * rate - 1;
    ASSERT_EQ(S_OK, device->PumpData());
    EXPECT_EQ(RunPrerolled, device->GetRunState());
    master.sampleTime = c.master + 2 * rate;
    ASSERT_EQ(S_OK, device->PumpData());
    EXPECT_EQ(RunPlaying, device->GetRunState());
    ASSERT_EQ(S_OK, device->Stop());
  }
  // The device belongs to the fixture and would outlive the local master it points to, so it is
  // ended here.
  device.reset();
}

} // namespace

namespace {

// While scrubbing, the reported position is the last target given to ScrubTo. Switching scrubbing
// off returns the device to idle, from where a normal pre-roll and start work again.
TEST_F(MMExtensions, ScrubbingStatesAndRefusals)
{
  ASSERT_EQ(S_OK, device->Open());
  IScrub* scrub = Table<IScrub>(IID_IScrub);
  EXPECT_EQ(E_FAIL, scrub->ScrubTo(1000));  // not scrubbing
  ASSERT_EQ(S_OK, scrub->EnableScrubbing(1));
  EXPECT_EQ(RunScrubbing, device->GetRunState());
  EXPECT_EQ(S_OK, scrub->EnableScrubbing(1));  // already
  EXPECT_EQ(S_OK, scrub->ScrubTo(5000));
  long position = 0;
  ASSERT_EQ(S_OK, device->GetPosition(&position));
  EXPECT_EQ(5000, position);
  EXPECT_EQ(S_OK, scrub->EnableScrubbing(0));
  EXPECT_EQ(RunIdle, device->GetRunState());
  ASSERT_EQ(S_OK, device->PreRoll());
  ASSERT_EQ(S_OK, device->Start());
  EXPECT_EQ(E_FAIL, scrub->EnableScrubbing(1));  // not while playing
  ASSERT_EQ(S_OK, device->Stop());
}

} // namespace
