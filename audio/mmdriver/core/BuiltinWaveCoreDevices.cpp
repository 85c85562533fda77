// The built-in core's wrappers of the waveOut and waveIn functions.
#include "audio/mmdriver/core/BuiltinWaveCore.h"

namespace {

// The instance value is the set pointer given to OutOpen, so the set has to outlive the open
// device. Open and close messages are ignored; only a finished header counts.
void CALLBACK OutputCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
  if (message != WOM_DONE || !instance)
    return;
  try {
    CBuiltinWaveCore::OnOutputDone(reinterpret_cast<WaveBufferSet*>(instance), timeGetTime());
  } catch (...) {
    // Nothing may leave a multimedia callback.
  }
}

// WIM_DATA also arrives for buffers that InReset hands back, so they pass through the same
// completion count as recorded ones.
void CALLBACK InputCallback(HWAVEIN, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
  if (message != WIM_DATA || !instance)
    return;
  try {
    CBuiltinWaveCore::OnInputDone(reinterpret_cast<WaveBufferSet*>(instance), timeGetTime());
  } catch (...) {
  }
}

// A null set or a closed device gives a null handle, and the caller then gets the system's own
// error code.
HWAVEOUT Out(WaveBufferSet* set)
{
  return set ? static_cast<HWAVEOUT>(set->device) : nullptr;
}

HWAVEIN In(WaveBufferSet* set)
{
  return set ? static_cast<HWAVEIN>(set->device) : nullptr;
}

bool HasHeader(WaveBufferSet* set, int i)
{
  return set && i >= 0 && i < set->count;
}

} // namespace

// The record behind GetFormat has to be filled first, since both the open and the set's sample
// rate come from it. A null set leaves no place for a handle, which the system accepts only for a
// format query.
MMRESULT CBuiltinWaveCore::OutOpen(WaveBufferSet* set, UINT device, DWORD flags)
{
  HWAVEOUT handle = nullptr;
  DWORD_PTR callback = 0;
  if (set) {
    set->device = nullptr;
    set->sampleRate = m_format.nSamplesPerSec;
  }
  if (flags & kWaveCoreCallbackFlags)
    callback = reinterpret_cast<DWORD_PTR>(&OutputCallback);
  // The device id travels as a 16-bit value, so -1 stays the mapper.
  const UINT id = static_cast<UINT>(static_cast<int16_t>(device));
  MMRESULT result = waveOutOpen(set ? &handle : nullptr, id, &m_format, callback,
                                reinterpret_cast<DWORD_PTR>(set), flags);
  if (set && result == MMSYSERR_NOERROR)
    set->device = handle;
  return result;
}

// The handle is dropped only after success: with buffers still queued the system refuses to close,
// and OutReset and a second OutClose still need it.
MMRESULT CBuiltinWaveCore::OutClose(WaveBufferSet* set)
{
  MMRESULT result = waveOutClose(Out(set));
  if (set && result == MMSYSERR_NOERROR)
    set->device = nullptr;
  return result;
}

MMRESULT CBuiltinWaveCore::OutPrepare(WaveBufferSet* set, int i)
{
  if (!HasHeader(set, i))
    return MMSYSERR_INVALPARAM;
  return waveOutPrepareHeader(Out(set), &set->Header(i), sizeof(WAVEHDR));
}

MMRESULT CBuiltinWaveCore::OutUnprepare(WaveBufferSet* set, int i)
{
  if (!HasHeader(set, i))
    return MMSYSERR_INVALPARAM;
  // A header that is not prepared counts as success, so cleanup can run over all headers after a
  // partly failed setup.
  if (!(set->Header(i).dwFlags & WHDR_PREPARED))
    return MMSYSERR_NOERROR;
  return waveOutUnprepareHeader(Out(set), &set->Header(i), sizeof(WAVEHDR));
}

// Headers have to be prepared first and written in ring order, because the completion work takes
// doneIndex as the finished header without looking at which one came back. With 4 headers the
// order is 0, 1, 2, 3, 0.
MMRESULT CBuiltinWaveCore::OutWrite(WaveBufferSet* set, int i)
{
  if (!HasHeader(set, i))
    return MMSYSERR_INVALPARAM;
  // Counted before the call: the completion may come before it returns.
  InterlockedIncrement16(const_cast<SHORT*>(&set->outstanding));
  MMRESULT result = waveOutWrite(Out(set), &set->Header(i), sizeof(WAVEHDR));
  // A refused header brings no completion, so its count is taken back here; otherwise outstanding
  // would never return to 0.
  if (result != MMSYSERR_NOERROR)
    InterlockedDecrement16(const_cast<SHORT*>(&set->outstanding));
  return result;
}

