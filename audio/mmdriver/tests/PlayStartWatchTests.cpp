// When a wave output starts to play, from its position polled from the
// run's start, at times the test gives. The Wine case is the position as
// measured under Wine with a paced sound server: at the restart it counts
// Wine's own buffer (100 ms) and, a moment later, what the server took (40
// ms) as played, stands while the server has not begun to play (here 1.3
// s), then moves on by 10 ms steps at the real rate. Reporting it as played
// at the restart put the song clock 140 ms ahead of the audio; waiting until
// half a mix block had played sent the first notes of the song at once; a
// watch that judged the server's 40 ms by the time since Wine's jump alone,
// seen late, started the song 1.4 s before the audio.
#include <gtest/gtest.h>

#include <vector>

#include "audio/mmdriver/sync/PlayStartWatch.h"

namespace {

struct StartPoll
{
  double seconds;
  long position;
};

struct StartCase
{
  const char* name;
  std::vector<StartPoll> polls;  // the first at the run's start
  int playsAt;                   // the poll that shows it plays; -1 none
  long played;                   // what it has played by then
};

const long kStartRate = 44100;

TEST(MMPlayStartWatch, TellsWhenTheDevicePlaysAndWhatItPlayed)
{
  const StartCase cases[] = {
    {"Wine: its buffer and the server's taken in at once, a stall, then 10 ms steps",
     {{0, 0}, {0.0058, 4410}, {0.0285, 6173}, {0.5, 6173}, {1.3485, 6174}, {1.3586, 6615}},
     4, 1},
    {"Wine without the stall: the steps follow what was taken in",
     {{0, 0}, {0.0055, 4410}, {0.0301, 6173}, {0.0358, 6173}, {0.0402, 6614}},
     4, 441},
    {"a card that stands until it plays, then moves at its rate",
     {{0, 0}, {0.005, 0}, {0.010, 0}, {0.015, 220}},
     3, 220},
    {"a card whose position moves in steps of 10 ms",
     {{0, 0}, {0.004, 0}, {0.008, 0}, {0.011, 441}},
     3, 441},
    {"a card that takes its first block in, then plays at once",
     {{0, 0}, {0.005, 8192}, {0.010, 8412}},
     2, 220},
    {"Wine: what the server took at once, seen long after Wine's buffer, then a stall",
     {{0, 0}, {0.004, 4410}, {0.011, 4410}, {0.025, 4410}, {0.039, 4410}, {0.046, 6173}, {0.6, 6173},
      {0.605, 6614}},
     7, 441},
    {"a device that never plays",
     {{0, 0}, {0.5, 0}, {1.0, 0}, {2.0, 0}},
     -1, 0},
  };
  for (const StartCase& c : cases) {
    CPlayStartWatch watch;
    watch.Start(c.polls[0].position, c.polls[0].seconds);
    int playsAt = -1;
    long played = 0;
    for (size_t i = 1; i < c.polls.size() && playsAt < 0; ++i)
      if (watch.Poll(c.polls[i].position, c.polls[i].seconds, kStartRate, &played))
        playsAt = static_cast<int>(i);
    EXPECT_EQ(c.playsAt, playsAt) << c.name;
    if (c.playsAt >= 0) {
      EXPECT_EQ(c.played, played) << c.name;
    }
  }
}

} // namespace
