// The effect loops follow the device's format: opening the device gives
// their chains the channel count of the configured format on both sides,
// and settings applied again change the output side.
#include <memory>
#include <string>

#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/effects/FxLoop.h"
#include "audio/mmdriver/effects/FxProcessing.h"
#include "audio/mmdriver/tests/FakeWaveCore.h"
#include "audio/mmdriver/tests/FxTestSupport.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

// Opens a wave device over fake cards and checks what that does to the chains of the effect loops.
// A test first hands its loops to the transport, then calls Open with INI text, and reads each
// chain's channel counts and built state afterwards. The order matters because the opening is what
// adjusts the loops. The fixture keeps a reference to each loop in its own list and drops it in
// TearDown.
class FxLoopChannels : public FxTest
{
protected:
  void SetUp() override
  {
    FxTest::SetUp();
    devices.outputs = {{1, 2, 0x100, "Card A Out", 0, 0}};
    devices.inputs = {{1, 3, 0x100, "Card A In", 0, 0}};
  }
  void TearDown() override
  {
    // The transport and the device let go of the loops before their references are dropped, and
    // the base class comes last because it unregisters the plug-ins and closes COM.
    CAudTransport::SetFxLoops(nullptr);
    device.reset();
    for (CFxLoop* loop : made)
      loop->Release();
    FxTest::TearDown();
  }

  // A stereo loop with the gain plug-in in its chain, built.
  CFxLoop* StereoLoop()
  {
    CFxLoop* loop = new CFxLoop(2, 8);
    made.push_back(loop);
    const FxPlugInInfo info = PlugIn(TestPlugInGain);
    EXPECT_EQ(1, loop->Chain()->Insert(0, &info));
    return loop;
  }
  HRESULT Open(const char* settings)
  {
    WriteTextFile(ini, settings);
    // Has to follow the write, which truncates the file and would drop the Profiled key again.
    MarkProfiled(ini);
    config.reset(new CMMConfig(ini.c_str(), nullptr, devices));
    config->UpdateData(0);
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    return device->Open();
  }

  CMMTestFolder folder{"loop_channels"};
  std::string ini = folder / "AUDMM.INI";
  CFakeWaveDevices devices;
  CFakeWaveCore core;
  NoOuter outer;
  std::unique_ptr<CMMConfig> config;
  std::unique_ptr<CMMWaveDev> device;
  std::vector<CFxLoop*> made;
};

TEST_F(FxLoopChannels, OpeningInAMonoFormatMakesEveryLoopMonoAndReappliedStereoWidensItsOutput)
{
  UnlimitedTracks unlimited;
  // The empty slot between the two loops shows that a null entry doesn't end the walk over the
  // loops.
  IFxLoop* loops[kFxMaxLoops] = {StereoLoop(), nullptr, StereoLoop(), nullptr};
  CAudTransport::SetFxLoops(loops);

  ASSERT_EQ(S_OK, Open("[Wave]\r\nFs=6\r\n"));
  for (int k : {0, 2}) {
    CFxChain* chain = static_cast<CFxLoop*>(loops[k])->Chain();
    EXPECT_EQ(1, chain->GetInputChannels()) << k;
    EXPECT_EQ(1, chain->GetOutputChannels()) << k;
    EXPECT_TRUE(chain->IsBuilt()) << k << ": rebuilt in the new counts";
  }

  // Only the configuration in memory changes; the INI file still says 6.
  config->m_nFs = 2;
  ASSERT_EQ(S_OK, device->ReapplySettings());
  for (int k : {0, 2}) {
    CFxChain* chain = static_cast<CFxLoop*>(loops[k])->Chain();
    EXPECT_EQ(1, chain->GetInputChannels()) << k << ": the send side stays until the next open";
    EXPECT_EQ(2, chain->GetOutputChannels()) << k;
    EXPECT_TRUE(chain->IsBuilt()) << k;
  }
}

TEST_F(FxLoopChannels, OpeningInTheLoopsOwnCountLeavesTheirChainsAlone)
{
  UnlimitedTracks unlimited;
  IFxLoop* loops[kFxMaxLoops] = {StereoLoop()};
  CAudTransport::SetFxLoops(loops);
  CFxChain* chain = static_cast<CFxLoop*>(loops[0])->Chain();
  // The chain picks its source count itself, so the test compares it with the value before opening
  // instead of a fixed number.
  const int sourceBefore = chain->GetSourceChannels();

  ASSERT_EQ(S_OK, Open("[Wave]\r\nFs=2\r\n"));
  EXPECT_EQ(2, chain->GetInputChannels());
  EXPECT_EQ(2, chain->GetOutputChannels());
  EXPECT_EQ(sourceBefore, chain->GetSourceChannels());
  EXPECT_TRUE(chain->IsBuilt());
}
