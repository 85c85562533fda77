// Effect chains over the tests' plug-ins: building, the channel fallbacks
// of the source and the renderer, editing, and what a pushed block becomes
// in the renderer's destination.
#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/effects/FxGraph.h"
#include "audio/mmdriver/effects/FxInsert.h"
#include "audio/mmdriver/effects/FxLoop.h"
#include "audio/mmdriver/effects/FxPlugInList.h"
#include "audio/mmdriver/effects/FxProcessing.h"
#include "audio/mmdriver/tests/FxTestSupport.h"

namespace {

// Drives effect chains directly, without a wave device or the engine's transport. A test creates
// an insert or a loop, puts test plug-ins into its chain, pushes a ramp of samples through and
// compares the destination with the ramp scaled by two. Other tests edit chains, ask the plug-in
// list for names and check reference counts. The chains share one graph and one plug-in list, so
// each test gives back its inserts and loops through smart pointers before it ends.
std::vector<int16_t> Ramp(size_t count, int step)
{
  std::vector<int16_t> samples(count);
  // Values run from -6000 to 5999, so doubling them stays within 16 bits and needs no clipping.
  // With a step of 7, samples 0 and 1 are -6000 and -5993.
  for (size_t i = 0; i < count; ++i)
    samples[i] = static_cast<int16_t>((static_cast<int>(i) * step) % 12000 - 6000);
  return samples;
}

// Lets unique_ptr give up its reference with Release instead of delete, since inserts and loops
// are reference counted and may still be held elsewhere.
template <class T>
struct Released
{
  void operator()(T* object) const { object->Release(); }
};
typedef std::unique_ptr<CFxInsert, Released<CFxInsert>> InsertPtr;
typedef std::unique_ptr<CFxLoop, Released<CFxLoop>> LoopPtr;

}  // namespace

class FxChainTest : public FxTest
{
protected:
  // Work space handed to Push. The largest block in these tests has 4000 samples, far below this
  // size.
  std::vector<short> scratch = std::vector<short>(65536);
};

TEST_F(FxChainTest, AnInsertWithTheGainPlugInDoublesTheBlockInPlace)
{
  InsertPtr insert(new CFxInsert());
  const FxPlugInInfo gain = PlugIn(TestPlugInGain);
  CFxChain* chain = insert->Chain();
  ASSERT_EQ(1, chain->Insert(0, &gain));
  EXPECT_TRUE(chain->IsBuilt());
  EXPECT_TRUE(CFxGraph::IsRunning());
  // The lookup takes the interface pointer. The cast selects that base explicitly, as its address
  // may differ from that of the whole object.
  EXPECT_EQ(chain, CFxGraph::LookupChain(static_cast<IFxInsert*>(insert.get())));

  const std::vector<int16_t> before = Ramp(4000, 7);
  std::vector<int16_t> voice = before;
  const long bytes = static_cast<long>(voice.size() * 2);
  // Source and destination are the same buffer, 8000 bytes for 4000 samples, so the untouched copy
  // in before is needed for the comparison.
  ASSERT_EQ(S_OK, chain->Push(voice.data(), bytes, voice.data(), bytes, scratch.data()));
  for (size_t i = 0; i < voice.size(); ++i)
    ASSERT_EQ(FxTestScaled(before[i], 2), voice[i]) << i;
}

TEST_F(FxChainTest, AFlushedChainProcessesTheNextBlock)
{
  InsertPtr insert(new CFxInsert());
  const FxPlugInInfo gain = PlugIn(TestPlugInGain);
  ASSERT_EQ(1, insert->Chain()->Insert(0, &gain));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The step changes from 3 to 4 between the rounds, so output left over from the first would
    // not match the second.
    const std::vector<int16_t> before = Ramp(1000, 3 + round);
    std::vector<int16_t> voice = before;
    ASSERT_EQ(S_OK, insert->Chain()->Push(voice.data(), 2000, voice.data(), 2000, scratch.data()));
    for (size_t i = 0; i < voice.size(); ++i)
      ASSERT_EQ(FxTestScaled(before[i], 2), voice[i]) << i;
    FxFlushChains();
  }
}

