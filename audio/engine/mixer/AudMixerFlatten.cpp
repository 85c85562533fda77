// CAudMixer::Flatten: reads the clips that sound in a stretch of song time
// into voice buffers, one voice per clip or per run of clips of one track
// that share a clip volume, and gives each voice its level (offline) or its
// voice word (real time).
#include "audio/engine/mixer/AudMixer.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixer/SectionLock.h"
#include "audio/engine/mixing/MixLevels.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

// velPlus moves the clip volume in steps of 256, and the clamp keeps the sum within 0..32767:
// volume 26575 with velPlus 30 makes 34255, which becomes 32767.
int ClipGain(int clipVolume, int velPlus)
{
  long gain = static_cast<long>(clipVolume) + 256L * velPlus;
  if (gain < 0)
    gain = 0;
  if (gain > kClipVolumeMax)
    gain = kClipVolumeMax;
  return static_cast<int>(gain);
}

// The gain must not exceed 0x7FFF, as ClipGain ensures, and only the low 16 bits of the key
// survive: gain 26575 with key 3 gives 0x67CF0003.
uint32_t VoiceWord(int gain, int key)
{
  return (static_cast<uint32_t>(gain) << 16) | (static_cast<uint32_t>(key) & 0xFFFFu);
}

} // namespace

HRESULT CAudMixer::Flatten(int buffer, CDict<int, CAudTrack*>* tracks, const Range* ranges,
                           int nRanges)
{
  return Flatten(buffer, tracks, nullptr, ranges, nRanges);
}

HRESULT CAudMixer::Flatten(int buffer, CDict<int, CAudTrack*>* tracks, long start, long length)
{
  const Range range = {start, start + length, 1};
  return Flatten(buffer, tracks, nullptr, &range, 1);
}

HRESULT CAudMixer::Flatten(int buffer, CDict<int, CAudTrack*>* tracks, CSet<int>* keys,
                           const Range* ranges, int nRanges)
{
  if (!isBuffer(buffer) || !m_ppVoiceMem[buffer] || !ranges || nRanges < 1)
    return AudSetHR(E_INVALIDARG);
  // Counted in 64 bits, so that a large repeat does not wrap a 32-bit product and slip past the
  // size test.
  long long total = 0;
  for (int i = 0; i < nRanges; ++i) {
    if (ranges[i].end < ranges[i].start || ranges[i].repeat < 1)
      return AudSetHR(E_INVALIDARG);
    total += static_cast<long long>(ranges[i].end - ranges[i].start) * ranges[i].repeat;
  }
  // total counts samples of two bytes each. Passing this test also means that 2 * total fits the
  // long handed to flattenTrack.
  if (total <= 0 || 2 * total > m_nVoiceBytes)
    return AudSetHR(E_INVALIDARG);

  // The reserved voices come first and are left as they are; tracks fill the voices behind them.
  int nextVoice = m_nSubMixVoices;
  bool levelChanged = false;
  const int maxTracks = AudGetMaxTracks();
  int mixedTracks = 0;
  const int count = !tracks ? 0 : (keys ? keys->GetCount() : tracks->GetCount());
  for (int i = 0; i < count && nextVoice < m_nMaxVoices; ++i) {
    int key = 0;
    CAudTrack* track = nullptr;
    if (keys) {
      key = keys->GetAt(i);
      if (!tracks->Lookup(key, &track))
        continue;
    } else {
      tracks->GetAt(i, &key, &track);
    }
    // Gives the streaming thread room while long blocks are flattened.
    ::Sleep(1);
    if (!track || mixedTracks >= maxTracks || track->GetOutputChannel() < 0 || track->IsArchive())
      continue;
    if (track->IsMute() && !m_bReadMutedTracks)
      continue;
    // Offline the level is fixed here, so a track at volume 0, or a muted one even when muted
    // tracks are read, would only use up voices. A forced volume overrides both, and in real time
    // the table decides at mix time.
    if (!IsRealtime() && m_nForcedVol == -1 && (track->IsMute() || track->GetVolume() == 0))
      continue;
    // A track counts towards the limit even when none of its clips sounds in the ranges.
    ++mixedTracks;
    flattenTrack(buffer, key, track, ranges, nRanges, static_cast<long>(2 * total), &nextVoice,
                 &levelChanged);
  }

  CSectionLock lock(&m_cs);
  WaveMix& record = m_pMix[buffer];
  record.nSamples = static_cast<int32_t>(total);
  record.nVoices = nextVoice;
  record.pRead = nextVoice > 0 ? voiceBuffer(buffer, nextVoice - 1) : nullptr;
  // A change not yet mixed stays marked.
  if (levelChanged || nextVoice != m_nLastVoices)
    record.bChanged = 1;
  // One count serves all buffers, so the next Flatten compares with this one whichever buffer it
  // fills. The -1 left by Reset makes the first Flatten count as a change.
  m_nLastVoices = nextVoice;
  return S_OK;
}

