/*
 * Tells real playing from a jump in the reported position by comparing each advance with the time
 * passed. Start must come first, as it sets the position and times that Poll measures against.
 */
#include "audio/mmdriver/sync/PlayStartWatch.h"

void CPlayStartWatch::Start(long position, double seconds)
{
  m_lStand = m_lLast = position;
  m_dStandSince = m_dLastPoll = seconds;
}

bool CPlayStartWatch::Poll(long position, double seconds, long rate, long* played)
{
  const long advance = position - m_lStand;
  const long step = position - m_lLast;
  const double sinceLastPoll = seconds - m_dLastPoll;
  m_lLast = position;
  m_dLastPoll = seconds;
  if (advance == 0)
    return false;
  const double sinceStand = seconds - m_dStandSince;
  // At 44100 Hz, 5 ms after the stand, up to 441 samples can have been played: 300 may count as
  // playing, while 2000 becomes the new stand.
  if (advance < 0 || static_cast<double>(advance) > (sinceStand + kPollSlackSeconds) * rate ||
      static_cast<double>(step) > (sinceLastPoll + kLargestStepSeconds) * rate) {
    // Taken in, not played (or a device that started again): the position
    // it stands at now.
    m_lStand = position;
    m_dStandSince = seconds;
    return false;
  }
  if (played)
    *played = advance;
  return true;
}
