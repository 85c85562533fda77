// Audio tracks: clip order, play positioning and the play nodes of mono and
// polyphonic preparation. The clips are silence of given lengths: only
// their placement matters here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"

namespace {

// A node as the tests compare it: which clip (by name) and its stretch.
struct Node
{
  // The stretch is half-open and counted in samples on the track, not inside the clip: a 200
  // sample clip placed at 400 that sounds in full is {"B", 400, 600}.
  std::string clip;
  long start;
  long end;
};

// EXPECT_EQ on two std::vector<Node> compares element by element and needs this operator.
bool operator==(const Node& a, const Node& b)
{
  return a.clip == b.clip && a.start == b.start && a.end == b.end;
}

// Google Test picks this up to print nodes when a comparison fails, as in B[400,600), where it
// would otherwise dump their bytes.
std::ostream& operator<<(std::ostream& out, const Node& n)
{
  return out << n.clip << "[" << n.start << "," << n.end << ")";
}

class TrackTest : public testing::Test
{
protected:
  // The fixture owns the clips, not the track. A clip stands in m_clips once however often a test
  // adds it to the track, so it is destroyed once.
  ~TrackTest() override
  {
    for (CAudEvent* clip : m_clips)
      CAudEvent::Destroy(clip);
  }

  // A silent clip of length samples named by its description.
  CAudEvent* Clip(const char* name, long length, long hotSpot = 0)
  {
    CAudEvent* clip = CAudEvent::Create();
    // The checks here are EXPECT and not ASSERT because ASSERT macros return without a value,
    // which a function returning a pointer cannot do.
    EXPECT_NE(nullptr, clip);
    m_clips.push_back(clip);
    EXPECT_EQ(1, clip->InsertSilence(0, length));
    clip->SetDescription(name);
    clip->SetHotSpot(hotSpot);
    return clip;
  }

  std::vector<std::string> Order() const
  {
    std::vector<std::string> names;
    for (int i = 0; i < m_track.GetLength(); ++i)
      names.push_back(m_track.GetAt(i)->GetDescription());
    return names;
  }

  // Copies names and stretches out of the track's own node list, so that a result can be kept
  // while the next block is prepared.
  std::vector<Node> Nodes()
  {
    std::vector<Node> nodes;
    CAudTrackImp::CPlayNodes& played = m_track.GetImp()->GetPlayNodes();
    for (int i = 0; i < played.GetCount(); ++i)
      nodes.push_back(Node{played[i]->entry->pEvent->GetDescription(), played[i]->start, played[i]->end});
    return nodes;
  }

  // Sets the play position before preparing, so each call starts afresh instead of continuing from
  // the previous block. Callers pass the same value for position and from.
  std::vector<Node> Prepare(long position, long from, long to, bool poly)
  {
    CAudTrackImp* imp = m_track.GetImp();
    imp->SetPlayPosition(position);
    EXPECT_EQ(1, poly ? imp->PreparePoly(from, to) : imp->PrepareMono(from, to));
    return Nodes();
  }

