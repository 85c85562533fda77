// The gate's level detector: a running sum of absolute sample values over a
// ring of the last N samples, compared with the open and close levels. Each
// gate has its own, so that gates may live side by side. The sums are 64-bit:
// a long window times a loud level does not fit 32 bits.
#pragma once

#include <cstdint>

class CGateDetector
{
public:
  enum State { Closed, Open, Closing };

  CGateDetector();
  ~CGateDetector();
  CGateDetector(const CGateDetector&) = delete;
  CGateDetector& operator=(const CGateDetector&) = delete;

  // Clears the whole state and sizes the ring (zero-filled) to window
  // samples; 0 when the ring cannot be had or window is below 1.
  int Init(long window, long openLevel, long closeLevel, long releaseSamples);
  // An empty window: ring cleared and its position at its start, sum at
  // its closed baseline, closed.
  void Reset();
  // Runs the samples; for each transition calls report(index, new state).
  template <typename Report>
  void Scan(const int16_t* samples, long count, Report report);
  State GetState() const { return m_state; }
  long GetWindow() const { return m_window; }

private:
  void Free();

  int16_t* m_ring;
  long m_window;
  long m_pos;
  int64_t m_sum;
  State m_state;
  long m_release;
  long m_releaseSamples;
  int64_t m_hysteresis;
  long m_openLevel;
};

template <typename Report>
void CGateDetector::Scan(const int16_t* samples, long count, Report report)
{
  if (!m_ring)
    return;
  for (long j = 0; j < count; ++j) {
    const int32_t x = samples[j];
    m_pos = m_pos == 0 ? m_window - 1 : m_pos - 1;
    const int32_t old = m_ring[m_pos];
    m_sum += (x < 0 ? -x : x) - (old < 0 ? -old : old);
    m_ring[m_pos] = static_cast<int16_t>(x);
    switch (m_state) {
    case Closed:
      if (m_sum >= 0) {
        m_sum += m_hysteresis;
        m_state = Open;
        report(j, Open);
      }
      break;
    case Open:
      if (m_sum >= 0)
        break;
      m_sum -= m_hysteresis;
      m_release = m_releaseSamples;
      m_state = Closing;
      // The same sample counts toward the release.
      [[fallthrough]];
    case Closing:
      if (m_sum < 0) {
        if (--m_release < 0) {
          m_state = Closed;
          report(j, Closed);
        }
      } else {
        m_sum += m_hysteresis;
        m_state = Open;
        report(j, Open);
      }
      break;
    }
  }
}
