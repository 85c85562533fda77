// The wave device's format: checking a format against the configured pair,
// fixing the sample rate and the format index.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/entry/AudErrors.h"

namespace {

// Keeps the device's PCM format and translates between it and the settings' format index, where 0
// to 3 are these rates in stereo and 4 to 7 the same rates in mono. While a rate is fixed the
// format record decides rate and channels; otherwise the settings do. SetSampleRate drives the
// rest: it releases the buffers, writes the format, checks it against both devices and sizes the
// buffers anew. The profile rows that give the DMA block are picked by the same index, so the
// order of this table must match theirs.
const long kFormatRates[4] = {11025, 22050, 44100, 48000};

} // namespace

long CMMWaveDev::RateOfFs() const
{
  // The low two bits choose the rate and 4 marks mono: index 6 gives entry 2, which is 44100 Hz.
  return kFormatRates[m_pConfig->m_nFs & 3];
}

int CMMWaveDev::IsMono() const
{
  if (m_bRateFixed && m_pFormat)
    return m_pFormat->nChannels == 1;
  return m_pConfig->m_nFs >= 4;
}

int CMMWaveDev::CurrentFormatIndex() const
{
  if (m_bRateFixed && m_pFormat) {
    // A fixed 48000 Hz mono format gives 3 + 4 = 7. A rate outside the table has no index of its
    // own and falls back to that of the settings.
    for (int i = 0; i < 4; ++i)
      if (static_cast<long>(m_pFormat->nSamplesPerSec) == kFormatRates[i])
        return i + (m_pFormat->nChannels == 1 ? 4 : 0);
  }
  return m_pConfig->m_nFs & 7;
}

long CMMWaveDev::DmaBlockSamples(bool input) const
{
  const DeviceProfile& row =
      (input ? m_pConfig->m_inputProfile : m_pConfig->m_outputProfile)[CurrentFormatIndex()];
  const long rate = m_pFormat && m_pFormat->nSamplesPerSec ? m_pFormat->nSamplesPerSec
                                                           : RateOfFs();
  const long align = m_pFormat && m_pFormat->nBlockAlign ? m_pFormat->nBlockAlign : 4;
  long samples;
  switch (row.dmaUnit) {
  case DeviceProfile::SizeMs:
    // The product is taken in 64 bits because long has 32 on Windows. At 44100 Hz, 10 ms gives 441
    // samples.
    samples = static_cast<long>(static_cast<long long>(rate) * row.dmaSize / 1000);
    break;
  case DeviceProfile::SizeBytes:
    samples = row.dmaSize / align;
    break;
  default:
    samples = row.dmaSize;
    break;
  }
  // Never below one sample: the meters divide by the block's byte length.
  return samples < 1 ? 1 : samples;
}

void CMMWaveDev::WriteFormat(long rate, int channels)
{
  m_pFormat->wFormatTag = WAVE_FORMAT_PCM;
  m_pFormat->nChannels = static_cast<WORD>(channels);
  m_pFormat->nSamplesPerSec = static_cast<DWORD>(rate);
  m_pFormat->wBitsPerSample = 16;
  m_pFormat->nBlockAlign = static_cast<WORD>(channels * 2);
  m_pFormat->nAvgBytesPerSec = static_cast<DWORD>(rate) * m_pFormat->nBlockAlign;
  m_pFormat->cbSize = 0;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::CheckFormat(const WAVEFORMATEX* format)
{
  if (!format)
    return AudSetHR(E_POINTER);
  if (!m_pCore || !m_pFormat)
    return AudSetHR(E_FAIL);
  if (format->wBitsPerSample != 16)
    return AudSetHR(AUD_E_BADFORMAT);
  // Every open goes through the core's format record: the format asked
  // about is put there for the queries and the record restored after.
  const WAVEFORMATEX saved = *m_pFormat;
  *m_pFormat = *format;
  m_pFormat->cbSize = 0;
  const MMRESULT out =
      m_pCore->OutOpen(nullptr, static_cast<UINT>(m_pConfig->m_nDriverID), WAVE_FORMAT_QUERY);
  const MMRESULT in =
      m_pCore->InOpen(nullptr, static_cast<UINT>(m_pConfig->m_nWaveInID), WAVE_FORMAT_QUERY);
  *m_pFormat = saved;
  if (out == MMSYSERR_NOERROR && in == MMSYSERR_NOERROR)
    return S_OK;
  // Bad format is reported if either device refused it. When neither did but an open still failed,
  // for instance on a device in use, the error is the general one.
  if (out != WAVERR_BADFORMAT && in != WAVERR_BADFORMAT)
    return AudSetHR(E_FAIL);
  return AudSetHR(AUD_E_BADFORMAT);
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::SetSampleRate(long rate)
{
  if (!m_pCore || !m_pFormat)
    return AudSetHR(E_FAIL);
  if (m_bRateFixed && rate != -1) {
    // Asking again for the fixed rate succeeds without touching the buffers; a different rate is
    // refused until -1 gives the fixed one up.
    if (rate == static_cast<long>(m_pFormat->nSamplesPerSec))
      return S_OK;
    return AudSetHR(AUD_E_BADFORMAT);
  }
  // -1 gives the rate up (the program's song without audio was closed):
  // the rate of the settings applies until a rate is set again.
  if (rate == -1)
    m_bRateFixed = 0;
  const long applied = rate == -1 ? RateOfFs() : rate;
  // Has to precede SizeBuffers, which would otherwise keep buffers cut for the old rate.
  ReleaseBuffers();
  WriteFormat(applied, m_pConfig->m_nFs >= 4 ? 1 : 2);
  const WAVEFORMATEX format = *m_pFormat;
  const HRESULT check = CheckFormat(&format);
  if (FAILED(check)) {
    m_pFormat->wFormatTag = 0;  // no device opens with it
  } else {
    if (rate != -1)
      m_bRateFixed = 1;
    m_pConfig->SetFormat(m_pFormat);
  }
  // Runs even when the check failed, so the buffers exist either way; the check's own result is
  // returned at the end.
  const HRESULT sized = SizeBuffers();
  if (FAILED(sized))
    return AudSetHR(sized);
  if (applied != m_lLastRate)
    m_drift.OnRateChanged();
  m_lLastRate = applied;
  return check;
}

long STDMETHODCALLTYPE CMMWaveDev::GetSampleRate()
{
  if (m_bRateFixed && m_pFormat)
    return static_cast<long>(m_pFormat->nSamplesPerSec);
  return RateOfFs();
}
