#include "audio/engine/effects/analysis/GateDetector.h"

#include <cstdlib>
#include <cstring>

CGateDetector::CGateDetector()
    : m_ring(nullptr), m_window(0), m_pos(0), m_sum(0), m_state(Closed), m_release(0), m_releaseSamples(0),
      m_hysteresis(0), m_openLevel(0)
{
}

CGateDetector::~CGateDetector()
{
  Free();
}

int CGateDetector::Init(long window, long openLevel, long closeLevel, long releaseSamples)
{
  Free();
  m_pos = 0;
  m_sum = 0;
  m_state = Closed;
  m_release = 0;
  m_openLevel = openLevel;
  m_releaseSamples = releaseSamples;
  m_hysteresis = static_cast<int64_t>(window) * (static_cast<int64_t>(openLevel) - closeLevel);
  if (window < 1)
    return 0;
  m_ring = static_cast<int16_t*>(std::calloc(static_cast<size_t>(window), sizeof(int16_t)));
  if (!m_ring)
    return 0;
  m_window = window;
  return 1;
}

void CGateDetector::Free()
{
  std::free(m_ring);
  m_ring = nullptr;
  m_window = 0;
}

void CGateDetector::Reset()
{
  // The sum starts from an empty window, so the ring must be empty too:
  // samples left from the last clip would later be taken off a sum they
  // were never part of, and the detector would stay that much too low for
  // the whole of the next clip.
  if (m_ring)
    std::memset(m_ring, 0, static_cast<size_t>(m_window) * sizeof(int16_t));
  m_pos = 0;
  m_release = 0;
  m_sum = -(static_cast<int64_t>(m_openLevel) * m_window);
  m_state = Closed;
}
