// Clip handles over shared bodies: defaults, clones and copy on write, the
// file references regions hold.
#include "audio/engine/tests/ClipTestSupport.h"

namespace {

using ClipBodyTest = ClipTest;

// A new clip has no body yet: the null GetImp and the count of -1 belong together, and code that
// reads regions must check for the body first.
TEST_F(ClipBodyTest, NewClipHasTheDefaults)
{
  CAudEvent* clip = NewClip();
  EXPECT_EQ(0, clip->GetDuration());
  EXPECT_STREQ("", clip->GetDescription());
  EXPECT_EQ(26575, clip->GetVolume());
  EXPECT_EQ(1, clip->GetMaterialType());
  EXPECT_EQ(0, clip->GetHotSpot());
  EXPECT_EQ(-1, clip->GetRefCount());
  EXPECT_EQ(nullptr, clip->GetImp());
  // A negative material type is stored as 0 rather than kept or refused.
  clip->SetMaterialType(-3);
  EXPECT_EQ(0, clip->GetMaterialType());
  CAudEvent::Destroy(nullptr);
}

// Copy on write, seen from both sides. The clone starts on the clip's body (count 2), and its
// first edit gives it a body of its own, so both counts drop to 1.
TEST_F(ClipBodyTest, EditingACloneLeavesTheFirstClipAlone)
{
  CAudEvent* clip = RampClip("first.wav", 0, 20);
  clip->SetHotSpot(3);
  clip->SetVolume(1000);
  clip->SetMaterialType(9);
  ASSERT_EQ(1, clip->SetDescription("take 1"));
  CAudEvent* clone = clip->CreateClone();
  ASSERT_NE(nullptr, clone);
  m_clips.push_back(clone);
  EXPECT_EQ(clip->GetImp(), clone->GetImp());
  EXPECT_EQ(2, clip->GetRefCount());
  EXPECT_EQ(3, clone->GetHotSpot());
  EXPECT_EQ(1000, clone->GetVolume());
  EXPECT_EQ(9, clone->GetMaterialType());
  EXPECT_STREQ("take 1", clone->GetDescription());
  // Compares the pointers, not the text: each clip must own its description, or freeing one would
  // leave the other dangling.
  EXPECT_NE(clip->GetDescription(), clone->GetDescription());

  // Removes samples 5 to 14. The range is half open, so 10 of the 20 samples go and 15 is the
  // first one kept behind the cut.
  ASSERT_EQ(1, clone->Delete(5, 15));
  EXPECT_NE(clip->GetImp(), clone->GetImp());
  EXPECT_EQ(1, clip->GetRefCount());
  EXPECT_EQ(1, clone->GetRefCount());
  EXPECT_EQ(ClipTestRamp(0, 20), Samples(clip));
  EXPECT_EQ(ClipTestSpan(0, 0, 5) + ClipTestSpan(0, 15, 20), Samples(clone));
}

TEST_F(ClipBodyTest, AssignmentSharesTheBodyAndReleaseFreesIt)
{
  CAudEvent* clip = RampClip("shared.wav", 0, 8);
  CAudEvent* other = RampClip("other.wav", 50, 4);
  *other = *clip;
  EXPECT_EQ(clip->GetImp(), other->GetImp());
  EXPECT_EQ(2, clip->GetRefCount());
  *other = *other;
  EXPECT_EQ(2, clip->GetRefCount());

  // The slot counts as a third holder beside clip and other. Assigning the same clip again must
  // come out even at 3, and assigning null gives the slot's share back.
  CAudEvent* slot = nullptr;
  CAudEvent::PtrAssign(&slot, clip);
  EXPECT_EQ(3, clip->GetRefCount());
  CAudEvent::PtrAssign(&slot, clip);
  EXPECT_EQ(3, clip->GetRefCount());
  CAudEvent::PtrAssign(&slot, nullptr);
  EXPECT_EQ(2, clip->GetRefCount());
  // other.wav lost its last holder with the assignment.
  EXPECT_FALSE(PictureTestFileExists(DataFile("other.wav")));
}

TEST_F(ClipBodyTest, RegionsCountTheirFileReferences)
{
  CAudEvent* clip = RampClip("counted.wav", 0, 30);
  // A borrowed pointer that adds nothing to the count, so it may be used only while some region
  // still holds the file.
  CFileRef* ref = clip->GetImp()->GetRegion(0).GetFileRef();
  ASSERT_NE(nullptr, ref);
  EXPECT_EQ(1, ref->GetRefCount());

  ASSERT_EQ(1, clip->Paste(10, clip));  // 4 regions, all on the one file
  EXPECT_EQ(4, clip->GetImp()->GetRegionCount());
  EXPECT_EQ(4, ref->GetRefCount());
  CAudEvent* dest = NewClip();
  ASSERT_EQ(1, clip->Copy(5, 50, dest));
  EXPECT_EQ(4 + dest->GetImp()->GetRegionCount(), ref->GetRefCount());
  // Empties the clip and drops its references, which leaves those of dest as the only ones.
  // Without dest the pointer ref would be stale here.
  ASSERT_EQ(1, clip->Cut(0, 60, nullptr));
  EXPECT_EQ(dest->GetImp()->GetRegionCount(), ref->GetRefCount());

  // The last holder gone, the reference and the engine's file go too.
  ASSERT_EQ(1, dest->DeleteAll());
  EXPECT_EQ(nullptr, CFileRef::GetFirst());
  EXPECT_FALSE(PictureTestFileExists(DataFile("counted.wav")));
}

}  // namespace
