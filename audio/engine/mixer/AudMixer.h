// CAudMixer: turns the clips of a set of audio tracks into 16-bit output for
// one stretch of song time.
//
// A mixer holds one or more mix buffers; each has its own voice buffers (a
// voice is one clip, or a run of clips of one track that share a level) and
// its own mix record (WaveMix). Filling the voices is one step, done by
// Flatten from the tracks or by the caller itself (SetVoiceTrkVel); Mix then
// sums a buffer's voices into the output with the voice-summing routine.
//
// Offline mode (no VolPan table): every voice's level and pan are fixed when
// the voices are filled. Real-time mode (SetVolPan with the driver's table):
// each voice carries a voice word, (gain << 16) | key, and Mix looks the
// key's current volume and pan up in the table on every call, so fader moves
// are heard at once.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "audio/engine/AudApi.h"
#include "audio/engine/mixing/AudVolPan.h"
#include "audio/engine/mixing/WaveMix.h"
#include "util/containers/Range.h"
#include "util/containers/TypedDict.h"
#include "util/containers/TypedSet.h"

class CAudTrack;

// Gain part of the voice word of a reserved sub-mix voice: full gain, the
// caller's key in the low 16 bits.
const uint32_t kMixSubMixGain = 0x7FFF0000u;

// A pan kept to the mixer's scale, 0..127.
inline int AudClampPan(int pan)
{
  return pan < 0 ? 0 : (pan > 127 ? 127 : pan);
}

class VLWAUD_API CAudMixer
{
public:
  // The live volume and pan of one key, owned by the driver.
  typedef AudVolPan VolPan;
  // Entries a VolPan table needs to cover every key a voice word can carry.
  enum { AllKeys = 0x10000 };

  // A stretch of song time to flatten, played repeat times in a row.
  struct Range
  {
    long start;
    long end;
    long repeat;
  };

  CAudMixer(int channels, int maxVoices, int buffers, int voiceBytes, int poly);
  ~CAudMixer();
  CAudMixer(const CAudMixer&) = delete;
  CAudMixer& operator=(const CAudMixer&) = delete;

  // On the library's heap; new gives null when memory is short.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // Frees everything and sets the mixer up anew. The voices are limited to
  // twice the engine's track count (unless that is unlimited) and to the
  // voices a mix record holds. voiceBytes 0: the caller supplies the voice
  // memory (SetVoiceMemory). 0, E_INVALIDARG for channels other than 1 or 2
  // or no buffer, or E_OUTOFMEMORY (the mixer then has no buffer).
  HRESULT Realloc(int channels, int maxVoices, int buffers, int voiceBytes);

  // count voice buffers of bytes each (rounded up to whole pages, the
  // rounded size stored in rounded when given), in one committed read-write
  // block; null when memory is short.
  static void* AllocVoiceMemory(int count, int bytes, int* rounded);
  // Releases a block of AllocVoiceMemory; null is ignored. Always 1.
  static int FreeVoiceMemory(void* memory);

  // Gives buffer the caller's voice memory (maxVoices buffers of voiceBytes
  // each, kept by the caller). Memory the mixer owned is freed first and
  // every buffer loses its voices. 0, or E_INVALIDARG for a buffer out of
  // range or a negative size.
  HRESULT SetVoiceMemory(int buffer, void* memory, int voiceBytes);

  // Starts a new playback: no voices, no reserved sub-mix voices, silent
  // voice memory, levels cleared.
  void Reset();

  // Reserves n more voices at the start of every buffer for returns the
  // caller feeds itself, each with the voice word kMixSubMixGain | key. Always 1.
  int ReserveMoreSubMixVoices(int key, int n);

  // Reads the clips sounding in the ranges (played one after the other)
  // into the buffer's voices, after the reserved sub-mix voices. The tracks
  // are taken in key order, or in the order of keys when given (keys absent
  // from tracks are skipped). A track without output channel, archived, or
  // muted while muted tracks are not read gives no voice; at most
  // AudGetMaxTracks() tracks are mixed. 0, or E_INVALIDARG for a buffer out
  // of range or without voice memory, a range that ends before it starts or
  // repeats less than once, or ranges that are empty or longer together
  // than a voice buffer holds (nothing is touched then). Null tracks leave
  // only the reserved voices.
  HRESULT Flatten(int buffer, CDict<int, CAudTrack*>* tracks, CSet<int>* keys, const Range* ranges,
                  int nRanges);
  HRESULT Flatten(int buffer, CDict<int, CAudTrack*>* tracks, const Range* ranges, int nRanges);
  // The one range {start, start + length, 1}.
  HRESULT Flatten(int buffer, CDict<int, CAudTrack*>* tracks, long start, long length);
  HRESULT Flatten(int buffer, CDict<int, CAudTrack*>* tracks, int start, int length)
  {
    return Flatten(buffer, tracks, static_cast<long>(start), static_cast<long>(length));
  }

