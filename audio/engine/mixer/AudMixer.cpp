// CAudMixer: memory, reset, caller-fed voices and mixing. Filling the voices
// from the tracks is in AudMixerFlatten.cpp.
#include "audio/engine/mixer/AudMixer.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixer/SectionLock.h"
#include "audio/engine/mixing/MixLevels.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/transport/TransportTracks.h"
#include "util/memory/UtilHeap.h"

namespace {

// AudGetMaxTracks() when the engine sets no limit.
const int kUnlimitedTracks = 0x7FFFFFFF;

long SystemPageSize()
{
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  // AllocVoiceMemory divides by this value, so it must never be 0.
  return info.dwPageSize > 0 ? static_cast<long>(info.dwPageSize) : 4096;
}

} // namespace

// Being noexcept, it may return null, and the new expression then yields null without running the
// constructor.
void* CAudMixer::operator new(size_t size) noexcept
{
  return UtilAlloc(size);
}

void CAudMixer::operator delete(void* block) noexcept
{
  UtilFree(block);
}

CAudMixer::CAudMixer(int channels, int maxVoices, int buffers, int voiceBytes, int poly)
    : m_pMix(nullptr), m_nBuffers(0), m_nLastVoices(-1), m_ppVoiceMem(nullptr),
      m_bOwnsVoiceMem(0), m_pOwnedVoiceMem(nullptr), m_pVoiceRanges(nullptr), m_nChannels(0),
      m_nMaxVoices(0), m_nVoiceBytes(0), m_nForcedVol(-1), m_nForcedPan(-1), m_bPoly(poly),
      m_bReadMutedTracks(0), m_nSubMixVoices(0), m_pVolPan(nullptr), m_nVolPanEntries(0),
      m_pfnMix(nullptr), m_levels()
{
  // The section must exist before Realloc, whose final Reset enters it. A failed Realloc leaves a
  // mixer without buffers, voices or mix memory; the constructor cannot return that result.
  InitializeCriticalSection(&m_cs);
  Realloc(channels, maxVoices, buffers, voiceBytes);
}

CAudMixer::~CAudMixer()
{
  freeAll();
  DeleteCriticalSection(&m_cs);
}

void CAudMixer::freeAll()
{
  if (m_pMix)
    ::VirtualFree(m_pMix, 0, MEM_RELEASE);
  m_pMix = nullptr;
  // Memory handed in through SetVoiceMemory stays the caller's: just the table of pointers to it
  // is freed.
  if (m_bOwnsVoiceMem)
    FreeVoiceMemory(m_pOwnedVoiceMem);
  m_pOwnedVoiceMem = nullptr;
  m_bOwnsVoiceMem = 0;
  UtilFree(m_ppVoiceMem);
  m_ppVoiceMem = nullptr;
  UtilFree(m_pVoiceRanges);
  m_pVoiceRanges = nullptr;
  m_nBuffers = 0;
  m_nMaxVoices = 0;
  m_nVoiceBytes = 0;
}

