// A take that fills the disk partway through the run. The disk is a real
// small one: the ctest step mmdrv.full_disk mounts a few hundred KB on a
// folder of the test drive and names the folder in VLW_MM_SMALL_DISK (the
// copy of this test that runs with the others skips). The takes are kept
// in that folder for the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/mmdriver/tests/CaptureFixture.h"

namespace {

class MMRecordFullDisk : public MMRecordCapture
{
protected:
  void SetUp() override
  {
    const char* disk = std::getenv("VLW_MM_SMALL_DISK");
    if (!disk || !*disk)
      GTEST_SKIP() << "VLW_MM_SMALL_DISK is not set: the ctest step mmdrv.full_disk runs this test on a small disk";
    MMRecordCapture::SetUp();
    m_saveTakes = theAudCfg.m_bSaveTakes;
    std::memcpy(m_takeDir, theAudCfg.m_szTakeDir, sizeof m_takeDir);
    theAudCfg.m_bSaveTakes = 1;
    lstrcpynA(theAudCfg.m_szTakeDir, disk, CAudConfig::FolderSize);
    m_restore = true;
  }
  void TearDown() override
  {
    if (!m_restore)
      return;
    theAudCfg.m_bSaveTakes = m_saveTakes;
    std::memcpy(theAudCfg.m_szTakeDir, m_takeDir, sizeof m_takeDir);
    MMRecordCapture::TearDown();
  }

  bool m_restore = false;
  int m_saveTakes = 0;
  char m_takeDir[CAudConfig::FolderSize] = {0};
};

TEST_F(MMRecordFullDisk, AFullDiskEndsTheTakesAndKeepsWhatWasWritten)
{
  WriteInput(CountedTone(20 * kRate));
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(S_OK, wave->ArmRecord(1, 0, 1));
  // Five seconds of two mono takes would need 880 KB.
  ASSERT_EQ(S_OK, wave->EnableAutoPunch(0, 5 * kRate));
  ASSERT_EQ(1, CAudTransport::StartRecord());
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(2 * kRate);
  EXPECT_TRUE(wave->IsPlaying()) << "the run goes on";
  ASSERT_EQ(S_OK, wave->Stop());
  EXPECT_EQ(AUD_E_WRITE, wave->FinishStop());

  // Each take keeps what the disk took: one clip from the punch in, of
  // the signal without a break.
  std::vector<int16_t> samples[2];
  for (int channel = 0; channel < 2; ++channel) {
    long time = -1;
    CAudEvent* clip = OnlyTake(channel, &time);
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(0, time);
    EXPECT_GT(clip->GetDuration(), 0);
    EXPECT_LT(clip->GetDuration(), 128 * 1024 / 2);
    samples[channel] = ClipSamples(clip);
  }
  const size_t both = std::min(samples[0].size(), samples[1].size());
  samples[0].resize(both);
  samples[1].resize(both);
  EXPECT_GT(both, 0u);
  EXPECT_EQ(-1, CountedToneBreak(samples[0], samples[1], kFeedSkip));
}

} // namespace
