// Sizing, allocating and releasing the buffers of a run.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/wave/VirtualPages.h"

// Works out buffer sizes from the current format and settings, then makes what a run needs: a
// buffer set per stream, mix blocks and a mixer per output, and a voice list, scratch and two work
// buffers shared by the device. The format must be set first, since rate and channels are read
// from it. Pieces already present keep their old length, so a changed format needs ReleaseBuffers
// before sizing, the order SetSampleRate follows. A failed allocation returns at once and leaves
// the finished pieces in the members, where a later call or ReleaseBuffers finds them.
HRESULT CMMWaveDev::SizeBuffers()
{
  BufferSizingInput in = {};
  in.rate = static_cast<long>(m_pFormat->nSamplesPerSec);
  // Samples are 16-bit, so a frame takes 2 bytes in mono and 4 in stereo; the channel count below
  // is derived back from this.
  in.frameBytes = m_pFormat->nChannels == 1 ? 2 : 4;
  in.dmaSamples = DmaBlockSamples();
  in.pageBytes = CVirtualPages::CalcPageSize();
  in.lowLatency = m_pConfig->m_bLowLatency;
  in.queueMs = m_pConfig->m_lQueueMS;
  in.waveOutBuffers = m_pConfig->m_nWaveOutBuffers;
  in.scrubMs = m_pConfig->m_lScrubMS;
  BufferSizes sizes;
  if (FAILED(ComputeBufferSizes(in, &sizes)))
    return E_FAIL;
  m_sizes = sizes;

  const int channels = in.frameBytes / 2;
  const int M = sizes.mixBlocks;
  // What was allocated before stays and is used again: only what is
  // missing is made.
  if (!m_pOutputs) {
    // With no outputs paired the array still gets one element, but m_nOutputs stays 0, so loops
    // over the count never touch it.
    m_pOutputs = new (std::nothrow) CMMStream[m_pairing.outputs > 0 ? m_pairing.outputs : 1];
    if (!m_pOutputs)
      return E_OUTOFMEMORY;
    m_nOutputs = m_pairing.outputs;
  }
  if (!m_pInputs) {
    m_pInputs = new (std::nothrow) CMMStream[m_pairing.inputs > 0 ? m_pairing.inputs : 1];
    if (!m_pInputs)
      return E_OUTOFMEMORY;
    m_nInputs = m_pairing.inputs;
  }
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.set)
      stream.set = m_pCore->AllocBufferSet(sizes.headersPerOutput, sizes.outputHeaderBytes);
    if (!stream.mixBlocks)
      stream.mixBlocks = new (std::nothrow) MixBlock[M]();
    if (!stream.mixer) {
      stream.mixer = new CAudMixer(channels, m_pConfig->m_nMultiMix, M, 0, 1);
      if (stream.mixer && m_pControllers)
        // The send masters follow the channels: effect returns carry keys
        // 256..259.
        stream.mixer->SetVolPan(m_pControllers->channel,
                                WaveControllerTable::Channels + WaveControllerTable::Sends);
    }
    if (!stream.set || !stream.mixBlocks || !stream.mixer)
      return E_OUTOFMEMORY;
  }
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& stream = m_pInputs[i];
    if (!stream.set)
      stream.set = m_pCore->AllocBufferSet(m_pConfig->m_nWaveInBuffers, sizes.inputBufferBytes);
    if (!stream.set)
      return E_OUTOFMEMORY;
  }
  if (!m_ppVoices)
    m_ppVoices = new (std::nothrow) void*[M]();
  if (!m_pScratch)
    m_pScratch = static_cast<char*>(
        VirtualAlloc(nullptr, sizes.inputBufferBytes, MEM_COMMIT, PAGE_READWRITE));
  // Room for two blocks, each with the slip limit on top. With a 4096-byte block, a slip limit of
  // 16 frames and 4-byte frames this is (4096 + 64) * 2 = 8320 bytes.
  const long workBytes = (sizes.blockBytes + sizes.slipLimit * in.frameBytes) * 2;
  for (char*& work : m_apWork)
    if (!work)
      work = static_cast<char*>(VirtualAlloc(nullptr, workBytes, MEM_COMMIT, PAGE_READWRITE));
  m_lWorkBytes = workBytes;
  if (!m_ppVoices || !m_pScratch || !m_apWork[0] || !m_apWork[1])
    return E_OUTOFMEMORY;
  return S_OK;
}

void CMMWaveDev::ReleaseBuffers()
{
  // Must come first: it walks the output streams for their open files and names, which go away
  // with the array below.
  DeleteMixdownFiles();
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    m_pCore->FreeBufferSet(stream.set);
    delete stream.mixer;
    delete[] stream.mixBlocks;
  }
  for (int i = 0; i < m_nInputs; ++i)
    m_pCore->FreeBufferSet(m_pInputs[i].set);
  delete[] m_pOutputs;
  delete[] m_pInputs;
  m_pOutputs = nullptr;
  m_pInputs = nullptr;
  // The counts fall together with the arrays, so a loop over the streams runs zero times until
  // SizeBuffers makes them again.
  m_nOutputs = 0;
  m_nInputs = 0;
  delete[] m_ppVoices;
  m_ppVoices = nullptr;
  if (m_pScratch)
    VirtualFree(m_pScratch, 0, MEM_RELEASE);
  m_pScratch = nullptr;
  for (char*& work : m_apWork) {
    if (work)
      VirtualFree(work, 0, MEM_RELEASE);
    work = nullptr;
  }
  CAudMixer::FreeVoiceMemory(m_pVoiceMemory);
  m_pVoiceMemory = nullptr;
}
