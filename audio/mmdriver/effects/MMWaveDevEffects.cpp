// The wave device's real-time effect steps: its inserts and loops in the
// rendering of mix blocks and the run preparation. In single-device mode
// (a limit on playing tracks) the tracks play dry.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/effects/FxGraph.h"
#include "audio/mmdriver/effects/FxProcessing.h"

namespace {

// The struct starts zeroed, so a field not set here stays zero. work[0] becomes the loops' work
// buffer and work[1] their 16-bit scratch.
FxLoopBuffers LoopBuffers(const WaveControllerTable* controllers, char* const* work)
{
  FxLoopBuffers buffers = {};
  buffers.loops = CAudTransport::m_apIFxLoop;
  buffers.controllers = controllers;
  buffers.work = work[0];
  buffers.scratch = reinterpret_cast<short*>(work[1]);
  return buffers;
}

}  // namespace

HRESULT CMMWaveDev::FeedInserts(CMMStream& stream, int block)
{
  if (!EffectsOn() || !CAudTransport::m_pFxInserts)
    return S_OK;
  // This is the same m_apWork[1] the loops take as scratch, so nothing in it may be expected to
  // last from one step to the next.
  return FxFeedInserts(stream.mixer, block, reinterpret_cast<short*>(m_apWork[1]));
}

void CMMWaveDev::PrepareLoops()
{
  // Outputs without tracks keep a null entry, so the table index stays the output number.
  m_fxMixers.assign(static_cast<size_t>(m_nOutputs), nullptr);
  for (int o = 0; o < m_nOutputs; ++o)
    if (m_pOutputs[o].HasTracks())
      m_fxMixers[o] = m_pOutputs[o].mixer;
  // Set ahead of the early return, so the graph learns the block size even when no loops run.
  CFxGraph::SetBlockBytes(2L * m_nVoiceSize);
  if (!EffectsOn() || !CAudTransport::m_apIFxLoop || !m_ppVoices)
    return;
  const FxOutputs outputs = {m_fxMixers.data(), m_nOutputs, m_pConfig->m_nMultiMix};
  FxPrepareLoops(LoopBuffers(m_pControllers, m_apWork), outputs, m_ppVoices[0], m_nVoiceSize);
}

HRESULT CMMWaveDev::MixLoops(int block)
{
  // The size test skips the loops until PrepareLoops has built a table for the present number of
  // outputs. A skipped block counts as success.
  if (!EffectsOn() || !CAudTransport::m_apIFxLoop ||
      m_fxMixers.size() != static_cast<size_t>(m_nOutputs))
    return S_OK;
  const FxOutputs outputs = {m_fxMixers.data(), m_nOutputs, m_pConfig->m_nMultiMix};
  return FxMixLoops(LoopBuffers(m_pControllers, m_apWork), outputs, block, m_ppVoices[block]);
}

void CMMWaveDev::FlushEffects()
{
  FxFlushChains();
}
