// Recording: arming input channels, record ranges (manual and auto punch),
// the inputs' buffers during a run and the writing of what they recorded
// into one mono take file per armed channel.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/mmdriver/device/DeviceWriteLock.h"

bool CMMWaveDev::InputArmed(int input) const
{
  const int per = ChannelsPerInput();
  for (int c = 0; c < per; ++c)
    if (ChannelArmed(input * per + c))
      return true;
  return false;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::ArmRecord(int input, int, int arm)
{
  const int count = GetInputCount();
  if (count <= 0 || input < 0)
    return AudSetHR(E_INVALIDARG);
  const int channel = input % count;
  if (channel >= kTakeSlots)
    return AudSetHR(E_INVALIDARG);
  TakeSlot& slot = m_takes[channel];
  if (arm && !slot.track) {
    slot.track = new CAudTrack;  // null when memory is short
    if (!slot.track)
      return AudSetHR(E_OUTOFMEMORY);
  } else if (!arm && slot.track) {
    slot.track->DestroyAndRemoveAll();
    delete slot.track;
    slot.track = nullptr;
  }
  m_bRecordArmed = AnyChannelArmed();
  return S_OK;
}

int CMMWaveDev::AnyChannelArmed() const
{
  for (const TakeSlot& each : m_takes)
    if (each.track)
      return 1;
  return 0;
}

int STDMETHODCALLTYPE CMMWaveDev::IsRecordArmed(int input)
{
  const int count = GetInputCount();
  return count > 0 && input >= 0 && ChannelArmed(input % count);
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::GetRecordEvents(int input, CAudTrack* destination)
{
  if (!destination)
    return AudSetHR(E_INVALIDARG);
  const int count = GetInputCount();
  if (count <= 0 || input < 0 || !ChannelArmed(input % count))
    return 1;
  CAudTrack* take = m_takes[input % count].track;
  for (int i = 0; i < take->GetLength(); ++i) {
    long time = 0;
    CAudEvent* clip = nullptr;
    take->GetAt(i, &time, &clip);
    if (!destination->Add(time, clip)) {
      // The clips handed over so far belong to the destination alone; the
      // rest stay on the take track.
      take->RemoveAt(0, i);
      return AudSetHR(E_FAIL);
    }
  }
  take->RemoveAll();
  return S_OK;
}

int STDMETHODCALLTYPE CMMWaveDev::IsRecording()
{
  return m_state == RunPlaying && m_bRecording;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::EnableAutoPunch(long in, long out)
{
  if (in < 0 || (out > 0 && out < in))
    return AudSetHR(E_INVALIDARG);
  if (m_state == RunPlaying)
    return AudSetHR(E_FAIL);
  m_lPunchIn = in;
  m_lPunchOut = out;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::DisableAutoPunch()
{
  if (m_state == RunPlaying)
    return AudSetHR(E_FAIL);
  m_lPunchIn = -1;
  m_lPunchOut = -1;
  m_ranges.clear();
  m_bPunchArmed = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::StartRecord()
{
  if (m_lPunchIn >= 0) {
    if (m_state == RunPlaying)
      return AudSetHR(E_FAIL);
    m_bPunchArmed = 1;
    return S_OK;
  }
  // The channels stay armed from run to run: a run that ended cleared the
  // flag, not the arming.
  m_bRecordArmed = AnyChannelArmed();
  if (!m_bRecordArmed)
    return S_OK;
  if (m_ranges.size() % 2)
    return AudSetHR(E_FAIL);  // a range is open already
  m_ranges.push_back(CurrentPosition(true));
  if (LoopOn()) {
    // In loop play the range ends at the loop end; each pass after it
    // records one of its own.
    m_bLoopRecording = 1;
    m_ranges.push_back(m_lLoopEnd);
  }
  if (m_state == RunPlaying && HalfDuplexPlaying()) {
    const HRESULT hr = SwitchToRecording();
    if (FAILED(hr))
      return AudSetHR(hr);
    PumpData();
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::StopRecord()
{
  if (!m_bRecordArmed)
    return S_OK;
  const long p = CurrentPosition(true);
  if ((m_bPunchArmed || m_bLoopRecording) && m_nRangeIndex + 1 < m_ranges.size() &&
      p < m_ranges[m_nRangeIndex + 1])
    m_ranges.resize(m_nRangeIndex + 1);  // the range ends here instead
  if (m_state != RunPlaying)
    return S_OK;
  if (m_ranges.size() % 2)
    m_ranges.push_back(p);
  m_bLoopRecording = 0;
  if (m_pActiveIn && m_pActiveIn->IsOpen() && (HalfDuplexPlaying() || m_bStopping)) {
    // The card plays on from where recording stopped.
    PumpData();
    const HRESULT hr = SwitchToPlaying(p);
    PumpData();
    if (FAILED(hr))
      return AudSetHR(hr);
  }
  return S_OK;
}

long CMMWaveDev::RecordEndWithin(long from, long length) const
{
  if (!HalfDuplexPlaying() || m_nRangeIndex >= m_ranges.size())
    return -1;
  const long end = Boundary(m_nRangeIndex + 1);
  return end > from && end <= from + length ? end : -1;
}

void CMMWaveDev::AppendLoopRange()
{
  long start = m_lLoopStart;
  long end = m_lLoopEnd;
  if (m_bPunchArmed) {
    if (m_lPunchIn > start)
      start = m_lPunchIn;
    if (m_lPunchOut > 0 && m_lPunchOut < end)
      end = m_lPunchOut;
  }
  if (start < end) {
    m_ranges.push_back(start);
    m_ranges.push_back(end);
  }
}

void CMMWaveDev::FoldInputPosition(CMMStream& input)
{
  if (LoopOn() && input.position >= m_lLoopEnd) {
    input.position -= m_lLoopEnd - m_lLoopStart;
    ++input.wraps;
  }
}

void CMMWaveDev::SetUpRecordRanges()
{
  if (!m_bRecordArmed || (!m_bPunchArmed && !m_bLoopRecording))
    return;
  long start = m_bPunchArmed ? m_lPunchIn
                             : (m_lLoopStart < m_lPosition ? m_lLoopStart : m_lPosition);
  long end = m_bPunchArmed ? m_lPunchOut : m_lLoopEnd;
  // No range when the punch ends before the run starts (an end of 0 or -1
  // included).
  if (end <= m_lPosition)
    return;
  if (start < m_lPosition)
    start = m_lPosition;
  if (m_bPunchArmed && m_bLoopRecording && LoopOn()) {
    if (start < m_lLoopStart)
      start = m_lLoopStart;
    if (end > m_lLoopEnd)
      end = m_lLoopEnd;
  }
  if (start < end)
    m_ranges.assign({start, end});
}

void CMMWaveDev::QueueInputPositions()
{
  const long B = m_sizes.subBufferSamples * m_sizes.subBuffersPerBlock;
  const int align = m_pFormat->nBlockAlign;
  long furthest = m_lInputStart;
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& input = m_pInputs[i];
    WaveBufferSet* set = input.set;
    ResetRing(input);
    input.position = m_lInputStart;
    set->fillIndex = 0;
    for (int h = 0; h < set->count; ++h) {
      // A half-duplex card records up to the range's end and stops there.
      long length = B;
      const long end = RecordEndWithin(input.position, B);
      if (end >= 0)
        length = end - input.position;
      set->Header(h).dwBufferLength = static_cast<DWORD>(length * align);
      set->Header(h).dwFlags &= ~WHDR_DONE;
      // The song positions the buffer will cover: with a master, its length
      // on the master's clock.
      set->tableA[h] = length + InputSlip(input, length, false);
      input.position += set->tableA[h];
      FoldInputPosition(input);
      set->tableB[h] = input.position;
      if (end >= 0) {
        set->moreData = 0;
        set->fillIndex = static_cast<int16_t>(h + 1);  // the buffers to queue
        break;
      }
    }
    if (input.position > furthest)
      furthest = input.position;
  }
  m_lInputStart = furthest;
}

HRESULT CMMWaveDev::OpenInputs(bool all)
{
  HRESULT collected = S_OK;
  int opened = 0;
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& input = m_pInputs[i];
    if ((!all && !InputArmed(i)) || input.IsOpen())
      continue;
    const UINT device = static_cast<UINT>(m_bOneDeviceOnly ? m_pConfig->m_nWaveInID : i);
    MMRESULT mm = m_pCore->InOpen(input.set, device, kWaveCoreCallbackFlags);
    if (mm != MMSYSERR_NOERROR) {
      collected = AUD_E_MMSYSTEM(mm);
      continue;
    }
    WaveBufferSet* set = input.set;
    const int queued = set->moreData ? set->count : set->fillIndex;
    for (int h = 0; h < set->count; ++h) {
      mm = m_pCore->InPrepare(set, h);
      if (mm == MMSYSERR_NOERROR && h < queued)
        mm = m_pCore->InAddBuffer(set, h);
      if (mm != MMSYSERR_NOERROR)
        collected = AUD_E_MMSYSTEM(mm);
    }
    input.refillIndex = 0;  // the next buffer to take in
    ++opened;
    if (m_bOneDeviceOnly)
      break;
  }
  // Monitoring runs with whichever inputs opened.
  return all && opened > 0 ? S_OK : collected;
}

void CMMWaveDev::CloseInputs()
{
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& input = m_pInputs[i];
    WaveBufferSet* set = input.set;
    set->adviseMark = 0;
    set->syncMark = 0;
    set->moreData = 0;
    if (!input.IsOpen())
      continue;
    m_pCore->InReset(set);
    for (int h = 0; h < set->count; ++h)
      m_pCore->InUnprepare(set, h);
    m_pCore->InClose(set);
  }
}

void CMMWaveDev::TakeInInputs()
{
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& input = m_pInputs[i];
    if (!input.IsOpen())
      continue;
    WaveBufferSet* set = input.set;
    // Buffers come back in order; each returned one is written and queued
    // again while the input is to go on.
    for (int n = 0; n < set->count; ++n) {
      const int h = input.refillIndex;
      WAVEHDR& header = set->Header(h);
      if (!(header.dwFlags & WHDR_DONE))
        break;
      const bool more = set->moreData != 0;
      if (!m_bInputMonitor)
        WriteRecorded(input, h);
      header.dwFlags &= ~WHDR_DONE;
      if (more) {
        // Queued again for the stretch after the queue's end; a half-duplex
        // card stops at the range's end.
        long length = m_sizes.subBufferSamples * m_sizes.subBuffersPerBlock;
        const long end = RecordEndWithin(input.position, length);
        if (end >= 0) {
          length = end - input.position;
          set->moreData = 0;
        }
        header.dwBufferLength = static_cast<DWORD>(length * m_pFormat->nBlockAlign);
        set->tableA[h] = length + InputSlip(input, length, true);
        input.position += set->tableA[h];
        FoldInputPosition(input);
        set->tableB[h] = input.position;
        if (length != 0)
          m_pCore->InAddBuffer(set, h);
      }
      input.refillIndex = (h + 1) % set->count;
    }
  }
}

long CMMWaveDev::InputSlip(CMMStream& input, long length, bool full)
{
  if (!m_pSlip || !SyncOn() || length <= 0)
    return 0;
  long errorPart = 0;
  const long slip = m_drift.Slip(length, m_state == RunPlaying, m_pTimeMaster,
                                 CurrentSlipSettings(), m_pSync, &errorPart);
  // The input that carries the synchronisation also makes good the position
  // error; the others follow the drift alone.
  if (full && input.set->syncMark && &input == m_pActiveIn) {
    CDriftMeasure::BookCorrection(m_pSync, errorPart);
    return slip;
  }
  return slip - errorPart;
}

HRESULT CMMWaveDev::WriteRecorded(CMMStream& input, int buffer)
{
  // The scratch is shared with the mixdown capture of the streaming thread.
  CDeviceWriteLock lock(&m_lock);
  WaveBufferSet* set = input.set;
  const WAVEHDR& header = set->Header(buffer);
  const int align = m_pFormat->nBlockAlign;
  const long requested = static_cast<long>(header.dwBufferLength) / align;
  const long recorded = static_cast<long>(header.dwBytesRecorded) / align;
  const long expected = set->tableA[buffer];
  // The card's frames become the buffer's length on the master's clock; a
  // buffer returned early (at a stop) slips in proportion.
  RecordedBuffer taken = {recorded, 0, false, false};
  if (requested > 0 && recorded > 0 && expected != requested) {
    taken.slip = static_cast<long>(static_cast<long long>(expected - requested) * recorded /
                                   requested);
    taken.frames = recorded + taken.slip;
    if (set->altTiming && SyncOn() && &input == m_pActiveIn)
      set->positionBase += expected - requested;
  }
  const long end = set->tableB[buffer];
  const long first = end - expected;
  const long frames = taken.frames;
  HRESULT hr = S_OK;
  if (LoopOn() && input.wraps > 0 && first < m_lLoopStart) {
    // The buffer began before the input went back into the loop: its first
    // part belongs to the end of the loop, the rest to its start.
    const long before = m_lLoopStart - first;
    const long head = before < frames ? before : frames;
    WriteRecordedPart(input, buffer, m_lLoopEnd - before, m_lLoopEnd - before + head, 0, &taken,
                      &hr);
    if (SUCCEEDED(hr) && head < frames)
      WriteRecordedPart(input, buffer, m_lLoopStart, m_lLoopStart + frames - head, head, &taken,
                        &hr);
    return hr;
  }
  WriteRecordedPart(input, buffer, first, first + frames, 0, &taken, &hr);
  return hr;
}

void CMMWaveDev::WriteRecordedPart(CMMStream& input, int buffer, long from, long to, long offset,
                                   RecordedBuffer* taken, HRESULT* hr)
{
  WaveBufferSet* set = input.set;
  const long recorded = taken->frames;
  const int inputIndex = static_cast<int>(&input - m_pInputs);
  long at = from;
  while (at < to) {
    const long start = Boundary(m_nRangeIndex);
    const long stop = Boundary(m_nRangeIndex + 1);
    // A range that began before this buffer (a manual start reads the
    // position late) records from the buffer's first sample.
    if (!m_bRecording && start >= 0 && start < to) {
      m_bRecording = 1;
      if (start > at)
        at = start;
    }
    if (!m_bRecording)
      break;
    long writeEnd = to;
    const bool closes = stop >= 0 && stop <= to;
    if (closes) {
      writeEnd = stop > at ? stop : at;
      m_bRecording = 0;
      m_lLastRangeEnd = stop;
      // Passing a range: in loop play the next pass records a range of its
      // own.
      if ((m_bPunchArmed || m_bLoopRecording) && LoopOn())
        AppendLoopRange();
      m_nRangeIndex += 2;
    }
    const long count = writeEnd - at;
    if (count > 0 && !m_bDiskFull) {
      char* data = set->data[buffer];
      if (!taken->slipped) {
        // Onto the master's clock before the first write.
        ApplySlip(m_pSlip, data, taken->frames - taken->slip, taken->slip,
                  m_pFormat->nChannels == 2);
        taken->slipped = true;
      }
      if (!taken->split && m_pFormat->nChannels == 2) {
        // Left samples first, then right, each in one run.
        WaveMix_Deinterleave(reinterpret_cast<const uint32_t*>(data),
                             reinterpret_cast<int16_t*>(m_pScratch), recorded, recorded);
        taken->split = true;
      }
      const int per = ChannelsPerInput();
      for (int c = 0; c < per; ++c) {
        TakeSlot& slot = m_takes[inputIndex * per + c];
        if (!slot.track || !slot.file)
          continue;
        const int16_t* samples = per == 2 ? reinterpret_cast<int16_t*>(m_pScratch) + c * recorded
                                          : reinterpret_cast<int16_t*>(data);
        const long skip = offset + (at - from);
        if (slot.file->Write(reinterpret_cast<char*>(const_cast<int16_t*>(samples + skip)),
                             count) != count) {
          m_bDiskFull = 1;
          *hr = AudSetHR(AUD_E_WRITE);
          return;
        }
      }
    }
    at = writeEnd;
    if (!closes)
      break;
  }
}
