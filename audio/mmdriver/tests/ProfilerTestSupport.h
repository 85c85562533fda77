// The profiler's test bench: a wave core whose input "measures" the DMA
// size the test sets and whose output gives back its buffers a set latency
// after the restart, on a clock the test drives.
#pragma once

#include <functional>
#include <string>

#include "audio/mmdriver/profiler/ProfilerClock.h"
#include "audio/mmdriver/tests/FakeWaveCore.h"

class CProfilerTestClock : public IProfilerClock
{
public:
  DWORD now = 100000;
  // Called after every wait, with the new time.
  std::function<void(DWORD)> onWait;
  DWORD Now() override { return now; }
  void Wait(DWORD ms) override
  {
    now += ms;
    if (onWait)
      onWait(now);
  }
};

class CProfilerTestCore : public CFakeWaveCore
{
public:
  explicit CProfilerTestCore(CProfilerTestClock& clock) : m_clock(clock)
  {
    clock.onWait = [this](DWORD now) { OnWait(now); };
  }

  long monoFill = 1024;
  long stereoFill = 2048;
  DWORD latency = 100;         // first buffer played this long after the restart
  bool playsWhilePaused = false;
  int callbackOutOpens = 0;

  long MeasureDmaFill(WaveBufferSet*) override { return GetFormat()->nChannels == 1 ? monoFill : stereoFill; }
  MMRESULT OutOpen(WaveBufferSet* set, UINT device, DWORD flags) override
  {
    const MMRESULT result = CFakeWaveCore::OutOpen(set, device, flags);
    if (result == MMSYSERR_NOERROR && (flags & kWaveCoreCallbackFlags)) {
      ++callbackOutOpens;
      m_out = set;
    }
    return result;
  }
  MMRESULT OutWrite(WaveBufferSet* set, int i) override
  {
    const MMRESULT result = CFakeWaveCore::OutWrite(set, i);
    if (playsWhilePaused)
      set->tableA[i] = static_cast<long>(m_clock.now);
    return result;
  }
  MMRESULT OutRestart(WaveBufferSet* set) override
  {
    m_restartedAt = m_clock.now;
    m_restarted = set;
    return CFakeWaveCore::OutRestart(set);
  }
  MMRESULT OutClose(WaveBufferSet* set) override
  {
    if (set == m_out)
      m_out = nullptr;
    return CFakeWaveCore::OutClose(set);
  }

private:
  void OnWait(DWORD)
  {
    if (m_restarted && m_restarted == m_out) {
      m_out->tableA[0] = static_cast<long>(m_restartedAt + latency);
      m_out->tableA[1] = static_cast<long>(m_restartedAt + latency + 1);
      m_out->outstanding = 0;
    }
    m_restarted = nullptr;
  }

  CProfilerTestClock& m_clock;
  WaveBufferSet* m_out = nullptr;
  WaveBufferSet* m_restarted = nullptr;
  DWORD m_restartedAt = 0;
};
