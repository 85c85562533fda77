// Recording: arming input channels, record ranges (manual and auto punch),
// the inputs' buffers during a run and the writing of what they recorded
// into one mono take file per armed channel.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/wave/RiffWaveFile.h"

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
  m_bRecordArmed = 0;
  for (const TakeSlot& each : m_takes)
    m_bRecordArmed |= each.track != nullptr;
  return S_OK;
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
    if (!destination->Add(time, clip))
      return AudSetHR(E_FAIL);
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
  if (!m_bRecordArmed)
    return S_OK;
  if (m_ranges.size() % 2)
    return AudSetHR(E_FAIL);  // a range is open already
  if (m_state == RunPlaying && m_bHalfDuplexOp && m_nOutputsWithTracks > 0)
    return AudSetHR(E_NOTIMPL);  // switching the devices over is not built yet
  m_ranges.push_back(CurrentPosition(true));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::StopRecord()
{
  if (!m_bRecordArmed)
    return S_OK;
  const long p = CurrentPosition(true);
  if (m_bPunchArmed && m_ranges.size() % 2 == 0 && m_nRangeIndex + 1 < m_ranges.size() &&
      p < m_ranges[m_nRangeIndex + 1])
    m_ranges.pop_back();  // the range ends here instead
  if (m_state != RunPlaying)
    return S_OK;
  if (m_ranges.size() % 2)
    m_ranges.push_back(p);
  return S_OK;
}

void CMMWaveDev::SetUpRecordRanges()
{
  if (!m_bRecordArmed || !m_bPunchArmed)
    return;
  const long start = m_lPunchIn;
  const long end = m_lPunchOut;
  // No range when the punch ends before the run starts (an end of 0 or -1
  // included).
  if (end <= m_lPosition)
    return;
  const long from = start > m_lPosition ? start : m_lPosition;
  if (from < end)
    m_ranges.assign({from, end});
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
    for (int h = 0; h < set->count; ++h) {
      set->Header(h).dwBufferLength = static_cast<DWORD>(B * align);
      set->Header(h).dwFlags &= ~WHDR_DONE;
      // Without a master the expected length is the requested one.
      set->tableA[h] = B;
      input.position += B;
      set->tableB[h] = input.position;
    }
    set->fillIndex = 0;
    if (input.position > furthest)
      furthest = input.position;
  }
  m_lInputStart = furthest;
}

HRESULT CMMWaveDev::OpenInputs()
{
  HRESULT collected = S_OK;
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& input = m_pInputs[i];
    if (!InputArmed(i) || input.IsOpen())
      continue;
    const UINT device = static_cast<UINT>(m_bOneDeviceOnly ? m_pConfig->m_nWaveInID : i);
    MMRESULT mm = m_pCore->InOpen(input.set, device, kWaveCoreCallbackFlags);
    if (mm != MMSYSERR_NOERROR) {
      collected = AUD_E_MMSYSTEM(mm);
      continue;
    }
    WaveBufferSet* set = input.set;
    for (int h = 0; h < set->count; ++h) {
      mm = m_pCore->InPrepare(set, h);
      if (mm == MMSYSERR_NOERROR)
        mm = m_pCore->InAddBuffer(set, h);
      if (mm != MMSYSERR_NOERROR)
        collected = AUD_E_MMSYSTEM(mm);
    }
    input.refillIndex = 0;  // the next buffer to take in
    if (m_bOneDeviceOnly)
      break;
  }
  return collected;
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
      WriteRecorded(input, h);
      header.dwFlags &= ~WHDR_DONE;
      const long expected = set->tableA[h];
      input.position += expected;
      set->tableB[h] = input.position;
      if (more && header.dwBufferLength != 0)
        m_pCore->InAddBuffer(set, h);
      input.refillIndex = (h + 1) % set->count;
    }
  }
}

HRESULT CMMWaveDev::WriteRecorded(CMMStream& input, int buffer)
{
  WaveBufferSet* set = input.set;
  const WAVEHDR& header = set->Header(buffer);
  const int align = m_pFormat->nBlockAlign;
  const long recorded = static_cast<long>(header.dwBytesRecorded) / align;
  const long end = set->tableB[buffer];
  const long first = end - set->tableA[buffer];
  const long partEnd = first + recorded;
  const int inputIndex = static_cast<int>(&input - m_pInputs);
  bool split = false;
  long at = first;
  while (at < partEnd) {
    const long start = Boundary(m_nRangeIndex);
    const long stop = Boundary(m_nRangeIndex + 1);
    // A range that began before this buffer (a manual start reads the
    // position late) records from the buffer's first sample.
    if (!m_bRecording && start >= 0 && start < partEnd) {
      m_bRecording = 1;
      if (start > at)
        at = start;
    }
    if (!m_bRecording)
      break;
    long writeEnd = partEnd;
    const bool closes = stop >= 0 && stop <= partEnd;
    if (closes) {
      writeEnd = stop > at ? stop : at;
      m_bRecording = 0;
      m_nRangeIndex += 2;
    }
    const long count = writeEnd - at;
    if (count > 0 && !m_bDiskFull) {
      char* data = set->data[buffer];
      if (!split && m_pFormat->nChannels == 2) {
        // Left samples first, then right, each in one run.
        WaveMix_Deinterleave(reinterpret_cast<const uint32_t*>(data),
                             reinterpret_cast<int16_t*>(m_pScratch), recorded, recorded);
        split = true;
      }
      const int per = ChannelsPerInput();
      for (int c = 0; c < per; ++c) {
        TakeSlot& slot = m_takes[inputIndex * per + c];
        if (!slot.track || !slot.file)
          continue;
        const int16_t* samples = per == 2 ? reinterpret_cast<int16_t*>(m_pScratch) + c * recorded
                                          : reinterpret_cast<int16_t*>(data);
        const long offset = at - first;
        if (slot.file->Write(reinterpret_cast<char*>(const_cast<int16_t*>(samples + offset)),
                             count) != count) {
          m_bDiskFull = 1;
          return AudSetHR(AUD_E_WRITE);
        }
      }
    }
    at = writeEnd;
    if (!closes)
      break;
  }
  return S_OK;
}
