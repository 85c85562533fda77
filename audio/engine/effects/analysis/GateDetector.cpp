#include "audio/engine/effects/analysis/GateDetector.h"

#include <cstdlib>
#include <cstring>

int16_t* CGateDetector::s_ring = nullptr;
long CGateDetector::s_window = 0;
long CGateDetector::s_pos = 0;
int32_t CGateDetector::s_sum = 0;
CGateDetector::State CGateDetector::s_state = CGateDetector::Closed;
long CGateDetector::s_release = 0;
long CGateDetector::s_releaseSamples = 0;
int32_t CGateDetector::s_hysteresis = 0;
long CGateDetector::s_openLevel = 0;

int CGateDetector::Init(long window, long openLevel, long closeLevel, long releaseSamples)
{
  Free();
  s_pos = 0;
  s_sum = 0;
  s_state = Closed;
  s_release = 0;
  s_openLevel = openLevel;
  s_releaseSamples = releaseSamples;
  s_hysteresis = static_cast<int32_t>(window * (openLevel - closeLevel));
  if (window < 1)
    return 0;
  s_ring = static_cast<int16_t*>(std::calloc(static_cast<size_t>(window), sizeof(int16_t)));
  if (!s_ring)
    return 0;
  s_window = window;
  return 1;
}

void CGateDetector::Free()
{
  std::free(s_ring);
  s_ring = nullptr;
  s_window = 0;
}

void CGateDetector::Reset()
{
  // The sum starts from an empty window, so the ring must be empty too:
  // samples left from the last clip would later be taken off a sum they
  // were never part of, and the detector would stay that much too low for
  // the whole of the next clip.
  if (s_ring)
    std::memset(s_ring, 0, static_cast<size_t>(s_window) * sizeof(int16_t));
  s_pos = 0;
  s_release = 0;
  s_sum = static_cast<int32_t>(-(s_openLevel * s_window));
  s_state = Closed;
}
