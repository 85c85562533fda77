// An effect run whose output file fills the disk partway through its
// writes. The disk is a real small one: the ctest step fx.full_disk mounts a
// few hundred KB on a folder of the test drive and names the folder in
// VLW_FX_SMALL_DISK (the copy of this test that runs with the others skips).
// Output files go to the engine's data folder, so the test points that
// folder at the small disk for the runs; the clips' own files stay on the
// test drive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tests/FxClipSupport.h"

namespace {

class FxFullDisk : public FxClipTest
{
protected:
  void SetUp() override
  {
    const char* disk = std::getenv("VLW_FX_SMALL_DISK");
    if (!disk || !*disk)
      GTEST_SKIP() << "VLW_FX_SMALL_DISK is not set: the ctest step fx.full_disk runs this test on a small disk";
    m_disk = disk;
  }

  // Runs apply with the data folder on the small disk.
  template <class Apply>
  int OnSmallDisk(Apply apply)
  {
    char saved[CAudConfig::FolderSize];
    std::memcpy(saved, theAudCfg.m_szDataDir, sizeof saved);
    lstrcpynA(theAudCfg.m_szDataDir, m_disk.c_str(), CAudConfig::FolderSize);
    const int result = apply();
    std::memcpy(theAudCfg.m_szDataDir, saved, sizeof saved);
    return result;
  }

  unsigned long long FreeBytes() const
  {
    ULARGE_INTEGER free = {};
    EXPECT_TRUE(GetDiskFreeSpaceExA((m_disk + "\\").c_str(), &free, nullptr, nullptr));
    return free.QuadPart;
  }

  std::string m_disk;
};

struct FullDiskCase
{
  const char* name;
  bool trackForm;
};

const FullDiskCase kFullDiskCases[] = {
  {"one clip", false},
  {"a track", true},
};

// A short run fits on the disk (so the output file can be made there); a
// run whose output is larger than the free space, but more than one
// 32768-sample piece of it fits, fails once the disk is full: in both forms
// with the write's error (so that callers can say the disk may be full), the
// clip keeping its body and samples, and its output file gone.
TEST_F(FxFullDisk, FullDiskDuringTheWriteLeavesTheClip)
{
  std::vector<int16_t> small;
  CAudEvent* fits = MakeClip("fits", &small);
  CAudFxReverse reverse;
  ASSERT_EQ(1, OnSmallDisk([&] { return reverse.Apply(0, fits, 100, 2100); })) << std::hex << theAudHR;
  const std::set<std::string> before = FxFiles(m_disk);
  ASSERT_EQ(1u, before.size());

  // What the whole clip's reversal writes: its two files' samples.
  const unsigned long long output = 2ull * (kFxFirst + kFxSecond);
  const unsigned long long free = FreeBytes();
  ASSERT_LT(free, output) << "the disk must fill during the run";
  ASSERT_GT(free, 2ull * 32768 + 8192) << "more than one piece must fit before it fills";

  for (const FullDiskCase& c : kFullDiskCases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> in;
    CAudEvent* clip = MakeClip(std::string("full") + (c.trackForm ? "track" : "clip"), &in);
    CAudEventImp* body = clip->GetImp();
    CAudTrack track;
    ASSERT_EQ(1, track.Add(0, clip));
    AudClearHR();
    const int result = OnSmallDisk([&] { return c.trackForm ? reverse.Apply(&track, 1, 0, -1) : reverse.Apply(0, clip, 0, -1); });
    const HRESULT hr = theAudHR;
    track.RemoveAll();
    EXPECT_EQ(0, result);
    EXPECT_EQ(AUD_E_WRITE, hr) << std::hex << hr;
    EXPECT_EQ(body, clip->GetImp());
    EXPECT_EQ(in, Samples(clip));
    EXPECT_EQ(before, FxFiles(m_disk));
    EXPECT_EQ(free, FreeBytes());
  }
}

} // namespace
