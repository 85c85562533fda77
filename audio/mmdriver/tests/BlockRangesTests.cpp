// The stretches one mix block plays with and without loop play, folding a
// played position into the loop, and the streaming thread's wait.
#include <gtest/gtest.h>

#include <vector>

#include "audio/mmdriver/stream/BlockRanges.h"

namespace {

// position goes in and next is the value it must hold afterwards; wraps counts how often the block
// reached the loop end.
struct CoverCase
{
  const char* what;
  long position, length, loopStart, loopEnd;
  std::vector<CAudMixer::Range> ranges;
  long next;
  int wraps;
};

TEST(MMBlockRanges, CoverTable)
{
  // Traced for the block of 3000 from 1500 in the loop 1000 to 2000: 500 frames reach the end, two
  // passes take 2000, and the last 500 stop at 1500. The end was met three times, hence three
  // wraps. A block that stops exactly on the loop end already counts as wrapped and continues at
  // the loop start.
  const CoverCase cases[] = {
    {"no loop: one stretch", 1000, 4096, -1, -1, {{1000, 5096, 1}}, 5096, 0},
    {"loop not reached", 1000, 1000, 0, 10000, {{1000, 2000, 1}}, 2000, 0},
    {"ends on the loop end: wraps", 9000, 1000, 0, 10000, {{9000, 10000, 1}}, 0, 1},
    {"from the loop start, whole passes", 1000, 4000, 1000, 2000, {{1000, 2000, 4}}, 1000, 4},
    {"rest, whole passes, start of the last", 1500, 3000, 1000, 2000,
     {{1500, 2000, 1}, {1000, 2000, 2}, {1000, 1500, 1}}, 1500, 3},
    {"before the loop start, into the loop", 500, 2000, 1000, 2000,
     {{500, 2000, 1}, {1000, 1500, 1}}, 1500, 1},
    {"started beyond the loop: plays on", 3000, 1000, 1000, 2000, {{3000, 4000, 1}}, 4000, 0},
  };
  for (const CoverCase& c : cases) {
    BlockRanges out;
    long position = c.position;
    int wraps = 0;
    ASSERT_EQ(S_OK, CoverBlock(&position, c.length, c.loopStart, c.loopEnd, &out, &wraps))
        << c.what;
    // Fatal on a mismatch, because the loop below indexes the expected ranges by out.count.
    ASSERT_EQ(static_cast<int>(c.ranges.size()), out.count) << c.what;
    long total = 0;
    for (int i = 0; i < out.count; ++i) {
      EXPECT_EQ(c.ranges[i].start, out.range[i].start) << c.what << " " << i;
      EXPECT_EQ(c.ranges[i].end, out.range[i].end) << c.what << " " << i;
      EXPECT_EQ(c.ranges[i].repeat, out.range[i].repeat) << c.what << " " << i;
      // Weighted by repeat, the stretches must add up to the block: 500 + 2 * 1000 + 500 = 3000.
      total += (out.range[i].end - out.range[i].start) * out.range[i].repeat;
    }
    EXPECT_EQ(c.length, total) << c.what;
    EXPECT_EQ(c.next, position) << c.what;
    EXPECT_EQ(c.wraps, wraps) << c.what;
  }
}

TEST(MMBlockRanges, AFourthDistinctStretchIsRefused)
{
  BlockRanges out;
  EXPECT_EQ(S_OK, out.Add(0, 10));
  EXPECT_EQ(S_OK, out.Add(0, 10));  // a repeat, not a new stretch
  EXPECT_EQ(S_OK, out.Add(20, 30));
  EXPECT_EQ(S_OK, out.Add(40, 50));
  // Three stretches fill the set, and the refused one must leave count at 3.
  EXPECT_EQ(E_OUTOFMEMORY, out.Add(60, 70));
  EXPECT_EQ(S_OK, out.Add(40, 50));  // the last one again still counts up
  ASSERT_EQ(3, out.count);
  EXPECT_EQ(2, out.range[0].repeat);
  EXPECT_EQ(2, out.range[2].repeat);
}

TEST(MMBlockRanges, FoldIntoLoopTable)
{
  struct Case
  {
    long position, start, end, folded;
  };
  // Folding keeps the distance from the loop start modulo the loop length: 13100 is 12100 past the
  // start, and 12100 modulo 4000 leaves 100, so 1100.
  const Case cases[] = {
    {5500, 1000, 5000, 1500},   // beyond the end: folded
    {4999, 1000, 5000, 4999},   // before the end: unchanged
    {5000, 1000, 5000, 1000},   // on the end: the start
    {13100, 1000, 5000, 1100},  // two passes beyond
    {5500, -1, -1, 5500},       // loop off
    {500, 1000, 5000, 500},     // before the loop
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.folded, FoldIntoLoop(c.position, c.start, c.end)) << c.position;
}

TEST(MMBlockRanges, FillIntervalTable)
{
  // The wait is what remains of 5 ms, but at least 1. The values 7 and 100 matter because a plain
  // unsigned subtraction from 5 would wrap to a huge wait.
  const DWORD elapsed[] = {0, 2, 3, 4, 5, 7, 100};
  const DWORD interval[] = {5, 3, 2, 1, 1, 1, 1};
  for (size_t i = 0; i < sizeof elapsed / sizeof elapsed[0]; ++i)
    EXPECT_EQ(interval[i], NextFillInterval(elapsed[i])) << elapsed[i] << " ms";
}

} // namespace
