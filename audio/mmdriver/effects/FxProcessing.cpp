/*
 * Carries a mix block's voices through the insert and loop chains. FxPrepareLoops first reserves
 * return voices and sets up each loop's mixer; then, for each block, FxFeedInserts rewrites track
 * voices in place and FxMixLoops mixes sends from voice memory into the return voices. The first
 * return voice links preparation to mixing: while it is -1, FxMixLoops skips the loop. Chains are
 * found through CFxGraph by their owner's address.
 */
#include "audio/mmdriver/effects/FxProcessing.h"

#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/effects/FxGraph.h"
#include "audio/mmdriver/effects/FxLoop.h"

namespace {

CFxChain* InsertChain(int key)
{
  CAudFxInsertDict* inserts = CAudTransport::m_pFxInserts;
  IFxInsert* insert = nullptr;
  if (!inserts || !inserts->Lookup(key, &insert) || !insert)
    return nullptr;
  return CFxGraph::LookupChain(insert);
}

// The loop when it is one of ours (its chain is known), else null.
CFxLoop* OurLoop(IFxLoop* loop)
{
  return loop && CFxGraph::LookupChain(loop) ? static_cast<CFxLoop*>(loop) : nullptr;
}

}  // namespace

bool FxTrackHasInsert(int key)
{
  // This holds for a chain that is not built too; FxFeedInserts checks that separately.
  CFxChain* chain = InsertChain(key);
  return chain && chain->GetCount() > 0;
}

HRESULT FxFeedInserts(CAudMixer* mixer, int buffer, short* scratch)
{
  const int voices = mixer->GetNumVoices(buffer);
  int lastKey = -1;
  CFxChain* chain = nullptr;
  for (int v = 0; v < voices; ++v) {
    const int key = mixer->GetVoiceTrackNum(buffer, v);
    if (key < 0 || key >= kFxReturnKeyBase)
      continue;
    // The lookup is repeated only when the key changes: voices with keys 3, 3, 5 need two.
    if (key != lastKey) {
      chain = InsertChain(key);
      lastKey = key;
    }
    if (!chain || chain->GetCount() == 0 || !chain->IsBuilt())
      continue;
    const ::Range range = mixer->GetVoiceBufRange(v);
    const long bytes = range.to - range.from;
    if (bytes <= 0)
      continue;
    char* data = reinterpret_cast<char*>(mixer->GetVoiceBufPtr(buffer, v)) + range.from;
    // Source and destination are the same memory, and the capacity equals the input size, so the
    // renderer refuses output longer than the input.
    const HRESULT hr = chain->Push(data, bytes, data, bytes, scratch);
    if (FAILED(hr))
      return hr;
  }
  return S_OK;
}

void FxPrepareLoops(const FxLoopBuffers& loops, const FxOutputs& outputs, void* voiceMemory,
                    int voiceBytes)
{
  // Outputs without a mixer take no slots, matching the voice list built in FxMixLoops: two mixers
  // of 16 voices give 32.
  int voices = 0;
  for (int o = 0; o < outputs.count; ++o)
    if (outputs.mixers[o])
      voices += outputs.voicesPerOutput;
  if (voices > kWaveMixMaxVoices)
    voices = kWaveMixMaxVoices;
  for (int k = 0; k < kFxMaxLoops; ++k) {
    CFxLoop* loop = OurLoop(loops.loops ? loops.loops[k] : nullptr);
    if (!loop)
      continue;
    // Stays -1 unless every step below succeeds, since the real index is stored last.
    loop->SetFirstReturnVoice(-1);
    const int output = loop->GetReturnChannel();
    CFxChain* chain = loop->Chain();
    if (output < 0 || output >= outputs.count || !outputs.mixers[output] || !chain->IsBuilt() ||
        voices == 0)
      continue;
    CAudMixer* returns = outputs.mixers[output];
    const int first = returns->GetNumSubMixVoices();
    returns->ReserveMoreSubMixVoices(kFxReturnKeyBase + k, chain->GetOutputChannels());
    // The voice count shows whether the reservation worked: with 2 voices already reserved and a
    // stereo chain it must now be 4, and the returns are voices 2 and 3.
    if (returns->GetNumSubMixVoices() != first + chain->GetOutputChannels())
      continue;  // the output's mixer had no room left for the returns
    CAudMixer* mixer = loop->Mixer();
    if (FAILED(mixer->Realloc(chain->GetSourceChannels(), voices, 1, 0)))
      continue;
    mixer->SetVoiceMemory(0, voiceMemory, voiceBytes);
    mixer->SetVolPan(const_cast<AudVolPan*>(loops.controllers->channelSend[k]),
                     WaveControllerTable::Channels);
    mixer->Reset();
    loop->SetFirstReturnVoice(first);
  }
}