// Handles the ranges in turn, each with a fresh node list. Nodes are gathered into an open voice,
// and *nextVoice moves on only when that voice is closed, so it always names the first free voice.
void CAudMixer::flattenTrack(int buffer, int key, CAudTrack* track, const Range* ranges,
                             int nRanges, long totalBytes, int* nextVoice, bool* levelChanged)
{
  CAudTrackImp* imp = track->GetImp();
  if (!imp)
    return;
  const bool realtime = IsRealtime() != 0;
  const bool hasInsert = realtime && CAudTransport::m_pFxInserts
                         && CAudTransport::m_pFxInserts->Lookup(key, nullptr);
  int volume = track->GetVolume();
  int pan = track->GetPan();
  if (m_nForcedVol != -1) {
    volume = m_nForcedVol;
    pan = m_nForcedPan == -1 ? kMixPanCentre : m_nForcedPan;
  }
  // With one output channel every entry carries the centre, so a pan move alone does not mark the
  // levels as changed.
  pan = m_nChannels == 1 ? kMixPanCentre : AudClampPan(pan);
  const int velPlus = track->GetVelPlus();
  const bool poly = m_bPoly && track->IsPolyphonic();

  long rangeOffset = 0;  // bytes into the voice buffers where the range begins
  for (int r = 0; r < nRanges && *nextVoice < m_nMaxVoices; ++r) {
    const Range& range = ranges[r];
    const long rangeSamples = range.end - range.start;
    imp->SetPlayPosition(range.start);
    // More nodes than the node list holds: the first ones are flattened.
    if (poly)
      imp->PreparePoly(range.start, range.end);
    else
      imp->PrepareMono(range.start, range.end);
    const CAudTrackImp::CPlayNodes& nodes = imp->GetPlayNodes();

    if (nodes.IsEmpty() && hasInsert) {
      // A voice of silence keeps the insert's effect chain fed.
      const int before = track->IndexForSampleGE(range.end) - 1;
      const CAudEvent* clip = before >= 0 ? track->GetAt(before) : nullptr;
      // Without a clip the gain comes from velPlus alone, and is 0 when that is 0 or negative.
      const int gain = ClipGain(clip ? clip->GetVolume() : 0, velPlus);
      const int voice = (*nextVoice)++;
      // All of it: what an earlier flatten left there must not sound.
      std::memset(voiceBuffer(buffer, voice), 0, totalBytes);
      m_pMix[buffer].voiceWords[voice] = VoiceWord(gain, key);
      m_pVoiceRanges[voice].from = rangeOffset;
      m_pVoiceRanges[voice].to = totalBytes;
    }

    // A voice stays open only when the next node has a clip to add to it, so the skip of nodes
    // without a clip never leaves one unfinished.
    bool voiceOpen = false;
    int voice = -1;
    for (int n = 0; n < nodes.GetCount(); ++n) {
      const AudFlatNode* node = nodes[n];
      const CAudEvent* clip = node->entry ? node->entry->pEvent : nullptr;
      if (!clip)
        continue;
      const int clipVolume = clip->GetVolume();
      const int gain = ClipGain(clipVolume, velPlus);
      // For a range starting at sample 1000 with rangeOffset 4000, a node at sample 1500 lands at
      // byte 5000.
      const long byteOffset = rangeOffset + 2 * (node->start - range.start);
      const long dataBytes = 2 * (node->end - node->start);
      if (!voiceOpen) {
        uint32_t levelEntry = 0;
        if (!realtime) {
          // Scaled gains up to 258 truncate to level 0, such as gain 512 at volume 64; such a clip
          // takes no voice.
          const int level = MixLevelIndex(gain, volume);
          if (level == 0)
            continue;
          levelEntry = MakeMixLevelEntry(level, pan);
        }
        if (*nextVoice >= m_nMaxVoices)
          break;
        voice = *nextVoice;
        // Cleared over all ranges, not just this one, because the gaps around the clips are summed
        // too.
        std::memset(voiceBuffer(buffer, voice), 0, totalBytes);
        m_pMix[buffer].voiceWords[voice] = VoiceWord(gain, key);
        if (!realtime && m_levels[voice] != levelEntry) {
          m_levels[voice] = levelEntry;
          *levelChanged = true;
        }
        // With an insert the voice's range also takes in the silence around its clips, up to the
        // end of the buffer.
        m_pVoiceRanges[voice].from = hasInsert ? rangeOffset : byteOffset;
        voiceOpen = true;
      }

      int16_t* at = voiceBuffer(buffer, voice) + byteOffset / 2;
      const long clipStart = node->entry->GetStart();
      // A failed read becomes silence, whatever it may have written before failing.
      if (!clip->GetWaveData(node->start - clipStart, node->end - clipStart, at))
        std::memset(at, 0, dataBytes);
      // The clip is read once and copied for the other passes: with 1000 samples and repeat 3, to
      // 1000 and 2000 samples further on.
      for (long k = 1; k < range.repeat; ++k)
        std::memcpy(at + k * rangeSamples, at, dataBytes);
      const long dataEnd = byteOffset + dataBytes + (range.repeat - 1) * 2 * rangeSamples;

      // The next node shares the voice when it has the same clip volume and
      // does not overlap this one.
      const AudFlatNode* next = nodes[n + 1];
      const CAudEvent* nextClip = next && next->entry ? next->entry->pEvent : nullptr;
      // A voice has a single level, hence the equal volumes; and reading an overlapping clip into
      // the same buffer would overwrite samples instead of adding to them.
      const bool shares = nextClip && nextClip->GetVolume() == clipVolume && next->start >= node->end;
      if (!shares) {
        m_pVoiceRanges[voice].to = hasInsert ? totalBytes : dataEnd;
        ++*nextVoice;
        voiceOpen = false;
      }
    }
    rangeOffset += 2 * rangeSamples * range.repeat;
  }
}
