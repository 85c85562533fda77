// When a wave output really starts to play, learnt from its position polled
// finely from the run's start. Played samples come at the device's rate: a
// device plays once its position moves on no further than the time since it
// reached the position it stood at allows, by no more than a step of its
// position since the last poll (a few milliseconds of slack each, for the
// polls' own lateness). A device that counts what it takes in before it
// plays as played jumps ahead faster than that: Wine's counts its own
// buffer as the device restarts and what the sound server takes into its
// buffer at once, a moment later; then it stands until the server plays,
// which can be seconds on a loaded machine, and moves on by 10 ms at a time.
// A device whose position moves in steps of more than 10 ms is not seen to
// start: the first report of its played blocks starts the song.
#pragma once

#include "audio/mmdriver/MMDrvApi.h"

class VLWAUDMM_API CPlayStartWatch
{
public:
  // The run starts with the device at position, at the time given in
  // seconds.
  void Start(long position, double seconds);
  // A poll of the device's position at rate samples a second: true once the
  // device plays, with *played the samples it has played by now (its
  // advance beyond the position it stood at).
  bool Poll(long position, double seconds, long rate, long* played);

  // How late a poll may see the position move on.
  static constexpr double kPollSlackSeconds = 0.005;
  // The largest step of a playing device's position.
  static constexpr double kLargestStepSeconds = 0.010;

private:
  long m_lStand = 0;
  double m_dStandSince = 0;
  long m_lLast = 0;
  double m_dLastPoll = 0;
};
