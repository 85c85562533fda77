// Keeping the audio in step with a master clock: the drift between the
// master's clock and the sound card's, the position error still to be made
// good, and from both the slip of each mix block (frames to add or drop).
// The completion callback measures each played block into the core's sync
// block; this side reads the measure and books the corrections in flight.
#pragma once

#include "audio/engine/driver/WaveDev.h"
#include "audio/mmdriver/core/WaveCore.h"

struct SlipSettings
{
  long rate;         // samples per second
  int syncMaxErr;    // tolerated position error, milliseconds
  int syncDivisor;   // an error beyond it is made good in parts of 1/divisor
  long limit;        // slip limit L of one block, frames
};

class VLWAUDMM_API CDriftMeasure
{
public:
  CDriftMeasure() : m_lNominal(0), m_lMeasured(0), m_nominalRing() {}

  // At a run's preparation with a master: sets the nominal and measured
  // counts of 8 blocks of blockSamples frames anew when the master's clock
  // period or the block size changed since the last time (or after a rate
  // change), else keeps what the last run measured.
  void Init(CAudTimeMaster* master, long blockSamples, long rate, WaveSyncBlock* sync);
  // A new sample rate: the measure starts again at the next Init.
  void OnRateChanged();
  // The master and the audio agree at position.
  static void ResetError(WaveSyncBlock* sync, long position);

  // The slip of a block of samples frames, clamped to the limit; the part
  // that corrects the position error in *errorPart. Outside a running pass
  // (playing false) only the drift counts.
  long Slip(long samples, bool playing, CAudTimeMaster* master, const SlipSettings& settings,
            WaveSyncBlock* sync, long* errorPart);
  // Books a block's error part as in flight until the block has played.
  static void BookCorrection(WaveSyncBlock* sync, long errorPart);
  // Timing from the device position instead of the completions: the device
  // has played advance more frames and the audio stands at audioPosition.
  // Measures the master's clock over that stretch, and the nominal count of
  // the same stretch.
  void MeasureAtDevicePosition(CAudTimeMaster* master, long rate, long advance,
                               long audioPosition, WaveSyncBlock* sync);

  long Nominal() const { return m_lNominal; }
  long Measured() const { return m_lMeasured; }
  // For the tests: what Init and the callbacks would have left.
  void SetCounts(long nominal, long measured)
  {
    m_lNominal = nominal;
    m_lMeasured = measured;
  }

private:
  long m_lNominal;   // clock counts of 8 blocks at the nominal rate
  long m_lMeasured;  // clock counts of 8 blocks as played
  long m_nominalRing[8];  // nominal counts of the last 8 measures by device position
};