HRESULT CAudMixer::Realloc(int channels, int maxVoices, int buffers, int voiceBytes)
{
  // The old memory goes before the arguments are checked, so a refused call also leaves the mixer
  // empty.
  freeAll();
  if ((channels != 1 && channels != 2) || buffers < 1 || maxVoices < 0 || voiceBytes < 0)
    return AudSetHR(E_INVALIDARG);
  m_nChannels = channels;
  const int maxTracks = AudGetMaxTracks();
  // At most two voices per track: a limit of 8 tracks caps the voices at 16. Testing for the
  // unlimited value first also keeps the doubling from overflowing.
  if (maxTracks != kUnlimitedTracks && maxVoices > 2 * maxTracks)
    maxVoices = maxTracks > 0 ? 2 * maxTracks : 0;
  // The level table and the mix record hold one entry per voice.
  if (maxVoices > kWaveMixMaxVoices)
    maxVoices = kWaveMixMaxVoices;

  m_ppVoiceMem = static_cast<int16_t**>(UtilAllocZero(sizeof(int16_t*) * buffers));
  if (!m_ppVoiceMem) {
    freeAll();
    return AudSetHR(E_OUTOFMEMORY);
  }
  m_nBuffers = buffers;
  m_nMaxVoices = maxVoices;
  // With voiceBytes 0 the table entries stay null until SetVoiceMemory fills them.
  if (voiceBytes > 0 && maxVoices > 0) {
    int rounded = 0;
    m_pOwnedVoiceMem = AllocVoiceMemory(buffers * maxVoices, voiceBytes, &rounded);
    if (!m_pOwnedVoiceMem) {
      freeAll();
      return AudSetHR(E_OUTOFMEMORY);
    }
    m_bOwnsVoiceMem = 1;
    m_nVoiceBytes = rounded;
    // One block holds the buffers one after another, each with maxVoices voices: with 8 voices of
    // 4096 bytes, buffer 1 starts at byte 32768.
    for (int i = 0; i < buffers; ++i)
      m_ppVoiceMem[i] = reinterpret_cast<int16_t*>(static_cast<char*>(m_pOwnedVoiceMem)
                                                   + static_cast<size_t>(i) * maxVoices * rounded);
  }
  m_pfnMix = channels == 2 ? WaveMix_Stereo : WaveMix_Mono;
  m_pMix = static_cast<WaveMix*>(
    ::VirtualAlloc(nullptr, sizeof(WaveMix) * buffers, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  // The extra entry keeps the request above 0 bytes when there are no voices.
  m_pVoiceRanges = static_cast<::Range*>(UtilAllocZero(sizeof(::Range) * (maxVoices + 1)));
  if (!m_pMix || !m_pVoiceRanges) {
    freeAll();
    return AudSetHR(E_OUTOFMEMORY);
  }
  Reset();
  return S_OK;
}

void* CAudMixer::AllocVoiceMemory(int count, int bytes, int* rounded)
{
  if (count <= 0 || bytes <= 0)
    return nullptr;
  const long page = SystemPageSize();
  // Rounded up to whole pages, so that each voice starts on a page boundary: with 4096-byte pages,
  // 5000 becomes 8192 and 4096 stays. The 64-bit type keeps the sum and the total from
  // overflowing.
  const long long size = (static_cast<long long>(bytes) + page - 1) / page * page;
  // The total must fit the 32-bit address space of the product.
  if (size * count > 0x7FFFFFFFLL)
    return nullptr;
  if (rounded)
    *rounded = static_cast<int>(size);
  return ::VirtualAlloc(nullptr, static_cast<SIZE_T>(size * count), MEM_COMMIT | MEM_RESERVE,
                        PAGE_READWRITE);
}

int CAudMixer::FreeVoiceMemory(void* memory)
{
  if (memory)
    ::VirtualFree(memory, 0, MEM_RELEASE);
  return 1;
}

HRESULT CAudMixer::SetVoiceMemory(int buffer, void* memory, int voiceBytes)
{
  if (!isBuffer(buffer) || voiceBytes < 0)
    return AudSetHR(E_INVALIDARG);
  CSectionLock lock(&m_cs);
  // The mixer's own memory is one block for all buffers, so the first call drops it for every
  // buffer, and each of them then needs memory from its own call.
  if (m_bOwnsVoiceMem) {
    FreeVoiceMemory(m_pOwnedVoiceMem);
    m_pOwnedVoiceMem = nullptr;
    m_bOwnsVoiceMem = 0;
    for (int i = 0; i < m_nBuffers; ++i) {
      m_ppVoiceMem[i] = nullptr;
      // A buffer without memory has no voices to mix.
      m_pMix[i].nVoices = 0;
    }
  }
  // The memory must hold m_nMaxVoices voices of voiceBytes each, because Reset clears that much.
  // It remains the caller's; with null, Mix gives silence for this buffer.
  m_ppVoiceMem[buffer] = static_cast<int16_t*>(memory);
  // The voice size is common to the whole mixer and replaces the stride of every record, so all
  // buffers must be laid out with the same size.
  m_nVoiceBytes = voiceBytes;
  for (int i = 0; i < m_nBuffers; ++i)
    m_pMix[i].voiceStride = voiceBytes;
  return S_OK;
}

void CAudMixer::Reset()
{
  if (!m_pMix)
    return;
  CSectionLock lock(&m_cs);
  // No voice count equals -1, so the next SetVoiceTrkVel marks its record as changed.
  m_nLastVoices = -1;
  m_nSubMixVoices = 0;
  std::memset(m_levels, 0, sizeof m_levels);
  std::memset(m_pMix, 0, sizeof(WaveMix) * m_nBuffers);
  std::memset(m_pVoiceRanges, 0, sizeof(::Range) * (m_nMaxVoices + 1));
  for (int i = 0; i < m_nBuffers; ++i) {
    if (m_ppVoiceMem[i])
      std::memset(m_ppVoiceMem[i], 0, static_cast<size_t>(m_nVoiceBytes) * m_nMaxVoices);
    WaveMix& mix = m_pMix[i];
    mix.voiceStride = m_nVoiceBytes;
    mix.bClip = theAudCfg.m_bClipMix ? 1 : 0;
    mix.pfnEntry = m_pfnMix;
    mix.pRoutine = nullptr;
    // The records share one level table, which refreshLevels rewrites for the buffer about to be
    // mixed.
    mix.pLevels = m_levels;
  }
}

int CAudMixer::ReserveMoreSubMixVoices(int key, int n)
{
  if (n <= 0)
    return 1;
  // New voices follow those already reserved: with 4 reserved, n = 2 takes voices 4 and 5 in each
  // buffer. What exceeds m_nMaxVoices is dropped, and the result is still 1.
  int reserved = m_nSubMixVoices + n;
  if (reserved > m_nMaxVoices)
    reserved = m_nMaxVoices;
  // The gain sits in the upper 16 bits and the key in the lower 16, as realtimeLevel takes them
  // apart.
  const uint32_t word = kMixSubMixGain | (static_cast<uint32_t>(key) & 0xFFFFu);
  for (int i = 0; i < m_nBuffers; ++i)
    for (int v = m_nSubMixVoices; v < reserved; ++v)
      m_pMix[i].voiceWords[v] = word;
  m_nSubMixVoices = reserved;
  return 1;
}

int16_t* CAudMixer::voiceBuffer(int buffer, int voice) const
{
  int16_t* memory = m_ppVoiceMem[buffer];
  if (!memory)
    return nullptr;
  // The stride is in bytes, hence the step through char*. The indexes are not checked here;
  // callers must have done so.
  return reinterpret_cast<int16_t*>(reinterpret_cast<char*>(memory)
                                    + static_cast<size_t>(voice) * m_nVoiceBytes);
}

HRESULT CAudMixer::SetVoiceTrkVel(int buffer, const uint32_t* words, int count)
{
  if (!IsRealtime())
    return AudSetHR(E_UNEXPECTED);
  if (!isBuffer(buffer) || count < 0 || count > m_nMaxVoices || (count > 0 && !words))
    return AudSetHR(E_INVALIDARG);
  CSectionLock lock(&m_cs);
  WaveMix& mix = m_pMix[buffer];
  bool changed = count != m_nLastVoices;
  for (int v = 0; v < count; ++v) {
    if (mix.voiceWords[v] != words[v])
      changed = true;
    mix.voiceWords[v] = words[v];
  }
  // Bytes to 16-bit samples: a voice of 4096 bytes holds 2048.
  mix.nSamples = m_nVoiceBytes / 2;
  mix.nVoices = count;
  mix.pRead = count > 0 ? voiceBuffer(buffer, count - 1) : nullptr;
  // The flag is set here but not cleared, so a change waits for the next Mix even when a later
  // call brings the same words.
  if (changed)
    mix.bChanged = 1;
  m_nLastVoices = count;
  return S_OK;
}

uint32_t CAudMixer::realtimeLevel(int voice, uint32_t word) const
{
  // Tested before the word is taken apart, since its bits would otherwise pass for a key and a
  // gain.
  if (word == kWaveMixSilentVoice)
    return 0;
  const int key = static_cast<int>(word & 0xFFFFu);
  int gain = static_cast<int>(word >> 16);
  // This also covers a missing volume table, whose entry count is 0.
  if (key >= m_nVolPanEntries)
    return 0;
  bool muted = false;
  const bool isTrack = AudLookupPlayTrack(key, &muted);
  if (muted)
    gain = 0;
  const VolPan& volPan = m_pVolPan[key];
  int level = MixLevelIndex(gain, volPan.volume);
  if (m_nChannels == 1)
    return MakeMixLevelEntry(level, kMixPanCentre);
  int pan = AudClampPan(volPan.pan);
  if (!isTrack) {
    // An effect return feeds its left and right halves as a pair of
    // voices: the pan only turns down the side it leans away from.
    if (voice % 2 == 0) {
      // Even voices are the left halves, so a pair must start at an even index. A pan of 96 leaves
      // the left voice (128 - 96) / 64, or half its level, and the right voice all of it.
      // Multiplying first keeps the integer division from losing the fraction.
      if (pan > kMixPanCentre)
        level = level * (128 - pan) / 64;
      pan = kMixPanLeft;
    } else {
      if (pan < kMixPanCentre)
        level = level * pan / 64;
      pan = kMixPanRight;
    }
  }
  return MakeMixLevelEntry(level, pan);
}

bool CAudMixer::refreshLevels(const WaveMix& mix)
{
  bool changed = false;
  // Runs through all voices without stopping at the first difference, because the table must be
  // complete for the mix.
  for (int v = 0; v < mix.nVoices; ++v) {
    const uint32_t entry = realtimeLevel(v, mix.voiceWords[v]);
    if (entry != m_levels[v]) {
      m_levels[v] = entry;
      changed = true;
    }
  }
  return changed;
}

HRESULT CAudMixer::Mix(void* out, int buffer, int start, int count)
{
  // start and count are in samples of 2 bytes: in a voice of 4096 bytes, start 1024 with count
  // 1024 just fits. The sum is formed in 64 bits so that it cannot overflow.
  if (!isBuffer(buffer) || !out || start < 0 || count < 0
      || 2LL * (static_cast<long long>(start) + count) > m_nVoiceBytes)
    return AudSetHR(E_INVALIDARG);
  CSectionLock lock(&m_cs);
  WaveMix& record = m_pMix[buffer];
  if (record.nVoices <= 0 || !m_ppVoiceMem[buffer]) {
    std::memset(out, 0, static_cast<size_t>(count) * m_nChannels * sizeof(int16_t));
    // A success code other than S_OK: the output holds nothing but silence.
    return 1;
  }
  // The levels are worked out at each mix, so a volume, pan or mute changed since the last one is
  // heard without new voice words.
  if (IsRealtime() && refreshLevels(record))
    record.bChanged = 1;
  // The call works on a copy, so the record keeps the sample count the
  // voices were filled with.
  WaveMix call = record;
  call.nSamples = count;
  // The routine gets the last sample of the last voice, not the first: with 3 voices, start 0 and
  // count 512 this is sample 511 of voice 2.
  call.pRead = voiceBuffer(buffer, record.nVoices - 1) + start + count - 1;
  call.pOut = out;
  if (count > 0)
    call.pfnEntry(&call);
  record.pRead = call.pRead;
  record.pOut = out;
  record.bChanged = 0;
  return S_OK;
}

HRESULT CAudMixer::Mix(void* out, int buffer)
{
  if (!isBuffer(buffer))
    return AudSetHR(E_INVALIDARG);
  // Mixes as many samples as the voices were filled with.
  return Mix(out, buffer, 0, m_pMix[buffer].nSamples);
}

WaveMix* CAudMixer::GetWaveMix(int buffer) const
{
  // Points into m_pMix, which Realloc frees, so it must not be kept across that call.
  return isBuffer(buffer) ? &m_pMix[buffer] : nullptr;
}

int CAudMixer::GetVoiceTrackNum(int buffer, int voice) const
{
  if (!isBuffer(buffer) || voice < 0 || voice >= m_nMaxVoices)
    return -1;
  // The index is checked against the capacity, not the voices in use; an unused voice gives the
  // key its word still holds, 0 after Reset.
  return static_cast<int>(m_pMix[buffer].voiceWords[voice] & 0xFFFFu);
}

::Range CAudMixer::GetVoiceBufRange(int voice) const
{
  ::Range none = {0, 0};
  if (voice < 0 || voice >= m_nMaxVoices || !m_pVoiceRanges)
    return none;
  return m_pVoiceRanges[voice];
}

int16_t* CAudMixer::GetVoiceBufPtr(int buffer, int voice) const
{
  if (!isBuffer(buffer) || voice < 0 || voice >= m_nMaxVoices)
    return nullptr;
  return voiceBuffer(buffer, voice);
}

int CAudMixer::GetVoiceBufLen(int buffer) const
{
  return isBuffer(buffer) ? m_pMix[buffer].nSamples : 0;
}

int CAudMixer::GetNumVoices(int buffer) const
{
  return isBuffer(buffer) ? m_pMix[buffer].nVoices : 0;
}
