// A wave core of the tests: the built-in core's records and buffer sets,
// with device opens answered as the test sets them up and counted.
#pragma once

#include <set>

#include "audio/mmdriver/core/BuiltinWaveCore.h"

// Stands in for the wave devices so that driver code can run without sound hardware. Buffer sets,
// format, sync block and controllers come from a real CBuiltinWaveCore, while the device calls are
// answered here from public fields that a test sets beforehand and reads afterwards. An open
// checks the rejected rates, then answers format queries, and only then counts as a real open with
// the chosen result. Written headers pile up in the set's outstanding count until a test or
// OutReset clears them.
class CFakeWaveCore : public IWaveCore
{
public:
  // Prepares the records at once, so GetFormat can be used before anyone calls Init.
  CFakeWaveCore() { m_records.Init(); }

  // Rates that neither direction accepts; results of real opens.
  std::set<DWORD> rejectedRates;
  MMRESULT outOpenResult = MMSYSERR_NOERROR;
  MMRESULT inOpenResult = MMSYSERR_NOERROR;
  // Counts real opens, including those that return a failing outOpenResult, but neither format
  // queries nor rejected rates.
  int outOpens = 0;
  int inOpens = 0;
  int outCloses = 0;
  int inCloses = 0;
  int setsAllocated = 0;
  int setsFreed = 0;
  // The request (counted from 0) that gets no buffer set; -1 for none.
  int failingSet = -1;
  int setsAsked = 0;
  int outWrites = 0;
  int outRestarts = 0;
  // What the devices report as their positions, in samples.
  volatile DWORD outPosition = 0;
  volatile DWORD inPosition = 0;

  int Init() override { return m_records.Init(); }
  int Term() override { return m_records.Term(); }
  WaveBufferSet* AllocBufferSet(int count, long bytes) override
  {
    // The request number goes up even when the request fails, so only one request is hit: with
    // failingSet at 1 the first succeeds, the second gets null and the third succeeds again.
    if (setsAsked++ == failingSet)
      return nullptr;
    WaveBufferSet* set = m_records.AllocBufferSet(count, bytes);
    if (set)
      ++setsAllocated;
    return set;
  }
  void FreeBufferSet(WaveBufferSet* set) override
  {
    // A null set is passed on but not counted, so setsFreed can be compared directly with
    // setsAllocated.
    if (set)
      ++setsFreed;
    m_records.FreeBufferSet(set);
  }
  WAVEFORMATEX* GetFormat() override { return m_records.GetFormat(); }
  WaveSyncBlock* GetSyncBlock() override { return m_records.GetSyncBlock(); }
  WaveControllerTable* GetControllers() override { return m_records.GetControllers(); }
  CAudCoreAdvise* GetCoreAdvise() override { return m_records.GetCoreAdvise(); }
  void SetController(int index, DWORD message) override { m_records.SetController(index, message); }
  long MeasureDmaFill(WaveBufferSet*) override { return 0; }

  MMRESULT OutOpen(WaveBufferSet* set, UINT, DWORD flags) override
  {
    // The rate is taken from the shared format record, so callers must fill that in before
    // opening. Being first, this check refuses queries and real opens alike.
    if (rejectedRates.count(GetFormat()->nSamplesPerSec))
      return WAVERR_BADFORMAT;
    if (flags & WAVE_FORMAT_QUERY)
      return MMSYSERR_NOERROR;
    ++outOpens;
    if (outOpenResult == MMSYSERR_NOERROR && set) {
      // Just a non-null mark for an open device, not a handle the system knows; InOpen uses 2,
      // which tells the directions apart.
      set->device = reinterpret_cast<HANDLE>(1);
      set->sampleRate = GetFormat()->nSamplesPerSec;
    }
    return outOpenResult;
  }
  MMRESULT OutClose(WaveBufferSet* set) override
  {
    ++outCloses;
    if (set)
      set->device = nullptr;
    return MMSYSERR_NOERROR;
  }
  MMRESULT InOpen(WaveBufferSet* set, UINT, DWORD flags) override
  {
    if (rejectedRates.count(GetFormat()->nSamplesPerSec))
      return WAVERR_BADFORMAT;
    if (flags & WAVE_FORMAT_QUERY)
      return MMSYSERR_NOERROR;
    ++inOpens;
    if (inOpenResult == MMSYSERR_NOERROR && set) {
      set->device = reinterpret_cast<HANDLE>(2);
      set->sampleRate = GetFormat()->nSamplesPerSec;
    }
    return inOpenResult;
  }
  MMRESULT InClose(WaveBufferSet* set) override
  {
    ++inCloses;
    if (set)
      set->device = nullptr;
    return MMSYSERR_NOERROR;
  }
  MMRESULT OutPrepare(WaveBufferSet*, int) override { return MMSYSERR_NOERROR; }
  MMRESULT OutUnprepare(WaveBufferSet*, int) override { return MMSYSERR_NOERROR; }
  // A written header stays with the device until the test completes it.
  MMRESULT OutWrite(WaveBufferSet* set, int) override
  {
    ++outWrites;
    // Atomic, so the count stays right if another thread changes it at the same time.
    InterlockedIncrement16(const_cast<SHORT*>(&set->outstanding));
    return MMSYSERR_NOERROR;
  }
  MMRESULT OutPause(WaveBufferSet*) override { return MMSYSERR_NOERROR; }
  MMRESULT OutRestart(WaveBufferSet*) override
  {
    ++outRestarts;
    return MMSYSERR_NOERROR;
  }
  MMRESULT OutReset(WaveBufferSet* set) override
  {
    // Drops all outstanding headers at once, without signalling any of them as done.
    set->outstanding = 0;
    return MMSYSERR_NOERROR;
  }
  MMRESULT OutGetPosition(WaveBufferSet*, DWORD* samples) override
  {
    *samples = outPosition;
    return MMSYSERR_NOERROR;
  }
  MMRESULT InPrepare(WaveBufferSet*, int) override { return MMSYSERR_NOERROR; }
  MMRESULT InUnprepare(WaveBufferSet*, int) override { return MMSYSERR_NOERROR; }
  // Input buffers are accepted but not counted or filled, so no recorded data ever comes from this
  // fake.
  MMRESULT InAddBuffer(WaveBufferSet*, int) override { return MMSYSERR_NOERROR; }
  MMRESULT InStart(WaveBufferSet*) override { return MMSYSERR_NOERROR; }
  MMRESULT InStop(WaveBufferSet*) override { return MMSYSERR_NOERROR; }
  MMRESULT InReset(WaveBufferSet*) override { return MMSYSERR_NOERROR; }
  MMRESULT InGetPosition(WaveBufferSet*, DWORD* samples) override
  {
    *samples = inPosition;
    return MMSYSERR_NOERROR;
  }
  void SetChannelController(int index, DWORD message) override
  {
    m_records.SetChannelController(index, message);
  }
  void RequestStart() override { m_records.RequestStart(); }

private:
  CBuiltinWaveCore m_records;
};