MMRESULT CBuiltinWaveCore::OutPause(WaveBufferSet* set) { return waveOutPause(Out(set)); }
MMRESULT CBuiltinWaveCore::OutRestart(WaveBufferSet* set) { return waveOutRestart(Out(set)); }
// The system marks every queued header done, so with the callback in use outstanding falls as
// OutputCallback runs for each.
MMRESULT CBuiltinWaveCore::OutReset(WaveBufferSet* set) { return waveOutReset(Out(set)); }

MMRESULT CBuiltinWaveCore::OutGetPosition(WaveBufferSet* set, DWORD* samples)
{
  MMTIME time = {};
  time.wType = TIME_SAMPLES;
  MMRESULT result = waveOutGetPosition(Out(set), &time, sizeof time);
  if (samples)
    *samples = result == MMSYSERR_NOERROR ? time.u.sample : 0;
  return result;
}

MMRESULT CBuiltinWaveCore::InOpen(WaveBufferSet* set, UINT device, DWORD flags)
{
  HWAVEIN handle = nullptr;
  DWORD_PTR callback = 0;
  if (set) {
    set->device = nullptr;
    set->sampleRate = m_format.nSamplesPerSec;
  }
  if (flags & kWaveCoreCallbackFlags)
    callback = reinterpret_cast<DWORD_PTR>(&InputCallback);
  // 0xFFFF and 0xFFFFFFFF both become -1 and select the mapper, while device 1 stays 1.
  const UINT id = static_cast<UINT>(static_cast<int16_t>(device));
  MMRESULT result = waveInOpen(set ? &handle : nullptr, id, &m_format, callback,
                               reinterpret_cast<DWORD_PTR>(set), flags);
  if (set && result == MMSYSERR_NOERROR)
    set->device = handle;
  return result;
}

MMRESULT CBuiltinWaveCore::InClose(WaveBufferSet* set)
{
  MMRESULT result = waveInClose(In(set));
  if (set && result == MMSYSERR_NOERROR)
    set->device = nullptr;
  return result;
}

MMRESULT CBuiltinWaveCore::InPrepare(WaveBufferSet* set, int i)
{
  if (!HasHeader(set, i))
    return MMSYSERR_INVALPARAM;
  return waveInPrepareHeader(In(set), &set->Header(i), sizeof(WAVEHDR));
}

MMRESULT CBuiltinWaveCore::InUnprepare(WaveBufferSet* set, int i)
{
  if (!HasHeader(set, i))
    return MMSYSERR_INVALPARAM;
  if (!(set->Header(i).dwFlags & WHDR_PREPARED))
    return MMSYSERR_NOERROR;
  return waveInUnprepareHeader(In(set), &set->Header(i), sizeof(WAVEHDR));
}

MMRESULT CBuiltinWaveCore::InAddBuffer(WaveBufferSet* set, int i)
{
  if (!HasHeader(set, i))
    return MMSYSERR_INVALPARAM;
  // The count goes up first, since a running input may fill the buffer and call back before
  // waveInAddBuffer returns.
  InterlockedIncrement16(const_cast<SHORT*>(&set->outstanding));
  MMRESULT result = waveInAddBuffer(In(set), &set->Header(i), sizeof(WAVEHDR));
  if (result != MMSYSERR_NOERROR)
    InterlockedDecrement16(const_cast<SHORT*>(&set->outstanding));
  return result;
}

MMRESULT CBuiltinWaveCore::InStart(WaveBufferSet* set) { return waveInStart(In(set)); }
// Stopping returns the buffer being filled, as far as it got, while empty ones stay queued until
// InReset.
MMRESULT CBuiltinWaveCore::InStop(WaveBufferSet* set) { return waveInStop(In(set)); }
MMRESULT CBuiltinWaveCore::InReset(WaveBufferSet* set) { return waveInReset(In(set)); }

MMRESULT CBuiltinWaveCore::InGetPosition(WaveBufferSet* set, DWORD* samples)
{
  MMTIME time = {};
  time.wType = TIME_SAMPLES;
  MMRESULT result = waveInGetPosition(In(set), &time, sizeof time);
  if (samples)
    *samples = result == MMSYSERR_NOERROR ? time.u.sample : 0;
  return result;
}
