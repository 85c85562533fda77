// The drift measure and the slip of a block.
#include "audio/mmdriver/sync/DriftMeasure.h"

namespace {

// Process-wide: the master clock period and block size the counts were set
// for. Both -1 until the first Init, and again after a rate change.
unsigned long g_lastPeriod = static_cast<unsigned long>(-1);
long g_lastBlock = -1;

} // namespace

void CDriftMeasure::Init(CAudTimeMaster* master, long blockSamples, long rate,
                         WaveSyncBlock* sync)
{
  if (!master || !sync || rate <= 0)
    return;
  const unsigned long period = master->GetClockPeriod();
  // The last period and block size are shared by all objects, so a new object may find them
  // matching; its measured count of 0 still forces the setup.
  if (period == g_lastPeriod && blockSamples == g_lastBlock && m_lMeasured != 0)
    return;
  g_lastPeriod = period;
  g_lastBlock = blockSamples;
  // At 1000000 clocks a second, 441 frames at 44100 Hz take 10000 counts, and 8 blocks 80000. The
  // product needs 64 bits, as 8192 frames would already overflow a 32-bit long.
  const long perBlock = static_cast<long>(static_cast<long long>(blockSamples) *
                                          static_cast<long long>(master->GetClocksPerSec()) / rate);
  m_lNominal = 8 * perBlock;
  m_lMeasured = 8 * perBlock;
  // The ring entries must add up to the sums, since each later measure swaps one entry and adjusts
  // the sum by the difference.
  for (long& entry : sync->ringA)
    entry = perBlock;
  for (long& entry : m_nominalRing)
    entry = perBlock;
  sync->sumA = 8 * perBlock;
}

void CDriftMeasure::OnRateChanged()
{
  // Zero makes the next Init set the counts anew and, until then, makes Slip leave out the drift.
  m_lMeasured = 0;
  g_lastPeriod = static_cast<unsigned long>(-1);
  g_lastBlock = -1;
}

void CDriftMeasure::ResetError(WaveSyncBlock* sync, long position)
{
  if (!sync)
    return;
  sync->masterPosition = position;
  sync->error = 0;
  // Ring and sum are cleared together; an entry left behind would later be taken off a sum that no
  // longer holds it.
  for (long& entry : sync->ringB)
    entry = 0;
  sync->sumB = 0;
  sync->ringBWrite = 0;
  sync->ringIndex = 0;
}

long CDriftMeasure::Slip(long samples, bool playing, CAudTimeMaster* master,
                         const SlipSettings& settings, WaveSyncBlock* sync, long* errorPart)
{
  long error = 0;
  if (errorPart)
    *errorPart = 0;
  if (!master || !sync)
    return 0;
  // With rate 44100 and syncMaxErr 10, 441 frames are tolerated. An error of 1000 with 200 already
  // in flight leaves 800 open, and a divisor of 8 corrects 100 in this block.
  if (playing) {
    const long tolerated =
        static_cast<long>(static_cast<long long>(settings.rate) * settings.syncMaxErr / 1000);
    const long open = sync->error - sync->sumB;  // not yet made good by blocks in flight
    if ((open < -tolerated || open > tolerated) && settings.syncDivisor > 0)
      error = open / settings.syncDivisor;
    const long gap = sync->sumA - m_lMeasured;
    const long period = static_cast<long>(master->GetClockPeriod());
    // Differences within one clock period are ignored as the clock's own grain. Beyond that the
    // measure moves half way, so one late block does not swing it: 80000 against a sum of 80400
    // becomes 80200.
    if (gap > period || gap < -period)
      m_lMeasured += gap / 2;
  }
  long drift = 0;
  // 441 frames at 80200 measured against 80000 nominal counts give 442, a drift of 1 frame.
  if (m_lNominal > 0 && m_lMeasured > 0)
    drift = static_cast<long>(static_cast<long long>(samples) * m_lMeasured / m_lNominal) -
            samples;
  long slip = error + drift;
  if (slip > settings.limit)
    slip = settings.limit;
  if (slip < -settings.limit)
    slip = -settings.limit;
  if (errorPart)
    *errorPart = error;
  return slip;
}

void CDriftMeasure::BookCorrection(WaveSyncBlock* sync, long errorPart)
{
  if (!sync)
    return;
  // The mask keeps the index within the eight entries whatever value the field holds.
  const int at = sync->ringBWrite & 7;
  // The callback takes each entry off the sum once its block has played,
  // concurrently with this.
  sync->ringB[at] = errorPart;
  InterlockedExchangeAdd(&sync->sumB, errorPart);
  sync->ringBWrite = static_cast<int16_t>((at + 1) % 8);
}

void CDriftMeasure::MeasureAtDevicePosition(CAudTimeMaster* master, long rate, long advance,
                                            long audioPosition, WaveSyncBlock* sync)
{
  if (!master || !sync || rate <= 0)
    return;
  // One index serves all three rings; it points to the oldest entry, which this measure replaces.
  const int old = sync->ringIndex & 7;
  // The corrections of the stretch that has played are made good.
  InterlockedExchangeAdd(&sync->sumB, -sync->ringB[old]);
  sync->ringIndex = static_cast<int16_t>((old + 1) % 8);
  const unsigned long clock = master->GetClockCount();
  // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32
  // counts.
  const long counts = static_cast<long>(clock - sync->lastClock);
  sync->lastClock = clock;
  const long long perSec = static_cast<long long>(master->GetClocksPerSec());
  if (perSec)
    sync->masterPosition += static_cast<long>(static_cast<long long>(counts) * rate / perSec);
  // Positive when the master is ahead of the audio, which makes Slip add frames.
  sync->error = sync->masterPosition - audioPosition;
  // The old entry leaves the sum before it is overwritten, so the sum covers the last eight
  // measures without adding them up again.
  sync->sumA += counts - sync->ringA[old];
  sync->ringA[old] = counts;
  // The stretch need not be a whole block, so its nominal count follows advance; otherwise Slip
  // would take uneven polling for drift.
  const long nominal = static_cast<long>(static_cast<long long>(advance) * perSec / rate);
  m_lNominal += nominal - m_nominalRing[old];
  m_nominalRing[old] = nominal;
}
