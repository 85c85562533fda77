// The mixer's controller table and the level meters.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixing/SampleRoutines.h"

HRESULT CMMWaveDev::SetController(int track, DWORD message)
{
  if (m_pCore)
    m_pCore->SetController(track, message);
  return S_OK;
}

HRESULT CMMWaveDev::ResetControllers()
{
  if (!m_pControllers)
    return AudSetHR(E_FAIL);
  std::memset(m_pControllers, 0, sizeof *m_pControllers);
  for (AudVolPan& channel : m_pControllers->channel) {
    channel.volume = 64;
    channel.pan = 64;
  }
  return S_OK;
}

HRESULT CMMWaveDev::GetOutputMeters(long* levels)
{
  if (!levels)
    return AudSetHR(E_POINTER);
  const bool stereo = !IsMono();
  const int perOutput = stereo ? 2 : 1;
  for (int i = 0; i < m_pairing.outputs * perOutput; ++i)
    levels[i] = 0;
  const DeviceProfile& row = m_pConfig->m_outputProfile[CurrentFormatIndex()];
  if (row.dmaSize <= 0)
    return AudSetHR(E_FAIL);
  if (m_state != RunPlaying || !m_pFormat)
    return S_OK;
  const long dma = DmaBlockSamples();
  const long align = m_pFormat->nBlockAlign;
  const long dmaBytes = dma * align;
  const long rate = static_cast<long>(m_pFormat->nSamplesPerSec);
  // Mono data are scanned as pairs of samples.
  int pairs = static_cast<int>(stereo ? dma : dma / 2);
  for (int o = 0; o < m_nOutputs && o < m_pairing.outputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.IsOpen())
      continue;
    WaveBufferSet* set = stream.set;
    const WAVEHDR& header = set->Header(set->doneIndex);
    const long length = static_cast<long>(header.dwBufferLength);
    long played = static_cast<long>(static_cast<long long>(timeGetTime() - set->lastTime) *
                                    rate / 1000 * align);
    if (played > length - dmaBytes)
      played = length - dmaBytes;
    if (played < 0)
      played = 0;
    played -= played % dmaBytes;
    // A header shorter than a DMA block is scanned only as far as it goes.
    int scan = pairs;
    if (static_cast<long>(scan) * 4 > length - played)
      scan = static_cast<int>((length - played) / 4);
    if (scan <= 0)
      continue;
    const uint32_t peaks =
        ScanPeaks_16S(reinterpret_cast<const uint32_t*>(set->data[set->doneIndex] + played), scan);
    const UINT left = peaks & 0xFFFFu, right = peaks >> 16;
    if (stereo) {
      levels[2 * o] = AudSampleToVU(left);
      levels[2 * o + 1] = AudSampleToVU(right);
    } else {
      levels[o] = AudSampleToVU(left > right ? left : right);
    }
  }
  return S_OK;
}

HRESULT CMMWaveDev::GetInputMeters(long* levels)
{
  if (!levels)
    return AudSetHR(E_POINTER);
  const int count = GetInputCount();
  for (int i = 0; i < count; ++i)
    levels[i] = 0;
  if (m_pConfig->m_inputProfile[CurrentFormatIndex()].dmaSize <= 0)
    return AudSetHR(E_FAIL);
  // The inputs run only while recording, which this library does not do
  // yet: the input meters stay at 0.
  return S_OK;
}
