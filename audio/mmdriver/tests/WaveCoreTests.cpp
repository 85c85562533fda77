// The built-in wave core: its initialisation count, the controller table,
// the buffer sets, the completion work and the choice of the core.
#include <gtest/gtest.h>

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/core/BuiltinWaveCore.h"
#include "audio/mmdriver/core/WaveCoreChoice.h"

namespace {

// Runs the wave core in memory, with completions called by hand instead of by a device, and checks
// the structures it fills. Controller messages reach one table, either through SetController or
// through the advise object. Completion handlers are static and get only a buffer set, whose sync
// pointer leads back to the core's sync block. The last tests cover two free functions: picking a
// transfer size and choosing a core from a setting and the platform.
TEST(MMWaveCore, InitSetsTheDefaultsOnceAndTermCountsDown)
{
  CBuiltinWaveCore core;
  EXPECT_EQ(1, core.Init());
  WaveControllerTable* t = core.GetControllers();
  EXPECT_EQ(127, t->channel[200].volume);
  EXPECT_EQ(64, t->channel[200].pan);
  EXPECT_EQ(64, t->channelSend[3][17].pan);
  EXPECT_EQ(0, t->channelSend[3][17].volume);
  EXPECT_EQ(64, t->send[2].pan);
  EXPECT_EQ(0, t->send[2].volume);
  EXPECT_EQ(1, t->linkSendPan);
  // Differs from the default 127, so a second Init that refilled the table would show here.
  t->channel[0].volume = 5;
  EXPECT_EQ(1, core.Init());
  EXPECT_EQ(5, t->channel[0].volume);
  // Two Init calls allow two Term calls that return 1; the third finds the count used up and
  // returns 0.
  EXPECT_EQ(1, core.Term());
  EXPECT_EQ(1, core.Term());
  EXPECT_EQ(0, core.Term());
}

// Packs a MIDI short message: status in the low byte, controller number in the second, value in
// the third. Controller(0xB0, 10, 20) gives 0x140AB0. The mask keeps a wide value out of the top
// byte.
DWORD Controller(int status, int number, int value)
{
  return static_cast<DWORD>(status | (number << 8) | ((value & 0xFF) << 16));
}

// The controller number picks the field and the status nibble picks the send. In these cases the
// send is the nibble modulo four: 0xB6 reaches send 2, 0xB7 send 3 and 0xB4 send 0.
TEST(MMWaveCore, ControllerMessagesSetTheTable)
{
  CBuiltinWaveCore core;
  core.Init();
  WaveControllerTable* t = core.GetControllers();

  // Init leaves linkSendPan at 1, so a channel's pan is copied to its four sends as well.
  core.SetController(5, Controller(0xB0, 10, 20));
  EXPECT_EQ(20, t->channel[5].pan);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(20, t->channelSend[k][5].pan) << k;
  core.SetController(5, Controller(0xB1, 94, 99));  // linked: no effect
  EXPECT_EQ(20, t->channelSend[1][5].pan);

  core.SetController(5, Controller(0xB6, 91, 77));  // channel 6: send 2
  EXPECT_EQ(77, t->channelSend[2][5].volume);
  core.SetController(9, Controller(0xB0, 7, 100));
  EXPECT_EQ(100, t->channel[9].volume);
  core.SetController(0, Controller(0xB7, 92, 55));
  EXPECT_EQ(55, t->send[3].volume);
  core.SetController(0, Controller(0xB4, 93, 12));
  EXPECT_EQ(12, t->send[0].pan);
  core.SetController(0, Controller(0xB0, 7, 0xFF));  // a signed byte
  EXPECT_EQ(-1, t->channel[0].volume);
  core.SetController(3, Controller(0xB0, 64, 127));  // not a table controller
  EXPECT_EQ(127, t->channel[3].volume);

  // Unlinked, a send takes its own pan, and the channel's new pan of 30 leaves send 0 at the 20 it
  // got while linked.
  t->linkSendPan = 0;
  core.SetController(5, Controller(0xB1, 94, 99));
  EXPECT_EQ(99, t->channelSend[1][5].pan);
  core.SetController(5, Controller(0xB0, 10, 30));
  EXPECT_EQ(20, t->channelSend[0][5].pan);

  // The advise object reaches the same table and the start request.
  core.GetCoreAdvise()->SetChannelController(0x10009, Controller(0xB0, 7, 3));
  // The id 0x10009 lands in channel 9: the bit above the low word takes no part in the index.
  EXPECT_EQ(3, t->channel[9].volume);
  core.GetCoreAdvise()->RequestStart();
  EXPECT_EQ(1, core.GetSyncBlock()->startRequest);
}

TEST(MMWaveCore, BufferSetsComeZeroedWithTheirBuffers)
{
  CBuiltinWaveCore core;
  WaveBufferSet* set = core.AllocBufferSet(3, 1000);
  ASSERT_NE(nullptr, set);
  EXPECT_EQ(3, set->count);
  // The static completion handlers depend on this pointer, as the set is all they are given.
  EXPECT_EQ(core.GetSyncBlock(), set->sync);
  EXPECT_EQ(nullptr, set->device);
  EXPECT_EQ(0, set->outstanding);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(nullptr, set->Header(i).lpData);
    EXPECT_EQ(set->data[i], set->Header(i).lpData);
    EXPECT_EQ(1000u, set->Header(i).dwBufferLength);
    EXPECT_EQ(0u, set->Header(i).dwFlags);
    EXPECT_EQ(0u, set->Header(i).dwLoops);
  }
  core.FreeBufferSet(set);
  core.FreeBufferSet(nullptr);
  // A count of zero gives null, not an empty set.
  EXPECT_EQ(nullptr, core.AllocBufferSet(0, 10));
}

