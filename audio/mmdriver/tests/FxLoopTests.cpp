// Effect loops in a mix block: the loop's mixer takes a send of every
// track voice of every output (pre or post fader), its chain processes it
// and the result lands in the loop's return voices of one output's mixer.
#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/effects/FxInsert.h"
#include "audio/mmdriver/effects/FxLoop.h"
#include "audio/mmdriver/effects/FxProcessing.h"
#include "audio/mmdriver/tests/FxTestSupport.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

namespace {

const int kVoices = 8;
const uint32_t kFullGain = 0x7FFF0000u;

}  // namespace

class FxLoopTest : public FxTest
{
protected:
  void SetUp() override
  {
    FxTest::SetUp();
    unlimited.reset(new UnlimitedTracks);
    output.reset(new CAudMixer(2, kVoices, 1, 0, 1));
    for (int key = 1; key <= 2; ++key) {
      owned.push_back(new CAudTrack);
      tracks.Add(key, owned.back());
    }
    CAudTransport::SetTracks(&tracks);
    for (int c = 0; c < WaveControllerTable::Channels; ++c) {
      table.channel[c] = {127, 64};
      for (auto& send : table.channelSend)
        send[c] = {100, 64};
    }
    for (auto& send : table.send)
      send = {127, 64};
    memory = CAudMixer::AllocVoiceMemory(kVoices, 4000, &voiceBytes);
    ASSERT_NE(nullptr, memory);
    output->SetVolPan(table.channel, WaveControllerTable::Channels + WaveControllerTable::Sends);
    ASSERT_EQ(S_OK, output->SetVoiceMemory(0, memory, voiceBytes));
    output->Reset();
  }
  void TearDown() override
  {
    CAudTransport::SetTracks(nullptr);
    if (loop)
      loop->Release();
    for (CAudTrack* track : owned)
      delete track;
    output.reset();
    CAudMixer::FreeVoiceMemory(memory);
    unlimited.reset();
    FxTest::TearDown();
  }

  // A loop with plug-in kind in its chain, prepared for a run on the output.
  void MakeLoop(ETestPlugInKind kind, int postFader)
  {
    loop = new CFxLoop(2, kVoices);
    const FxPlugInInfo info = PlugIn(kind);
    ASSERT_EQ(1, loop->Chain()->Insert(0, &info));
    loop->SetPostFader(postFader);
    loops[0] = loop;
    FxPrepareLoops(Buffers(), Outputs(), memory, voiceBytes);
    ASSERT_EQ(0, loop->GetFirstReturnVoice());
    ASSERT_EQ(2, output->GetNumSubMixVoices());
  }
  // The block's voices: the two returns, then one voice per track.
  void FillVoices()
  {
    const uint32_t words[4] = {kMixSubMixGain | 256, kMixSubMixGain | 256, kFullGain | 1, kFullGain | 2};
    ASSERT_EQ(S_OK, output->SetVoiceTrkVel(0, words, 4));
    for (int v = 2; v < 4; ++v) {
      int16_t* voice = output->GetVoiceBufPtr(0, v);
      for (int i = 0; i < voiceBytes / 2; ++i)
        voice[i] = static_cast<int16_t>(((i * (v + 3)) % 4000 - 2000) * v);
    }
  }
  // The send as a plain mixer of channels makes it from the track voices
  // with the level table given.
  std::vector<int16_t> Send(int channels, AudVolPan* levels)
  {
    CAudMixer mixer(channels, kVoices, 1, 0, 1);
    mixer.SetVolPan(levels, WaveControllerTable::Channels);
    EXPECT_EQ(S_OK, mixer.SetVoiceMemory(0, memory, voiceBytes));
    const uint32_t words[4] = {kWaveMixSilentVoice, kWaveMixSilentVoice, kFullGain | 1, kFullGain | 2};
    EXPECT_EQ(S_OK, mixer.SetVoiceTrkVel(0, words, 4));
    std::vector<int16_t> mixed(static_cast<size_t>(voiceBytes / 2 * channels));
    EXPECT_GE(mixer.Mix(mixed.data(), 0, 0, voiceBytes / 2), 0);
    return mixed;
  }
  // Return voice side (0 left, 1 right), sample i.
  int16_t Return(int side, int i) const { return output->GetVoiceBufPtr(0, side)[i]; }