TEST_F(FxChainTest, ChannelFallbacksKeepTheChainsOwnLayout)
{
  // A stereo-only plug-in in a mono insert: the source widens, the
  // renderer narrows back. A mono-only one in a stereo loop: the source
  // turns mono and the renderer copies the result into both planes.
  struct Case
  {
    ETestPlugInKind kind;
    int channels;
    int sourceChannels;
  };
  // The third case is the plain one: the gain plug-in takes stereo as it is, so neither side has
  // to convert.
  const Case cases[] = {{TestPlugInStereoOnly, 1, 2}, {TestPlugInMonoOnly, 2, 1}, {TestPlugInGain, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LoopPtr loop(new CFxLoop(c.channels, 16));
    const FxPlugInInfo info = PlugIn(c.kind);
    CFxChain* chain = loop->Chain();
    ASSERT_EQ(1, chain->Insert(0, &info));
    EXPECT_EQ(c.sourceChannels, chain->GetSourceChannels());

    const long frames = 1000;
    // A mono chain is always fed mono (its source widens); a stereo one in
    // the source's own layout.
    const int pushed = c.channels == 1 ? 1 : c.sourceChannels;
    // The three cases push 1, 1 and 2 channels, that is 1000, 1000 and 2000 samples.
    const std::vector<int16_t> sent = Ramp(static_cast<size_t>(frames * pushed), 13);
    std::vector<int16_t> data = sent;
    // The filler 0x5555 is 21845, outside the -12000 to 11998 that a doubled ramp can reach, so a
    // sample that was not written fails the check.
    std::vector<int16_t> planes(static_cast<size_t>(frames * c.channels), 0x5555);
    // The source size covers the whole block, but the destination size is per plane: 2000 bytes
    // for 1000 frames, even when there are two planes.
    ASSERT_EQ(S_OK, chain->Push(data.data(), static_cast<long>(data.size() * 2), planes.data(),
                                frames * 2, scratch.data()));
    for (long i = 0; i < frames; ++i) {
      for (int side = 0; side < c.channels; ++side) {
        // What the plug-in received for this frame and side.
        const int16_t in = pushed == 2 ? sent[2 * i + side] : sent[static_cast<size_t>(i)];
        // Input is interleaved and output is planar. For frame 5 on the right side of the stereo
        // case, sample 11 of the input must arrive doubled at index 1005.
        ASSERT_EQ(FxTestScaled(in, 2), planes[static_cast<size_t>(side * frames + i)]) << i << " " << side;
      }
    }
  }
}

TEST_F(FxChainTest, ABlockLargerThanTheDestinationIsRefusedAndNothingIsWritten)
{
  LoopPtr loop(new CFxLoop(2, 16));
  const FxPlugInInfo gain = PlugIn(TestPlugInGain);
  ASSERT_EQ(1, loop->Chain()->Insert(0, &gain));
  const long frames = 800;
  std::vector<int16_t> block = Ramp(static_cast<size_t>(2 * frames), 5);
  // Room for one frame less per plane than the block holds.
  const long capacity = (frames - 1) * 2;
  // The buffer has its full size and only the stated capacity is short: 1598 bytes per plane where
  // 1600 are needed. A write past the limit would therefore show up as a changed sample.
  std::vector<int16_t> planes(static_cast<size_t>(2 * frames), 1234);
  AudClearHR();
  EXPECT_EQ(E_FAIL, loop->Chain()->Push(block.data(), frames * 4, planes.data(), capacity, scratch.data()));
  EXPECT_EQ(E_FAIL, theAudHR);
  for (int16_t sample : planes)
    ASSERT_EQ(1234, sample);
}

TEST_F(FxChainTest, AFailingPlugInFailsThePush)
{
  InsertPtr insert(new CFxInsert());
  const FxPlugInInfo failing = PlugIn(TestPlugInFailing);
  // Inserting this plug-in succeeds; its failure appears only when data is pushed.
  ASSERT_EQ(1, insert->Chain()->Insert(0, &failing));
  std::vector<int16_t> voice(256, 100);
  EXPECT_TRUE(FAILED(insert->Chain()->Push(voice.data(), 512, voice.data(), 512, scratch.data())));
}

TEST_F(FxChainTest, EditingKeepsTheOrderAndRemovingTheLastLeavesAnEmptyUnbuiltChain)
{
  InsertPtr insert(new CFxInsert());
  InsertPtr other(new CFxInsert());
  CFxChain* chain = insert->Chain();
  const FxPlugInInfo infos[] = {PlugIn(TestPlugInGain), PlugIn(TestPlugInTwoPass), PlugIn(TestPlugInMonoOnly)};
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(1, chain->Insert(i, &infos[i]));
  IUnknown* objects[3] = {};
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(1, chain->GetPlugInObject(i, &objects[i]));

  // Moving the last plug-in to the front shifts the others back by one, so the order 0, 1, 2
  // becomes 2, 0, 1. Comparing object pointers shows that the same instances were moved and not
  // created anew.
  ASSERT_EQ(1, chain->Move(2, chain, 0));
  IUnknown* now[3] = {};
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(1, chain->GetPlugInObject(i, &now[i]));
  EXPECT_EQ(objects[2], now[0]);
  EXPECT_EQ(objects[0], now[1]);
  EXPECT_EQ(objects[1], now[2]);
  EXPECT_TRUE(chain->IsBuilt());

  // Handed over to another chain.
  ASSERT_EQ(1, chain->Move(0, other->Chain(), 0));
  EXPECT_EQ(2, chain->GetCount());
  ASSERT_EQ(1, other->Chain()->GetCount());
  IUnknown* moved = nullptr;
  ASSERT_EQ(1, other->Chain()->GetPlugInObject(0, &moved));
  EXPECT_EQ(objects[2], moved);
  EXPECT_TRUE(other->Chain()->IsBuilt());

  // A plug-in that is not installed is refused; the chain stays as it was.
  FxPlugInInfo missing = infos[0];
  missing.clsid = FxTestClsid(99);
  EXPECT_EQ(0, chain->Insert(0, &missing));
  EXPECT_EQ(2, chain->GetCount());
  EXPECT_TRUE(chain->IsBuilt());

  // Only two plug-ins are left, so index 5 is out of range and is refused without changing the
  // chain.
  EXPECT_EQ(0, chain->Remove(5));
  // Index 0 is removed twice because the second plug-in moves up once the first is gone.
  ASSERT_EQ(1, chain->Remove(0));
  ASSERT_EQ(1, chain->Remove(0));
  EXPECT_EQ(0, chain->GetCount());
  EXPECT_FALSE(chain->IsBuilt());
  IUnknown* none = nullptr;
  EXPECT_EQ(0, chain->GetPlugInObject(0, &none));
}

TEST_F(FxChainTest, PlugInInfoComesFromTheListAndFailsForAPlugInNoLongerListed)
{
  InsertPtr insert(new CFxInsert());
  const FxPlugInInfo gain = PlugIn(TestPlugInGain);
  ASSERT_EQ(1, insert->Chain()->Insert(0, &gain));
  FxPlugInInfo info = {};
  {
    // Lists the plug-in under this name for the length of the block only. The list is a snapshot,
    // so Build has to run after the entry appears and again after it goes.
    CFxMapperEntry entry(gain.clsid, FxTestName(L"listed gain"));
    ASSERT_EQ(S_OK, entry.GetResult());
    ASSERT_EQ(S_OK, CFxPlugInList::Instance().Build());
    ASSERT_EQ(1, insert->Chain()->GetPlugInInfo(0, &info));
    EXPECT_TRUE(IsEqualCLSID(gain.clsid, info.clsid));
    // Widens the narrow name character by character, which is enough for plain ASCII.
    EXPECT_EQ(FxTestName(L"listed gain"), std::wstring(info.szName, info.szName + strlen(info.szName)));
  }
  ASSERT_EQ(S_OK, CFxPlugInList::Instance().Build());
  // The plug-in still sits in the chain, yet its information cannot be found, because it is read
  // from the list and not from the object.
  EXPECT_EQ(0, insert->Chain()->GetPlugInInfo(0, &info));
  EXPECT_EQ(0, insert->Chain()->GetPlugInInfo(1, &info));
  // The list is one shared instance, so it is emptied for the tests that follow.
  CFxPlugInList::Instance().Clear();
}

TEST(FxObjects, InsertsAndLoopsAnswerTheirInterfacesAndKeepTheirValues)
{
  // This test does not use the fixture, so it starts COM itself. The inner block ends the smart
  // pointers' lives before the graph is checked and COM is shut down.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    InsertPtr insert(new CFxInsert());
    void* out = nullptr;
    ASSERT_EQ(S_OK, insert->QueryInterface(IID_IFxInsert_Aud, &out));
    // The query raised the count to two; this gives that reference back and leaves one for the
    // smart pointer.
    EXPECT_EQ(1u, insert->Release());
    EXPECT_EQ(E_NOINTERFACE, insert->QueryInterface(IID_IFxLoop_Aud, &out));
    EXPECT_EQ(7, insert->SetValue(7));
    EXPECT_EQ(7, insert->GetValue());
    LoopPtr loop(new CFxLoop(2, 16));
    ASSERT_EQ(S_OK, loop->QueryInterface(IID_IUnknown, &out));
    EXPECT_EQ(1u, loop->Release());
    EXPECT_EQ(0, loop->GetPostFader());
    EXPECT_EQ(1, loop->SetPostFader(1));
    EXPECT_EQ(0, loop->GetReturnChannel());
    EXPECT_EQ(3, loop->SetReturnChannel(3));
    EXPECT_EQ(-1, loop->GetFirstReturnVoice());
    EXPECT_EQ(0, loop->Chain()->GetCount());
  }
  // The last chain gone takes the graph with it.
  EXPECT_EQ(nullptr, CFxGraph::GetGraph());
  CoUninitialize();
}
