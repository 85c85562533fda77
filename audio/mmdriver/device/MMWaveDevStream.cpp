// Streaming: rendering the tracks into the ring of mix blocks ahead of time
// (PumpData), cutting the blocks into sub-buffers for the wave outputs with
// the slip that follows a master clock, and the streaming thread's tick.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <cstring>
#include <optional>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/mixer/SectionLock.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/device/DeviceWriteLock.h"

SlipSettings CMMWaveDev::CurrentSlipSettings() const
{
  SlipSettings settings;
  settings.rate = static_cast<long>(m_pFormat->nSamplesPerSec);
  settings.syncMaxErr = m_pConfig->m_nSyncMaxErr;
  settings.syncDivisor = m_pConfig->m_nSyncDivisor;
  settings.limit = m_sizes.slipLimit;
  return settings;
}

HRESULT CMMWaveDev::RenderBlock(CMMStream& stream, int block)
{
  const int N = m_sizes.subBuffersPerBlock;
  const long B = m_sizes.subBufferSamples * N;
  long errorPart = 0;
  long slip = 0;
  if (m_pSlip && SyncOn()) {
    slip = m_drift.Slip(B, m_state == RunPlaying, m_pTimeMaster, CurrentSlipSettings(), m_pSync,
                        &errorPart);
    slip -= slip % N;  // towards zero, a whole number per sub-buffer
  }
  const long length = B + slip;
  MixBlock& record = stream.mixBlocks[block];
  record.start = stream.position;
  record.length = length;
  record.slip = slip;

  BlockRanges ranges;
  long position = stream.position;
  HRESULT hr = CoverBlock(&position, length, m_lLoopStart, m_lLoopEnd, &ranges, &stream.wraps);
  if (FAILED(hr))
    return hr;
  hr = stream.mixer->Flatten(block, CAudTransport::m_pTracks, &stream.tracks, ranges.range,
                             ranges.count);
  if (SUCCEEDED(hr))
    hr = FeedInserts(stream, block);
  if (FAILED(hr))
    return hr;
  stream.position = position;
  if (stream.set->syncMark && &stream == m_pActiveOut)
    CDriftMeasure::BookCorrection(m_pSync, errorPart);
  return S_OK;
}

void CMMWaveDev::CutSubBuffer(CMMStream& stream, int header)
{
  const int N = m_sizes.subBuffersPerBlock;
  const int M = m_sizes.mixBlocks;
  const long S = m_sizes.subBufferSamples;
  const int align = m_pFormat->nBlockAlign;
  WaveBufferSet* set = stream.set;
  const MixBlock& block = stream.mixBlocks[stream.mixIndex];
  const long d = block.slip / N;
  long e = S + d;
  if (e > block.length - stream.offsetInBlock)
    e = block.length - stream.offsetInBlock;
  if (e < 0)
    e = 0;
  char* data = set->data[header];
  const HRESULT mixed =
      stream.mixer->Mix(data, stream.mixIndex, static_cast<int>(stream.offsetInBlock),
                        static_cast<int>(e));
  stream.offsetInBlock += e;
  long played = e - d;
  if (played < 0)
    played = 0;
  if (mixed == S_OK && d != 0)
    ApplySlip(m_pSlip, data, e, -d, m_pFormat->nChannels == 2);
  else if (FAILED(mixed))
    std::memset(data, 0, static_cast<size_t>(played) * align);
  set->Header(header).dwBufferLength = static_cast<DWORD>(played * align);
  long end = block.start + stream.offsetInBlock;
  set->tableA[header] = 0;
  if (++stream.subBufferCounter >= N) {
    set->tableA[header] = block.length;
    end = block.start + block.length;
    if (set->syncMark && m_drift.Measured() > 0) {
      // The device's latency, scaled by the measured drift.
      const long offset = set->positionOffset;
      end += static_cast<long>(static_cast<long long>(offset) * m_drift.Nominal() /
                               m_drift.Measured()) - offset;
    }
    stream.subBufferCounter = 0;
    stream.offsetInBlock = 0;
    stream.mixIndex = (stream.mixIndex + 1) % M;
    if (stream.mixIndex == stream.refillIndex && ++stream.overruns >= 2)
      InterlockedExchange(&m_bFatalUnderrun, 1);
  }
  set->tableB[header] = FoldIntoLoop(end, m_lLoopStart, m_lLoopEnd);
}

HRESULT CMMWaveDev::Fill()
{
  LARGE_INTEGER started = {};
  DWORD startedMs = 0;
  if (m_llPerfFrequency)
    QueryPerformanceCounter(&started);
  else
    startedMs = timeGetTime();
  if (m_bFatalUnderrun) {
    m_thread.SetPriority(THREAD_PRIORITY_NORMAL);
    return E_FAIL;
  }
  const int K = m_sizes.headersPerOutput;
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    WaveBufferSet* set = stream.set;
    if (!stream.IsOpen() || !set->moreData)
      continue;
    int idle = K - set->outstanding;
    if (idle <= 0)
      continue;
    if (!m_pConfig->m_bLowLatency && stream.refillIndex != stream.mixIndex)
      continue;
    for (; idle > 0; --idle) {
      const int h = set->fillIndex;
      // Timing from the device position counts the frames played; the
      // song moves on by the block's slip more than that.
      if (set->altTiming && SyncOn() && stream.subBufferCounter == m_sizes.subBuffersPerBlock - 1)
        set->positionBase += stream.mixBlocks[stream.mixIndex].slip;
      CutSubBuffer(stream, h);
      if (m_state == RunPlaying && set->outstanding == 0 && !m_bSwitching)
        InterlockedExchange(&m_bFatalUnderrun, 1);
      const MMRESULT mm = m_pCore->OutWrite(set, h);
      if (mm != MMSYSERR_NOERROR)
        return AUD_E_MMSYSTEM(mm);
      // A full disk ends the capture, not the run.
      if (stream.mixdown && !m_bDiskFull)
        AppendMixdown(stream, h);
      set->fillIndex = static_cast<int16_t>((h + 1) % K);
      // A half-duplex card plays up to the next record range, then
      // switches over once the output has run out.
      if (HalfDuplexPlaying() && m_nRangeIndex < m_ranges.size()) {
        const long start = Boundary(m_nRangeIndex), end = Boundary(m_nRangeIndex + 1);
        const long at = set->tableB[h];
        if (at > start && (end < 0 || at <= end)) {
          set->moreData = 0;
          break;
        }
      }
    }
  }
  DWORD elapsed;
  if (m_llPerfFrequency) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    elapsed = static_cast<DWORD>((now.QuadPart - started.QuadPart) * 1000 / m_llPerfFrequency);
  } else {
    elapsed = timeGetTime() - startedMs;
  }
  m_thread.SetInterval(NextFillInterval(elapsed));
  return S_OK;
}