  FxOutputs Outputs()
  {
    mixers[0] = output.get();
    return FxOutputs{mixers, 1, kVoices};
  }
  FxLoopBuffers Buffers()
  {
    return FxLoopBuffers{loops, &table, work.data(), scratch.data()};
  }

  CAudTrackDict tracks;
  std::vector<CAudTrack*> owned;
  WaveControllerTable table = {};
  void* memory = nullptr;
  int voiceBytes = 0;
  std::unique_ptr<UnlimitedTracks> unlimited;
  std::unique_ptr<CAudMixer> output;
  CAudMixer* mixers[1] = {};
  CFxLoop* loop = nullptr;
  IFxLoop* loops[kFxMaxLoops] = {};
  std::vector<int16_t> work = std::vector<int16_t>(65536);
  std::vector<short> scratch = std::vector<short>(65536);
};

TEST_F(FxLoopTest, APreFaderSendFeedsTheLoopEvenFromATrackAtVolumeZero)
{
  MakeLoop(TestPlugInGain, 0);
  table.channel[1].volume = 0;
  FillVoices();
  ASSERT_EQ(S_OK, FxMixLoops(Buffers(), Outputs(), 0, memory));
  const std::vector<int16_t> send = Send(2, table.channelSend[0]);
  bool sounding = false;
  for (int i = 0; i < voiceBytes / 2; ++i) {
    ASSERT_EQ(FxTestScaled(send[2 * i], 2), Return(0, i)) << i;
    ASSERT_EQ(FxTestScaled(send[2 * i + 1], 2), Return(1, i)) << i;
    sounding = sounding || send[2 * i] != 0;
  }
  EXPECT_TRUE(sounding);
  // The returns mix at the send master's level: their key follows the
  // channel table.
  EXPECT_EQ(kMixSubMixGain | 256, output->GetWaveMix(0)->voiceWords[0]);
}

TEST_F(FxLoopTest, APostFaderSendScalesByTheTrackVolume)
{
  struct Case
  {
    int volume1;
    int sendLevel2;
    bool silent;
  };
  // Track 1 alone at volume 0 feeds nothing; both tracks at half volume
  // feed at volume x send level / 127.
  const Case cases[] = {{0, 0, true}, {64, 100, false}};
  MakeLoop(TestPlugInGain, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume1);
    table.channel[1].volume = static_cast<int16_t>(c.volume1);
    table.channel[2].volume = 64;
    table.channelSend[0][2].volume = static_cast<int16_t>(c.sendLevel2);
    FillVoices();
    ASSERT_EQ(S_OK, FxMixLoops(Buffers(), Outputs(), 0, memory));
    AudVolPan post[WaveControllerTable::Channels];
    for (int t = 0; t < WaveControllerTable::Channels; ++t)
      post[t] = {static_cast<int16_t>(table.channel[t].volume * table.channelSend[0][t].volume / 127),
                 table.channelSend[0][t].pan};
    const std::vector<int16_t> send = Send(2, post);
    for (int i = 0; i < voiceBytes / 2; ++i) {
      ASSERT_EQ(FxTestScaled(send[2 * i], 2), Return(0, i)) << i;
      ASSERT_EQ(FxTestScaled(send[2 * i + 1], 2), Return(1, i)) << i;
      if (c.silent) {
        ASSERT_EQ(0, Return(0, i));
      }
    }
  }
}

