// The completion work of the built-in core: what happens each time a device
// returns a header. Overlapping calls fold into one loop through the set's
// nesting counter; the timing work feeds the synchronisation block or the
// time advise.
#include "audio/mmdriver/core/BuiltinWaveCore.h"

namespace {

SHORT volatile* Counter(volatile int16_t& field)
{
  return reinterpret_cast<SHORT volatile*>(&field);
}

// Takes the completed header off the set; its index.
int CompleteOne(WaveBufferSet* set)
{
  const int i = set->doneIndex;
  set->doneIndex = static_cast<int16_t>((i + 1) % set->count);
  InterlockedDecrement16(Counter(set->outstanding));
  return i;
}

// The synchronisation step of one played mix block: the master's clock is
// read and its advance over the block is kept in ring A.
void MeasureMaster(WaveBufferSet* set)
{
  WaveSyncBlock* sync = set->sync;
  CAudTimeMaster* master = static_cast<CAudTimeMaster*>(set->timeMaster);
  if (!sync || !master)
    return;
  const int old = sync->ringIndex & 7;
  sync->sumB -= sync->ringB[old];
  sync->ringIndex = static_cast<int16_t>((old + 1) % 8);
  const unsigned long clock = master->GetClockCount();
  const long d = static_cast<long>(clock - sync->lastClock);
  sync->lastClock = clock;
  const unsigned long perSec = master->GetClocksPerSec();
  if (perSec)
    sync->masterPosition +=
        static_cast<long>(static_cast<long long>(d) * static_cast<long>(set->sampleRate) /
                          static_cast<long long>(perSec));
  sync->error = sync->masterPosition - set->positionBase;
  if (set->moreData) {
    if (set->skipCount == 0) {
      set->skipCount = -1;
    } else {
      sync->sumA -= sync->ringA[old];
      sync->ringA[old] = d;
      sync->sumA += d;
    }
  }
}

template <bool Output>
void RunCompletions(WaveBufferSet* set, DWORD now)
{
  if (InterlockedIncrement16(Counter(set->nesting)) != 1)
    return;  // the running call takes this completion too
  do {
    const int i = CompleteOne(set);
    const bool noTiming = Output ? (set->scrubHold || set->altTiming) : set->altTiming != 0;
    if (!noTiming) {
      set->lastTime = now;
      if (!Output)
        set->positionBase = set->tableB[i];
      else if (set->syncMark || set->adviseMark)
        set->positionBase = set->tableB[i] + set->positionOffset;

      const bool skip = Output ? (set->skipCount > 0 || set->positionBase < 0)
                               : set->skipCount > 0;
      const bool closesBlock = !Output || set->tableA[i] != 0;
      if (skip) {
        set->skipCount = static_cast<int16_t>(set->skipCount - 1);
      } else if (set->syncMark && closesBlock) {
        MeasureMaster(set);
      } else if (set->adviseMark && closesBlock) {
        if (CAudTimeAdvise* advise = static_cast<CAudTimeAdvise*>(set->timeAdvise))
          advise->OnNewTime(set->positionBase, now);
      } else if (set->stampMark) {
        set->tableA[i] = static_cast<long>(now);
      }
    }
  } while (InterlockedDecrement16(Counter(set->nesting)) > 0);
}

} // namespace

void CBuiltinWaveCore::OnOutputDone(WaveBufferSet* set, DWORD now)
{
  if (set && set->count > 0)
    RunCompletions<true>(set, now);
}

void CBuiltinWaveCore::OnInputDone(WaveBufferSet* set, DWORD now)
{
  if (set && set->count > 0)
    RunCompletions<false>(set, now);
}
