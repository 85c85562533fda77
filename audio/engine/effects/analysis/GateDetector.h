// The gate's level detector: a running sum of absolute sample values over a
// ring of the last N samples, compared with the open and close levels. Its
// state exists once in the process.
#pragma once

#include <cstdint>

class CGateDetector
{
public:
  enum State { Closed, Open, Closing };

  // Clears the whole state and sizes the ring (zero-filled) to window
  // samples; 0 when the ring cannot be had or window is below 1.
  static int Init(long window, long openLevel, long closeLevel, long releaseSamples);
  static void Free();
  // An empty window: ring cleared and its position at its start, sum at
  // its closed baseline, closed.
  static void Reset();
  // Runs the samples; for each transition calls report(index, new state).
  template <typename Report>
  static void Scan(const int16_t* samples, long count, Report report);
  static State GetState() { return s_state; }
  static long GetWindow() { return s_window; }

private:
  static int16_t* s_ring;
  static long s_window;
  static long s_pos;
  static int32_t s_sum;
  static State s_state;
  static long s_release;
  static long s_releaseSamples;
  static int32_t s_hysteresis;
  static long s_openLevel;
};

template <typename Report>
void CGateDetector::Scan(const int16_t* samples, long count, Report report)
{
  for (long j = 0; j < count; ++j) {
    const int16_t x = samples[j];
    s_pos = s_pos == 0 ? s_window - 1 : s_pos - 1;
    const int16_t old = s_ring[s_pos];
    s_sum = static_cast<int32_t>(static_cast<uint32_t>(s_sum) - static_cast<uint32_t>(old < 0 ? -old : old) +
                                 static_cast<uint32_t>(x < 0 ? -x : x));
    s_ring[s_pos] = x;
    switch (s_state) {
    case Closed:
      if (s_sum >= 0) {
        s_sum += s_hysteresis;
        s_state = Open;
        report(j, Open);
      }
      break;
    case Open:
      if (s_sum >= 0)
        break;
      s_sum -= s_hysteresis;
      s_release = s_releaseSamples;
      s_state = Closing;
      // The same sample counts toward the release.
      [[fallthrough]];
    case Closing:
      if (s_sum < 0) {
        if (--s_release < 0) {
          s_state = Closed;
          report(j, Closed);
        }
      } else {
        s_sum += s_hysteresis;
        s_state = Open;
        report(j, Open);
      }
      break;
    }
  }
}
