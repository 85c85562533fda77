// Recording under a time master, over a core of the tests whose input
// buffers the test fills and completes: each recorded buffer is brought to
// its length on the master's clock, so that a take lasts as long as the
// master took to record it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/core/BuiltinWaveCore.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "audio/mmdriver/tests/FakeWaveCore.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

namespace {

const long kRate = 44100;

// A master whose clock the test moves: 1000 counts a sample, so that a
// block of the card can take a fraction of a sample more on it.
class SteppedMaster : public CAudTimeMaster
{
public:
  unsigned long clock = 0;
  unsigned long GetClockCount() override { return clock; }
  unsigned long GetClockPeriod() override { return 1; }
  unsigned long GetClocksPerSec() override { return kRate * 1000; }
  long GetSampleTime() override { return static_cast<long>(clock / 1000); }
};

class MMRecordSync : public ::testing::Test
{
protected:
  MMRecordSync() : driver("recordsync"), folder("recordsync_settings"), ini(folder / "AUDMM.INI")
  {
    devices.outputs = {{1, 2, 0x100, "Card A Out", 0, 0}};
    devices.inputs = {{1, 3, 0x100, "Card A In", 0, 0}};
    MarkProfiled(ini);
  }
  void SetUp() override
  {
    // The engine's file system names and holds the take files.
    ASSERT_EQ(AudStatusOk, AudOpen(driver.Path().c_str(), 1, 0x7FFFFFFF));
    config.reset(new CMMConfig(ini.c_str(), nullptr, devices));
    config->UpdateData(0);
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    CAudTransport::m_pTracks = &tracks;
    ASSERT_EQ(S_OK, device->Open());
    ASSERT_EQ(S_OK, device->SetTimeMaster(&master, 0));
    ASSERT_EQ(S_OK, device->ArmRecord(0, 0, 1));
  }
  void TearDown() override
  {
    device.reset();
    CAudTransport::m_pTracks = nullptr;
    AudClose();
  }

  // Records count full input buffers of a ramp (a step every 32 frames on
  // every channel) from the song's start, the master moving 1.001 times
  // each buffer's frames while the card records it, then stops. The take's
  // samples; the master's length of the recording in *masterLength.
  std::vector<int16_t> Record(int count, long* masterLength)
  {
    std::vector<int16_t> samples;
    master.clock = 0;
    EXPECT_EQ(S_OK, device->SetPosition(0, 0));
    EXPECT_EQ(S_OK, device->StartRecord());
    EXPECT_GE(device->PreRoll(), 0) << std::hex << theAudHR;
    EXPECT_EQ(S_OK, device->Start());
    EXPECT_TRUE(device->IsRecording()) << "run of " << count << " buffers";
    WaveBufferSet* set = device->GetInputStream(0)->set;
    const int channels = core.GetFormat()->nChannels;
    long frame = 0;
    for (int k = 0; k < count; ++k) {
      WAVEHDR& header = set->Header(k % set->count);
      const long frames = static_cast<long>(header.dwBufferLength) / (2 * channels);
      int16_t* data = reinterpret_cast<int16_t*>(header.lpData);
      for (long i = 0; i < frames; ++i, ++frame)
        for (int c = 0; c < channels; ++c)
          data[i * channels + c] = static_cast<int16_t>(frame / 32);
      header.dwBytesRecorded = header.dwBufferLength;
      header.dwFlags |= WHDR_DONE;
      master.clock += static_cast<unsigned long>(frames) * 1001;
      CBuiltinWaveCore::OnInputDone(set, timeGetTime());
      EXPECT_EQ(S_OK, device->PumpData()) << "buffer " << k;
    }
    *masterLength = master.GetSampleTime();
    EXPECT_EQ(S_OK, device->StopRecord());
    EXPECT_EQ(S_OK, device->Stop());
    EXPECT_EQ(S_OK, device->FinishStop()) << std::hex << theAudHR;
    CAudTrack takes;
    EXPECT_EQ(S_OK, device->GetRecordEvents(0, &takes));
    EXPECT_EQ(1, takes.GetLength());
    if (takes.GetLength() >= 1) {
      CAudEvent* clip = takes.GetAt(0);
      samples.resize(static_cast<size_t>(clip->GetDuration()));
      EXPECT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data()));
    }
    for (int i = 0; i < takes.GetLength(); ++i)
      CAudEvent::Destroy(takes.GetAt(i));
    takes.RemoveAll();
    lastCardFrame = frame - 1;
    return samples;
  }

  CDriverCopy driver;
  CMMTestFolder folder;
  std::string ini;
  CFakeWaveDevices devices;
  CFakeWaveCore core;
  NoOuter outer;
  CAudTrackDict tracks;
  SteppedMaster master;
  std::unique_ptr<CMMConfig> config;
  std::unique_ptr<CMMWaveDev> device;
  long lastCardFrame = 0;
};

// The first run lets the drift measure settle on the master's clock (the
// measure outlives the run); the second records ten buffers of the card,
// which last 1.001 times as long on the master. The take has the master's
// length, short of it by less than a frame per buffer (each buffer's slip is
// a whole number of frames), and still holds the card's ramp from its first
// to its last sample.
TEST_F(MMRecordSync, ATakeUnderAFastMasterHasTheMastersLength)
{
  long masterLength = 0;
  Record(40, &masterLength);
  const int buffers = 10;
  const std::vector<int16_t> take = Record(buffers, &masterLength);
  ASSERT_FALSE(take.empty());
  const long length = static_cast<long>(take.size());
  EXPECT_LE(length, masterLength);
  EXPECT_GT(length, masterLength - buffers) << "the card's frames: " << lastCardFrame + 1;
  EXPECT_EQ(0, take.front());
  EXPECT_EQ(static_cast<int16_t>(lastCardFrame / 32), take.back());
  long falls = 0;
  for (size_t i = 1; i < take.size(); ++i)
    falls += take[i] < take[i - 1];
  EXPECT_EQ(0, falls);
}

} // namespace
