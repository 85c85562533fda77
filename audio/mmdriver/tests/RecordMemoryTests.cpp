// Memory that runs out while a run's takes become clips: every clip made is
// held by the take track or gone, so no take file stays referred to by a
// clip that nothing holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/engine/pictures/FileRef.h"
#include "audio/mmdriver/tests/CaptureFixture.h"
#include "util/memory/UtilHeap.h"

namespace {

// Live file references to take files (the temporary names end in ".WA~").
int LiveTakeFileRefs()
{
  int count = 0;
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext()) {
    const char* name = ref->GetFileName();
    const size_t length = name ? std::strlen(name) : 0;
    if (length >= 4 && lstrcmpiA(name + length - 4, ".WA~") == 0)
      ++count;
  }
  return count;
}

// Each allocation made while the stopped run's takes become clips fails in
// turn, up to the first run that needed no more. The clips the take track
// hands over are destroyed at once; then no take file may be referred to
// any more. A stop that failed before the run was closed is finished again.
TEST_F(MMRecordCapture, MemoryRunningOutWhileTakesBecomeClipsLeavesNoClipUnheld)
{
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  int refused = 0;
  for (long successes = 0; successes < 1000; ++successes) {
    SCOPED_TRACE("allocation " + std::to_string(successes) + " failed");
    ASSERT_EQ(S_OK, wave->EnableAutoPunch(kRate / 10, kRate / 4));  // each stop ends it
    ASSERT_EQ(1, CAudTransport::StartRecord());
    ASSERT_EQ(1, CAudTransport::SetPosition(0));
    ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
    ASSERT_EQ(1, CAudTransport::Start());
    PlayUntil(kRate / 3);
    ASSERT_GE(wave->Stop(), 0);
    UtilFailAllocationAfter(successes);
    const HRESULT finished = wave->FinishStop();
    const bool reached = !UtilAllocationFailurePending();
    UtilFailAllocationAfter(-1);
    if (FAILED(finished)) {
      ++refused;
      wave->FinishStop();
    }

    CAudTrack takes;
    EXPECT_EQ(S_OK, wave->GetRecordEvents(0, &takes));
    const int made = takes.GetLength();
    for (int i = 0; i < made; ++i)
      CAudEvent::Destroy(takes.GetAt(i));
    takes.RemoveAll();
    ASSERT_EQ(0, LiveTakeFileRefs());
    if (!reached) {
      EXPECT_EQ(S_OK, finished);
      EXPECT_EQ(1, made);
      break;
    }
  }
  EXPECT_GT(refused, 0);
}

} // namespace