  CAudTrack m_track;
  std::vector<CAudEvent*> m_clips;
};

TEST_F(TrackTest, NewTrackHasTheDefaults)
{
  EXPECT_EQ(0, m_track.IsMute());
  EXPECT_EQ(0, m_track.IsArchive());
  EXPECT_EQ(1, m_track.IsPolyphonic());
  EXPECT_EQ(-1, m_track.GetOutputChannel());
  EXPECT_EQ(127, m_track.GetVolume());
  EXPECT_EQ(64, m_track.GetPan());
  EXPECT_EQ(0, m_track.GetDuration());
  // Without a device a channel is not claimed and nothing changes.
  EXPECT_EQ(1, m_track.SetOutputChannel(2));
  EXPECT_EQ(-1, m_track.GetOutputChannel());
}

// The clips are added out of order, so the result shows that Add itself places them: by time
// first, then by falling length among the three at 100.
TEST_F(TrackTest, LongerClipsGoFirstAtEqualTimes)
{
  ASSERT_EQ(1, m_track.Add(50, Clip("early", 10)));
  ASSERT_EQ(1, m_track.Add(100, Clip("short", 100)));
  ASSERT_EQ(1, m_track.Add(100, Clip("long", 300)));
  ASSERT_EQ(1, m_track.Add(100, Clip("middle", 200)));
  ASSERT_EQ(1, m_track.Add(1000, Clip("late", 5)));
  ASSERT_EQ(1, m_track.Add(20, Clip("first", 5)));
  EXPECT_EQ((std::vector<std::string>{"first", "early", "long", "middle", "short", "late"}), Order());
  // The end of the last clip: 1000 + 5.
  EXPECT_EQ(1005, m_track.GetDuration());
  // The three clips at 100 hold indices 2 to 4. GE finds the first of them and GT the first entry
  // after them, "late" at index 5.
  EXPECT_EQ(2, m_track.IndexForSampleGE(100));
  EXPECT_EQ(5, m_track.IndexForSampleGT(100));
}

TEST_F(TrackTest, RemovingKeepsTheDurationAndRefusesBadArguments)
{
  CAudEvent* a = Clip("a", 100);
  CAudEvent* b = Clip("b", 50);
  ASSERT_EQ(1, m_track.Add(0, a));
  ASSERT_EQ(1, m_track.Add(500, b));
  EXPECT_EQ(550, m_track.GetDuration());

  AudClearHR();
  // Clip b is on the track, but at 500. Time and clip must both match for an entry to be removed.
  EXPECT_EQ(0, m_track.Remove(400, b));
  EXPECT_EQ(E_FAIL, theAudHR);
  // Pairs of index and count against a track of two entries: a negative index, an index equal to
  // the length, a range running past the end (1 + 2 > 2) and a negative count.
  const int bad[][2] = {{-1, 1}, {2, 1}, {1, 2}, {0, -1}};
  for (const auto& args : bad) {
    // Cleared on each round so that the code checked below comes from this call and not from the
    // one before.
    AudClearHR();
    EXPECT_EQ(0, m_track.RemoveAt(args[0], args[1]));
    EXPECT_EQ(E_INVALIDARG, theAudHR);
  }
  EXPECT_EQ(1, m_track.Remove(500, b));
  // The duration shrinks from 550 to the end of what is left, clip a at [0, 100).
  EXPECT_EQ(100, m_track.GetDuration());
  EXPECT_EQ(1, m_track.RemoveAll());
  EXPECT_EQ(0, m_track.GetLength());
  EXPECT_EQ(0, m_track.GetDuration());
}

TEST_F(TrackTest, SortOrdersByStartAndLength)
{
  // Stored as given, then sorted by start (time - hot spot).
  CAudEvent* clips[] = {Clip("c", 10), Clip("a", 10, 50), Clip("b-long", 30), Clip("b-short", 20)};
  // These two entries only make room: SetAt overwrites both, leaving "c" at 300 before "a" at 100,
  // which is out of order until Sort.
  ASSERT_EQ(1, m_track.Add(0, clips[0]));
  ASSERT_EQ(1, m_track.Add(0, clips[0]));
  ASSERT_EQ(1, m_track.SetAt(0, 300, clips[0]));
  ASSERT_EQ(1, m_track.SetAt(1, 100, clips[1]));
  ASSERT_EQ(1, m_track.Add(200, clips[3]));
  ASSERT_EQ(1, m_track.Add(200, clips[2]));
  ASSERT_EQ(1, m_track.Sort());
  EXPECT_EQ((std::vector<std::string>{"a", "b-long", "b-short", "c"}), Order());
  long start = 0;
  CAudEvent* clip = nullptr;
  ASSERT_EQ(1, m_track.GetAt(0, &start, &clip));
  // Clip "a" was stored at 100 with its hot spot at 50, so it starts at 100 - 50 = 50.
  EXPECT_EQ(50, start);
  // Clip "c" ends last, at 300 + 10.
  EXPECT_EQ(310, m_track.GetDuration());
}

struct PlayCase
{
  const char* name;
  long position, from, to;
  bool poly;
  std::vector<Node> nodes;
  // Index of the track entry where the next block would go on. With A, B and C at 0, 1 and 2, it
  // is 1 when the block cuts B short, 2 when C is next and 3 when no entry is left.
  int playIndex;
};

TEST_F(TrackTest, PreparationGivesTheSoundingStretches)
{
  // A [0, 1000) with B [400, 600) inside it; C [1500, 1700) after a gap.
  ASSERT_EQ(1, m_track.Add(0, Clip("A", 1000)));
  ASSERT_EQ(1, m_track.Add(400, Clip("B", 200)));
  ASSERT_EQ(1, m_track.Add(1500, Clip("C", 200)));
  // In mono the later clip interrupts the earlier one, which resumes afterwards, so A gives two
  // nodes around B. In polyphonic preparation A and B each give one node and the two overlap.
  const PlayCase cases[] = {
      {"mono over A", 0, 0, 1000, false, {{"A", 0, 400}, {"B", 400, 600}, {"A", 600, 1000}}, 2},
      {"poly over A", 0, 0, 1000, true, {{"A", 0, 1000}, {"B", 400, 600}}, 2},
      {"mono from inside B", 500, 500, 1000, false, {{"B", 500, 600}, {"A", 600, 1000}}, 2},
      {"poly from inside B", 500, 500, 1000, true, {{"A", 500, 1000}, {"B", 500, 600}}, 2},
      {"mono block ending in B", 0, 0, 500, false, {{"A", 0, 400}, {"B", 400, 500}}, 1},
      {"mono over the gap and C", 0, 0, 2000, false,
       {{"A", 0, 400}, {"B", 400, 600}, {"A", 600, 1000}, {"C", 1500, 1700}}, 3},
      {"mono wholly in the gap", 1100, 1100, 1400, false, {}, 2},
      {"poly wholly in the gap", 1100, 1100, 1400, true, {}, 2},
      {"mono past the end", 1800, 1800, 2000, false, {}, 3},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.nodes, Prepare(c.position, c.from, c.to, c.poly));
    EXPECT_EQ(c.playIndex, m_track.GetImp()->GetPlayIndex());
  }
}