TEST_F(FxLoopTest, AMonoOnlyPlugInInAStereoLoopGetsAMonoSendAndFillsBothReturns)
{
  MakeLoop(TestPlugInMonoOnly, 0);
  EXPECT_EQ(1, loop->Chain()->GetSourceChannels());
  EXPECT_EQ(1, loop->Mixer()->GetNumChannels());
  FillVoices();
  ASSERT_EQ(S_OK, FxMixLoops(Buffers(), Outputs(), 0, memory));
  const std::vector<int16_t> send = Send(1, table.channelSend[0]);
  for (int i = 0; i < voiceBytes / 2; ++i) {
    ASSERT_EQ(FxTestScaled(send[i], 2), Return(0, i)) << i;
    ASSERT_EQ(FxTestScaled(send[i], 2), Return(1, i)) << i;
  }
}

TEST_F(FxLoopTest, ALoopWithoutBuiltChainOrReturnOutputIsSkipped)
{
  MakeLoop(TestPlugInGain, 0);
  ASSERT_EQ(1, loop->Chain()->Remove(0));
  FillVoices();
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < voiceBytes / 2; ++i)
      output->GetVoiceBufPtr(0, side)[i] = 77;
  EXPECT_EQ(S_OK, FxMixLoops(Buffers(), Outputs(), 0, memory));
  EXPECT_EQ(77, Return(0, 5));
  EXPECT_EQ(77, Return(1, 5));
  // A return channel that is no output reserves nothing.
  loop->SetReturnChannel(3);
  output->Reset();
  FxPrepareLoops(Buffers(), Outputs(), memory, voiceBytes);
  EXPECT_EQ(-1, loop->GetFirstReturnVoice());
  EXPECT_EQ(0, output->GetNumSubMixVoices());
}

TEST_F(FxLoopTest, ALoopSendsFromEveryOutputAndReturnsIntoItsOwn)
{
  // Two outputs whose voices lie one after the other in the block's
  // memory: track 1 plays on output 0, track 2 on output 1, and the loop
  // returns into output 1.
  int bytes = 0;
  std::unique_ptr<void, int (*)(void*)> memoryOfBoth(CAudMixer::AllocVoiceMemory(2 * kVoices, 4000, &bytes),
                                                     &CAudMixer::FreeVoiceMemory);
  void* both = memoryOfBoth.get();
  ASSERT_NE(nullptr, both);
  CAudMixer first(2, kVoices, 1, 0, 1), second(2, kVoices, 1, 0, 1);
  CAudMixer* outs[2] = {&first, &second};
  for (int o = 0; o < 2; ++o) {
    outs[o]->SetVolPan(table.channel, WaveControllerTable::Channels + WaveControllerTable::Sends);
    ASSERT_EQ(S_OK, outs[o]->SetVoiceMemory(0, static_cast<char*>(both) + static_cast<size_t>(o) * kVoices * bytes,
                                            bytes));
    outs[o]->Reset();
  }
  loop = new CFxLoop(2, kVoices);
  const FxPlugInInfo gain = PlugIn(TestPlugInGain);
  ASSERT_EQ(1, loop->Chain()->Insert(0, &gain));
  loop->SetReturnChannel(1);
  loops[0] = loop;
  const FxOutputs outputs = {outs, 2, kVoices};
  FxPrepareLoops(Buffers(), outputs, both, bytes);
  ASSERT_EQ(0, loop->GetFirstReturnVoice());
  EXPECT_EQ(0, first.GetNumSubMixVoices());
  ASSERT_EQ(2, second.GetNumSubMixVoices());

  const uint32_t firstWords[1] = {kFullGain | 1};
  const uint32_t secondWords[3] = {kMixSubMixGain | 256, kMixSubMixGain | 256, kFullGain | 2};
  ASSERT_EQ(S_OK, first.SetVoiceTrkVel(0, firstWords, 1));
  ASSERT_EQ(S_OK, second.SetVoiceTrkVel(0, secondWords, 3));
  int16_t* one = first.GetVoiceBufPtr(0, 0);
  int16_t* two = second.GetVoiceBufPtr(0, 2);
  for (int i = 0; i < bytes / 2; ++i) {
    one[i] = static_cast<int16_t>((i * 7) % 4000 - 2000);
    two[i] = static_cast<int16_t>(((i * 11) % 3000 - 1500) * 2);
  }
  const std::vector<int16_t> oneBefore(one, one + bytes / 2);
  ASSERT_EQ(S_OK, FxMixLoops(Buffers(), outputs, 0, both));

  // The send: both tracks, as a plain mixer over all sixteen voices makes it.
  CAudMixer plain(2, 2 * kVoices, 1, 0, 1);
  plain.SetVolPan(table.channelSend[0], WaveControllerTable::Channels);
  ASSERT_EQ(S_OK, plain.SetVoiceMemory(0, both, bytes));
  uint32_t words[2 * kVoices];
  for (uint32_t& word : words)
    word = kWaveMixSilentVoice;
  words[0] = kFullGain | 1;
  words[kVoices + 2] = kFullGain | 2;
  ASSERT_EQ(S_OK, plain.SetVoiceTrkVel(0, words, 2 * kVoices));
  std::vector<int16_t> send(static_cast<size_t>(bytes));
  ASSERT_GE(plain.Mix(send.data(), 0, 0, bytes / 2), 0);
  for (int i = 0; i < bytes / 2; ++i) {
    ASSERT_EQ(FxTestScaled(send[2 * i], 2), second.GetVoiceBufPtr(0, 0)[i]) << i;
    ASSERT_EQ(FxTestScaled(send[2 * i + 1], 2), second.GetVoiceBufPtr(0, 1)[i]) << i;
  }
  // Output 0 has no returns: its track voice is as it was.
  EXPECT_EQ(oneBefore, std::vector<int16_t>(one, one + bytes / 2));
}