// Counts only OnNewTime; starts and stops are ignored, so calls is the number of position notices.
class RecordingAdvise : public CAudTimeAdvise
{
public:
  void OnStart(long) override {}
  void OnNewTime(long position, unsigned long ms) override
  {
    ++calls;
    lastPosition = position;
    lastMs = ms;
  }
  void OnStop() override {}
  int calls = 0;
  long lastPosition = 0;
  unsigned long lastMs = 0;
};

// A clock that stands still until the test moves it. At 1000 clocks a second, one clock is one
// millisecond.
class ScriptedMaster : public CAudTimeMaster
{
public:
  unsigned long GetClockCount() override { return clock; }
  unsigned long GetClockPeriod() override { return 1; }
  unsigned long GetClocksPerSec() override { return 1000; }
  long GetSampleTime() override { return 0; }
  unsigned long clock = 0;
};

// Four buffers, all counted as outstanding, with end positions 1000 to 4000, so a position tells
// which buffer it came from.
class MMCompletion : public ::testing::Test
{
protected:
  MMCompletion() : set(core.AllocBufferSet(4, 16))
  {
    set->sampleRate = 44100;
    set->outstanding = 4;
    for (int i = 0; i < 4; ++i)
      set->tableB[i] = 1000 * (i + 1);
  }
  ~MMCompletion() override { core.FreeBufferSet(set); }
  // Must stay declared before set: members are initialised in this order, and set is allocated
  // from core.
  CBuiltinWaveCore core;
  WaveBufferSet* set;
};

// tableA[0] is still zero, so this header closes no mix block and the advise hears nothing, though
// adviseMark is set.
TEST_F(MMCompletion, HeaderInsideAMixBlockOnlyAdvancesAndSetsThePosition)
{
  RecordingAdvise advise;
  set->timeAdvise = &advise;
  set->adviseMark = 1;
  set->positionOffset = 5;
  CBuiltinWaveCore::OnOutputDone(set, 777);
  EXPECT_EQ(1, set->doneIndex);
  EXPECT_EQ(3, set->outstanding);
  // The buffer's end position plus the offset: 1000 + 5.
  EXPECT_EQ(1005, set->positionBase);
  EXPECT_EQ(777u, set->lastTime);
  EXPECT_EQ(0, advise.calls);
  EXPECT_EQ(0, core.GetSyncBlock()->ringIndex);
}

TEST_F(MMCompletion, HeaderClosingAMixBlockTellsTheAdvise)
{
  RecordingAdvise advise;
  set->timeAdvise = &advise;
  set->adviseMark = 1;
  // A nonzero entry marks the header that closes a mix block.
  set->tableA[0] = 14336;
  CBuiltinWaveCore::OnOutputDone(set, 900);
  EXPECT_EQ(1, advise.calls);
  EXPECT_EQ(1000, advise.lastPosition);
  EXPECT_EQ(900u, advise.lastMs);
}

// A skipped completion uses up one skipCount and still sets the position, here to 1000. A scrubbed
// one leaves the position alone too, but both advance doneIndex and lower outstanding.
TEST_F(MMCompletion, SkippedAndScrubbedCompletionsDoNoTiming)
{
  RecordingAdvise advise;
  set->timeAdvise = &advise;
  set->adviseMark = 1;
  set->tableA[0] = set->tableA[1] = set->tableA[2] = 1;
  set->skipCount = 1;
  CBuiltinWaveCore::OnOutputDone(set, 1);
  EXPECT_EQ(0, set->skipCount);
  EXPECT_EQ(0, advise.calls);
  set->scrubHold = 1;
  CBuiltinWaveCore::OnOutputDone(set, 2);
  EXPECT_EQ(2, set->doneIndex);
  EXPECT_EQ(1000, set->positionBase);  // untouched by the scrubbed one
  EXPECT_EQ(0, advise.calls);
  set->scrubHold = 0;
  CBuiltinWaveCore::OnOutputDone(set, 3);
  EXPECT_EQ(1, advise.calls);
  EXPECT_EQ(1, set->outstanding);
}