void CMMWaveDev::ReportDevicePosition()
{
  CMMStream* timed = TimedStream();
  long position = 0;
  if (!timed || !DevicePosition(*timed, &position))
    return;
  const long advance = position - m_lLastDevicePosition;
  if (advance < m_sizes.subBufferSamples * m_sizes.subBuffersPerBlock / 2)
    return;
  const long song = position + timed->set->positionBase;
  if (SyncOn()) {
    m_drift.MeasureAtDevicePosition(m_pTimeMaster, static_cast<long>(m_pFormat->nSamplesPerSec),
                                    advance, song, m_pSync);
  } else if (m_pTimeAdvise) {
    // Folded like the positions the completions report in loop play.
    m_pTimeAdvise->OnNewTime(FoldIntoLoop(song, m_lLoopStart, m_lLoopEnd), timeGetTime());
  }
  m_lLastDevicePosition = position;
}

// Once the device's position shows that it plays, what it has played is
// reported: the song clock that waits for the audio starts with what is
// heard. The completions report from their first one on.
void CMMWaveDev::ReportDeviceStart()
{
  CMMStream* timed = TimedStream();
  long position = 0;
  if (timed != m_pActiveOut || !DevicePosition(*timed, &position))
    return;
  if (timed->set->positionBase != m_lStartPosition) {
    m_bStartToReport = false;
    return;
  }
  long played = 0;
  if (!m_startWatch.Poll(position, SecondsNow(), static_cast<long>(m_pFormat->nSamplesPerSec), &played))
    return;
  m_bStartToReport = false;
  m_pTimeAdvise->OnNewTime(FoldIntoLoop(m_lStartPosition + played, m_lLoopStart, m_lLoopEnd), timeGetTime());
}

double CMMWaveDev::SecondsNow() const
{
  if (!m_llPerfFrequency)
    return timeGetTime() / 1000.0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(m_llPerfFrequency);
}

void CMMWaveDev::Tick()
{
  if (m_bSwitching || m_state != RunPlaying)
    return;
  if (m_pActiveOut && m_pActiveOut->IsOpen()) {
    if (FAILED(Fill())) {
      InterlockedExchange(&m_bFatalUnderrun, 1);
      return;
    }
  }
  if (m_pConfig->m_bAltTiming)
    ReportDevicePosition();
  else if (m_bStartToReport && m_pTimeAdvise)
    ReportDeviceStart();
}

DWORD CMMWaveDev::OnTick()
{
  try {
    // A run that captures a mixdown writes its files from this thread: its
    // ticks take the writers' locks first, in the order of every holder.
    std::optional<CDeviceWriteLock> writer;
    if (m_bCapturing)
      writer.emplace(&m_lock);
    CSectionLock tick(&m_tickLock);
    Tick();
  } catch (...) {
    // Nothing may leave the thread: the run ends as an under-run.
    InterlockedExchange(&m_bFatalUnderrun, 1);
  }
  return 0;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::PumpData()
{
  if (m_bFatalUnderrun)
    return AudSetHR(E_FAIL);
  if (m_bSwitching)
    return S_OK;
  if (m_pSync && m_pSync->startRequest) {
    m_pSync->startRequest = 0;
    const HRESULT hr = Start();
    if (FAILED(hr))
      return hr;
  }
  if (m_state == RunScrubbing) {
    PumpScrub();
    return S_OK;
  }
  if (m_pTimeMaster && m_lDeferredStart >= 0 &&
      m_pTimeMaster->GetSampleTime() >= m_lDeferredStart) {
    const HRESULT hr = Start();
    if (FAILED(hr))
      return hr;
  }
  if (m_state != RunPlaying)
    return S_OK;
  const HRESULT switched = SwitchWhenDrained();
  if (FAILED(switched))
    return switched;
  TakeInInputs();
  const int M = m_sizes.mixBlocks;
  int lastWithTracks = -1;
  for (int o = 0; o < m_nOutputs; ++o)
    if (m_pOutputs[o].HasTracks())
      lastWithTracks = o;
  for (int o = 0; o < m_nOutputs && !m_bInputMonitor; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.HasTracks())
      continue;
    while (stream.refillIndex != stream.mixIndex) {
      HRESULT hr = RenderBlock(stream, stream.refillIndex);
      // The outputs render in step: after the last one, every output has
      // this block index and the loops can mix it.
      if (SUCCEEDED(hr) && o == lastWithTracks)
        hr = MixLoops(stream.refillIndex);
      if (FAILED(hr))
        return AudSetHR(hr);
      stream.refillIndex = (stream.refillIndex + 1) % M;
    }
  }
  return S_OK;
}