TEST_F(FxLoopTest, APlugInThatConnectsInNeitherChannelCountIsRefusedAndTheVoicesKeepTheirSamples)
{
  // After a gain plug-in that plays, in a track's insert (mono) and in the
  // stereo loop: the chain keeps its one plug-in and stays unbuilt.
  MakeLoop(TestPlugInGain, 0);
  CFxInsert* insert = new CFxInsert();
  const FxPlugInInfo gain = PlugIn(TestPlugInGain);
  ASSERT_EQ(1, insert->Chain()->Insert(0, &gain));
  IUnknown* gainObject = nullptr;
  ASSERT_EQ(1, insert->Chain()->GetPlugInObject(0, &gainObject));
  const FxPlugInInfo six = PlugIn(TestPlugInSixChannels);
  for (CFxChain* chain : {insert->Chain(), loop->Chain()}) {
    AudClearHR();
    EXPECT_EQ(0, chain->Insert(1, &six));
    EXPECT_TRUE(FAILED(theAudHR));
    EXPECT_EQ(1, chain->GetCount());
    EXPECT_FALSE(chain->IsBuilt());
    IUnknown* object = nullptr;
    EXPECT_EQ(0, chain->GetPlugInObject(1, &object));
  }
  IUnknown* kept = nullptr;
  ASSERT_EQ(1, insert->Chain()->GetPlugInObject(0, &kept));
  EXPECT_EQ(gainObject, kept);

  // Mixing the block leaves every voice, the returns included, as it was.
  FillVoices();
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < voiceBytes / 2; ++i)
      output->GetVoiceBufPtr(0, side)[i] = 77;
  std::vector<int16_t> before;
  for (int v = 0; v < 4; ++v)
    before.insert(before.end(), output->GetVoiceBufPtr(0, v), output->GetVoiceBufPtr(0, v) + voiceBytes / 2);
  EXPECT_EQ(S_OK, FxMixLoops(Buffers(), Outputs(), 0, memory));
  std::vector<int16_t> after;
  for (int v = 0; v < 4; ++v)
    after.insert(after.end(), output->GetVoiceBufPtr(0, v), output->GetVoiceBufPtr(0, v) + voiceBytes / 2);
  EXPECT_EQ(before, after);
  insert->Release();
}
