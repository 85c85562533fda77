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

namespace {

// The peaks of pairs sample pairs at data as meter values: left and right,
// or, for mono data scanned as pairs, one value from the larger peak.
void ScanLevels(const char* data, int pairs, bool stereo, long* levels)
{
  const uint32_t peaks = ScanPeaks_16S(reinterpret_cast<const uint32_t*>(data), pairs);
  const UINT left = peaks & 0xFFFFu, right = peaks >> 16;
  if (stereo) {
    levels[0] = AudSampleToVU(left);
    levels[1] = AudSampleToVU(right);
  } else {
    levels[0] = AudSampleToVU(left > right ? left : right);
  }
}

// Bytes a device has played or recorded into the header it holds now,
// estimated from the time since the set's last completion.
long BytesSinceCompletion(const WaveBufferSet* set, long rate, long align)
{
  return static_cast<long>(static_cast<long long>(timeGetTime() - set->lastTime) * rate / 1000 *
                           align);
}

} // namespace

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
  if (m_state != RunPlaying || !m_pFormat || (m_bHalfDuplexOp && m_bRecording))
    return S_OK;
  const long dma = DmaBlockSamples(false);
  const long align = m_pFormat->nBlockAlign;
  const long dmaBytes = dma * align;
  const long rate = static_cast<long>(m_pFormat->nSamplesPerSec);
  // Mono data are scanned as pairs of samples.
  const int pairs = static_cast<int>(stereo ? dma : dma / 2);
  for (int o = 0; o < m_nOutputs && o < m_pairing.outputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.IsOpen())
      continue;
    WaveBufferSet* set = stream.set;
    const WAVEHDR& header = set->Header(set->doneIndex);
    const long length = static_cast<long>(header.dwBufferLength);
    long played = BytesSinceCompletion(set, rate, align);
    if (played > length - dmaBytes)
      played = length - dmaBytes;
    if (played < 0)
      played = 0;
    played -= played % dmaBytes;
    // A header shorter than a DMA block is scanned only as far as it goes.
    int scan = pairs;
    if (static_cast<long>(scan) * 4 > length - played)
      scan = static_cast<int>((length - played) / 4);
    if (scan > 0)
      ScanLevels(set->data[set->doneIndex] + played, scan, stereo, levels + o * perOutput);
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
  if (m_state != RunPlaying || !m_pFormat || (m_bHalfDuplexOp && !m_bRecording))
    return S_OK;
  const bool stereo = !IsMono();
  const int perInput = stereo ? 2 : 1;
  const long dma = DmaBlockSamples(true);
  const long align = m_pFormat->nBlockAlign;
  const long dmaBytes = dma * align;
  const long rate = static_cast<long>(m_pFormat->nSamplesPerSec);
  const int pairs = static_cast<int>(stereo ? dma : dma / 2);
  for (int i = 0; i < m_nInputs && (i + 1) * perInput <= count; ++i) {
    CMMStream& input = m_pInputs[i];
    if (!input.IsOpen())
      continue;
    WaveBufferSet* set = input.set;
    // The DMA block just before the record point of the header being
    // recorded; before one block is in it, the last block of the one before.
    int h = set->doneIndex;
    long recorded = BytesSinceCompletion(set, rate, align);
    const long length = static_cast<long>(set->Header(h).dwBufferLength);
    if (recorded > length)
      recorded = length;
    recorded -= recorded % dmaBytes;
    long from = recorded - dmaBytes;
    if (from < 0) {
      h = (h + set->count - 1) % set->count;
      const long previous = static_cast<long>(set->Header(h).dwBufferLength);
      from = previous - dmaBytes;
      if (from < 0)
        from = 0;
    }
    const long available = static_cast<long>(set->Header(h).dwBufferLength) - from;
    int scan = pairs;
    if (static_cast<long>(scan) * 4 > available)
      scan = static_cast<int>(available / 4);
    if (scan > 0)
      ScanLevels(set->data[h] + from, scan, stereo, levels + i * perInput);
  }
  return S_OK;
}