HRESULT FxMixLoops(const FxLoopBuffers& loops, const FxOutputs& outputs, int buffer,
                   void* voiceMemory)
{
  uint32_t words[kWaveMixMaxVoices];
  int count = 0;
  for (int o = 0; o < outputs.count; ++o) {
    const CAudMixer* mixer = outputs.mixers[o];
    if (!mixer)
      continue;
    // Takes an output whole or not at all, which keeps count within the array.
    if (count + outputs.voicesPerOutput > kWaveMixMaxVoices)
      break;
    const WaveMix* mix = mixer->GetWaveMix(buffer);
    // With 2 reserved, 5 voices in the mix and 8 per output, slots 0 and 1 are silent, 2 to 4
    // carry their words and 5 to 7 are silent.
    const int reserved = mixer->GetNumSubMixVoices();
    // Every slot of the output, so that voice i of the list is the i-th
    // voice buffer of the block's memory; returns never feed a send.
    for (int v = 0; v < outputs.voicesPerOutput; ++v)
      words[count++] = mix && v >= reserved && v < mix->nVoices ? mix->voiceWords[v]
                                                                 : kWaveMixSilentVoice;
  }
  const WaveControllerTable* table = loops.controllers;
  for (int k = 0; k < kFxMaxLoops; ++k) {
    CFxLoop* loop = OurLoop(loops.loops ? loops.loops[k] : nullptr);
    if (!loop || !loop->Chain()->IsBuilt() || loop->GetFirstReturnVoice() < 0)
      continue;
    const int output = loop->GetReturnChannel();
    if (output < 0 || output >= outputs.count || !outputs.mixers[output])
      continue;
    CAudMixer* returns = outputs.mixers[output];
    const int samples = returns->GetVoiceBufLen(buffer);
    if (samples <= 0)
      continue;
    CAudMixer* mixer = loop->Mixer();
    mixer->SetVoiceMemory(0, voiceMemory, returns->GetVoiceBytes());
    // The mode is read for each block, so a switch between pre and post fader takes effect at the
    // next one.
    if (loop->GetPostFader()) {
      AudVolPan* post = loop->PostFaderTable();
      for (int t = 0; t < CFxLoop::kTracks; ++t) {
        // Multiplies before dividing to keep precision: a track at 100 with a send of 64 gives
        // 6400 / 127 = 50. The pan is the send's own.
        post[t].volume = static_cast<int16_t>(table->channel[t].volume *
                                              table->channelSend[k][t].volume / 127);
        post[t].pan = table->channelSend[k][t].pan;
      }
      mixer->SetVolPan(post, CFxLoop::kTracks);
    } else {
      mixer->SetVolPan(const_cast<AudVolPan*>(table->channelSend[k]), WaveControllerTable::Channels);
    }
    HRESULT hr = mixer->SetVoiceTrkVel(0, words, count < mixer->GetMaxVoices() ? count : mixer->GetMaxVoices());
    if (SUCCEEDED(hr))
      hr = mixer->Mix(loops.work, 0, 0, samples);
    if (FAILED(hr))
      return hr;
    // Two bytes per 16-bit sample: 1024 samples in stereo make 4096 bytes.
    const long bytes = static_cast<long>(samples) * mixer->GetNumChannels() * 2;
    // The capacity is one voice buffer, so the right plane of a stereo result lands in the voice
    // after the first return voice.
    hr = loop->Chain()->Push(loops.work, bytes,
                             returns->GetVoiceBufPtr(buffer, loop->GetFirstReturnVoice()),
                             returns->GetVoiceBytes(), loops.scratch);
    if (FAILED(hr))
      return hr;
  }
  return S_OK;
}

void FxFlushChains()
{
  // The dictionary lock is held until the last chain has been flushed.
  CFxGraph::ForEachChain([](CFxChain* chain) { chain->Flush(); });
}