  // Real-time mode only (else E_UNEXPECTED): the buffer's voices become the
  // count given voice words, each voice the whole voice buffer long. 0, or
  // E_INVALIDARG for a buffer out of range or more words than voices.
  HRESULT SetVoiceTrkVel(int buffer, const uint32_t* words, int count);

  // Sums samples [start, start + count) of the buffer's voices into out
  // (count frames of 32 bits for stereo, count 16-bit samples for mono).
  // 0 mixed, 1 no voices (silence written), or E_INVALIDARG for a buffer out
  // of range, a null output or samples beyond the voice buffers.
  HRESULT Mix(void* out, int buffer, int start, int count);
  // All samples of the buffer's voices.
  HRESULT Mix(void* out, int buffer);

  // Real-time mode when set. table must cover every key the voices carry:
  // keys at or beyond entries are silent.
  void SetVolPan(VolPan* table, int entries = AllKeys)
  {
    m_pVolPan = table;
    m_nVolPanEntries = table ? entries : 0;
  }
  VolPan* GetVolPan() const { return m_pVolPan; }
  int IsRealtime() const { return m_pVolPan != nullptr; }

  // null for a buffer out of range.
  WaveMix* GetWaveMix(int buffer) const;
  int GetNumChannels() const { return m_nChannels; }
  int GetNumBuffers() const { return m_nBuffers; }
  int GetMaxVoices() const { return m_nMaxVoices; }
  int GetVoiceBytes() const { return m_nVoiceBytes; }
  // The key of the voice's word; -1 out of range.
  int GetVoiceTrackNum(int buffer, int voice) const;
  // The bytes of the voice's buffer that the last Flatten filled.
  ::Range GetVoiceBufRange(int voice) const;
  // null out of range or without voice memory.
  int16_t* GetVoiceBufPtr(int buffer, int voice) const;
  // Samples to mix of the buffer (its record's sample count); 0 out of range.
  int GetVoiceBufLen(int buffer) const;
  int GetNumVoices(int buffer) const;
  int GetNumSubMixVoices() const { return m_nSubMixVoices; }

  // Offline mode: the forced volume (-1 none) replaces every track's volume
  // and pan, the forced pan taking the pan's place (centre while it is -1).
  void SetForcedVol(int volume) { m_nForcedVol = volume; }
  void SetForcedPan(int pan) { m_nForcedPan = pan; }
  int GetPoly() const { return m_bPoly; }
  void SetPoly(int poly) { m_bPoly = poly; }
  int GetReadMutedTracks() const { return m_bReadMutedTracks; }
  void SetReadMutedTracks(int read) { m_bReadMutedTracks = read; }

private:
  void freeAll();
  bool isBuffer(int buffer) const { return buffer >= 0 && buffer < m_nBuffers; }
  int16_t* voiceBuffer(int buffer, int voice) const;
  // Real-time mode: the level table from the buffer's voice words and the
  // keys' current volume and pan; true when an entry changed.
  bool refreshLevels(const WaveMix& mix);
  uint32_t realtimeLevel(int voice, uint32_t word) const;
  // Flatten's work on one track; advances *nextVoice.
  void flattenTrack(int buffer, int key, CAudTrack* track, const Range* ranges, int nRanges,
                    long totalBytes, int* nextVoice, bool* levelChanged);

  WaveMix* m_pMix;               // one record per buffer, page-allocated
  int m_nBuffers;
  int m_nLastVoices;             // -1 after Reset
  int16_t** m_ppVoiceMem;        // per buffer: its maxVoices voice buffers
  int m_bOwnsVoiceMem;
  void* m_pOwnedVoiceMem;        // the block behind m_ppVoiceMem when owned
  ::Range* m_pVoiceRanges;       // per voice, of the buffer last flattened
  int m_nChannels;
  int m_nMaxVoices;
  int m_nVoiceBytes;
  int m_nForcedVol;
  int m_nForcedPan;
  int m_bPoly;
  int m_bReadMutedTracks;
  int m_nSubMixVoices;
  VolPan* m_pVolPan;
  int m_nVolPanEntries;
  WaveMixRoutine m_pfnMix;       // WaveMix_Stereo or WaveMix_Mono
  uint32_t m_levels[kWaveMixMaxVoices];
  CRITICAL_SECTION m_cs;
};