TEST_F(TrackTest, ConsecutiveBlocksContinueWhereTheLastEnded)
{
  ASSERT_EQ(1, m_track.Add(0, Clip("A", 1000)));
  ASSERT_EQ(1, m_track.Add(400, Clip("B", 200)));
  CAudTrackImp* imp = m_track.GetImp();
  // Positioned once only: from here on each PrepareMono relies on the state left by the one
  // before.
  imp->SetPlayPosition(0);
  std::vector<Node> all;
  // Five blocks, starting at 0, 256, 512, 768 and 1024. The second is split at 400 where B begins,
  // the third at 600 where A resumes, and the last lies after A and adds nothing.
  for (long a = 0; a < 1200; a += 256) {
    ASSERT_EQ(1, imp->PrepareMono(a, a + 256));
    for (const Node& n : Nodes())
      all.push_back(n);
  }
  EXPECT_EQ((std::vector<Node>{{"A", 0, 256}, {"A", 256, 400}, {"B", 400, 512}, {"B", 512, 600},
                               {"A", 600, 768}, {"A", 768, 1000}}),
            all);
}

TEST_F(TrackTest, PositioningAtTheEndOfAOneClipTrackPlaysNothing)
{
  ASSERT_EQ(1, m_track.Add(100, Clip("only", 50)));
  // The clip covers [100, 150), so 150 is the first position after it and 400 is well beyond. Both
  // leave the play index at 1, past the only entry.
  for (long position : {150L, 400L}) {
    SCOPED_TRACE(position);
    EXPECT_TRUE(Prepare(position, position, position + 100, false).empty());
    EXPECT_EQ(1, m_track.GetImp()->GetPlayIndex());
  }
  // The same track still plays when positioned inside the clip, cut to [120, 150) although the
  // block runs to 200.
  EXPECT_EQ((std::vector<Node>{{"only", 120, 150}}), Prepare(120, 120, 200, false));
}

TEST_F(TrackTest, TooManyNodesKeepTheFirstAndReportOutOfMemory)
{
  // One clip serves all 200 entries. Each lasts one sample and starts where the last ended, so
  // each needs a node of its own.
  CAudEvent* tick = Clip("tick", 1);
  for (long t = 0; t < 200; ++t)
    ASSERT_EQ(1, m_track.Add(t, tick));
  CAudTrackImp* imp = m_track.GetImp();
  imp->SetPlayPosition(0);
  AudClearHR();
  EXPECT_EQ(0, imp->PrepareMono(0, 200));
  EXPECT_EQ(E_OUTOFMEMORY, theAudHR);
  // The list is full at 128 nodes. The call fails, but the nodes already gathered stay, and
  // reading at the index equal to the count gives null.
  EXPECT_EQ(128, imp->GetPlayNodes().GetCount());
  EXPECT_EQ(nullptr, imp->GetPlayNodes()[128]);
}

TEST_F(TrackTest, RegionCountFollowsWhatPlays)
{
  CAudEvent* a = Clip("a", 100);
  // Ten samples put into the middle of one silent region split it, leaving the part before, the
  // new part and the part after. With the single region of "b" that makes the 4 expected below.
  ASSERT_EQ(1, a->InsertSilence(50, 10));  // 3 silent regions
  ASSERT_EQ(1, m_track.Add(0, a));
  ASSERT_EQ(1, m_track.Add(200, Clip("b", 10)));
  EXPECT_EQ(4, m_track.GetImp()->GetRegionCount(1));
  EXPECT_EQ(0, m_track.GetImp()->GetRegionCount(0));
  // Counting regions leaves no play nodes behind.
  EXPECT_TRUE(m_track.GetImp()->GetPlayNodes().IsEmpty());
}

TEST(TrackControllerTest, ControllerMessageReachesTheDevice)
{
  CTestDriverLibrary driver;
  ASSERT_TRUE(driver.IsLoaded());
  ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 0, 16));
  // The lambda is called on the spot to fill a setup. Handing it over after the open also empties
  // the driver's log.
  driver.Setup([] {
    TestDriverSetup setup;
    TestDriverDefaultSetup(&setup);
    return setup;
  }());
  CAudTrack::OnController(3, 0, 2, 7, 100);
  AudClose();
  // The last argument is a packed MIDI message, lowest byte first: 0xB2 is a controller change on
  // channel 2, 0x07 the controller 7 and 0x64 the value 100. The text is searched for, since the
  // log may hold other calls too.
  EXPECT_NE(std::string::npos, driver.Log().find("SetController(0,3,0x6407B2)")) << driver.Log();
}

}  // namespace