TEST_F(MMCompletion, SyncStreamMeasuresTheMasterPerMixBlock)
{
  ScriptedMaster master;
  WaveSyncBlock* sync = core.GetSyncBlock();
  set->timeMaster = &master;
  set->syncMark = 1;
  set->moreData = 1;
  set->tableA[0] = set->tableA[1] = 1;
  // An old value in the first ring slot, matched in the sum: the completion has to take it out
  // again, which brings sumB back to 0.
  sync->ringB[0] = 9;
  sync->sumB = 9;
  master.clock = 100;  // 100 ms at 1000 per second
  CBuiltinWaveCore::OnOutputDone(set, 0);
  EXPECT_EQ(1, sync->ringIndex);
  EXPECT_EQ(0, sync->sumB);
  EXPECT_EQ(4410, sync->masterPosition);
  // The master's position less the stream's own, so a positive error means that the master is
  // ahead: 4410 - 1000 = 3410.
  EXPECT_EQ(4410 - 1000, sync->error);
  EXPECT_EQ(-1, set->skipCount);  // the first block only starts the count
  EXPECT_EQ(0, sync->sumA);
  master.clock = 150;
  CBuiltinWaveCore::OnOutputDone(set, 0);
  EXPECT_EQ(2, sync->ringIndex);
  // The clocks since the block before, 150 - 100, stored in slot 1 because ringIndex was 1 when
  // this completion began.
  EXPECT_EQ(50, sync->ringA[1]);
  EXPECT_EQ(50, sync->sumA);
  EXPECT_EQ(150u, sync->lastClock);
}

// Unlike output, input ignores positionOffset (1000, not 1050) and tells the advise even though
// tableA[0] is zero.
TEST_F(MMCompletion, InputTakesTheEndPositionWithoutOffsetForEveryBuffer)
{
  RecordingAdvise advise;
  set->timeAdvise = &advise;
  set->adviseMark = 1;
  set->positionOffset = 50;
  CBuiltinWaveCore::OnInputDone(set, 10);
  EXPECT_EQ(1000, set->positionBase);
  EXPECT_EQ(1, advise.calls);
}

// With stampMark set, the time given to the handler goes into the finished buffer's tableA entry.
TEST_F(MMCompletion, StampedOutputKeepsCompletionTimes)
{
  set->stampMark = 1;
  CBuiltinWaveCore::OnOutputDone(set, 4242);
  EXPECT_EQ(4242, set->tableA[0]);
}

// 1024 and 2048 both occur twice, so the smaller of these two wins; 512 is smaller still but
// occurs only once. An empty list gives 0.
TEST(MMWaveCore, MostFrequentTransferSizeWinsAndTheSmallestBreaksTies)
{
  const long sizes[] = {1024, 2048, 1024, 512, 2048};
  EXPECT_EQ(1024, WaveMostFrequentSize(sizes, 5));
  const long once[] = {4096, 1024};
  EXPECT_EQ(1024, WaveMostFrequentSize(once, 2));
  EXPECT_EQ(0, WaveMostFrequentSize(nullptr, 0));
}

// One row: the core setting and platform passed in, then the result and kind expected.
struct ChoiceCase
{
  int core;
  DWORD platform;
  HRESULT result;
  WaveCoreKind kind;
};

// Setting 32 gives the built-in core even on the Windows 9x platform, while 0 and 7 give it on NT.
TEST(MMWaveCoreChoice, SettingThenPlatformDecides)
{
  const ChoiceCase cases[] = {
    {32, VER_PLATFORM_WIN32_WINDOWS, S_OK, WaveCoreBuiltin},
    {0, VER_PLATFORM_WIN32_NT, S_OK, WaveCoreBuiltin},
    {7, VER_PLATFORM_WIN32_NT, S_OK, WaveCoreBuiltin},
    // The bridge library is not installed here.
    {16, VER_PLATFORM_WIN32_NT, E_FAIL, WaveCoreNone},
    {0, VER_PLATFORM_WIN32_WINDOWS, E_FAIL, WaveCoreNone},
    {0, VER_PLATFORM_WIN32s, E_FAIL, WaveCoreNone},
  };
  for (const ChoiceCase& c : cases) {
    // theAudHR outlives a row; without this, the E_FAIL check below could pass on an error left by
    // the row before.
    AudClearHR();
    WaveCoreChoice choice;
    EXPECT_EQ(c.result, ChooseWaveCore(c.core, c.platform, &choice)) << c.core << "/" << c.platform;
    EXPECT_EQ(c.kind, choice.kind) << c.core << "/" << c.platform;
    if (FAILED(c.result)) {
      EXPECT_EQ(E_FAIL, theAudHR);
      EXPECT_EQ(nullptr, choice.core);
    }
    // Runs for failed rows as well, where choice.core is null.
    ReleaseWaveCore(&choice);
  }
}

} // namespace
