// CAudEvent: an audio clip, the unit of audio a song's tracks hold. A clip
// is a handle on a shared body of regions (CAudEventImp); editing rewrites
// the region list only, never a wave file. Every change runs the body's
// copy-on-write step first, so clones stay independent once edited.
//
// Results are 1 for success and 0 for failure with the cause in theAudHR,
// unless a comment says otherwise. Positions and lengths are samples.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/engine/AudApi.h"
#include "audio/engine/clips/AudEventImp.h"

class CFileRef;
struct IPitchAdviseSink;
struct IVariTimeStretch;

class VLWAUD_API CAudEvent
{
public:
  // The clip gain that leaves audio unchanged (scale 0..32767).
  enum { UnityVolume = 26575 };
  // Number of material types (kinds of audio for time stretching).
  enum { MaterialTypeCount = 14 };

  // A new clip: hot spot 0, no description, no body, unity volume,
  // material type 1. Null when out of memory.
  static CAudEvent* Create();
  // Drops the clip's hold on its body and frees it; null is ignored.
  static void Destroy(CAudEvent* clip);
  // A new handle on the same body with a copy of this clip's properties.
  CAudEvent* CreateClone() const;

  // Takes other's properties and shares its body.
  CAudEvent& operator=(const CAudEvent& other);
  int CopyData(const CAudEvent& other);
  // Makes *slot hold q: releases the body of the clip *slot held and adds a
  // reference to q's.
  static void PtrAssign(CAudEvent** slot, CAudEvent* q);

  long AddRef();
  // Destroys the body when its last reference goes.
  long Release();
  // The body's count, -1 without a body.
  long GetRefCount() const;

  long GetHotSpot() const { return m_lHotSpot; }
  void SetHotSpot(long hotSpot) { m_lHotSpot = static_cast<int32_t>(hotSpot); }
  int GetVolume() const { return m_nVolume; }
  void SetVolume(int volume) { m_nVolume = volume; }
  int GetMaterialType() const { return m_nMaterialType < 1 ? 0 : m_nMaterialType; }
  void SetMaterialType(int type) { m_nMaterialType = type; }
  // Never null: a clip without description reads "".
  const char* GetDescription() const { return m_pszDescription ? m_pszDescription : ""; }
  // Stores a copy of text (null empties it); 0 when out of memory.
  int SetDescription(const char* text);
  CAudEventImp* GetImp() const { return m_pImp; }
  CAudEventImp** GetImpRef() { return &m_pImp; }

  long GetDuration() const;
  // The rate of the clip's audio; the transport's rate for a clip without
  // a body or with silence only.
  long GetSampleRate() const;

  // The samples from..to-1 as 16-bit values; silence reads as zeros.
  int GetWaveData(long from, long to, int16_t* buffer) const;
  // The overview of from..to-1 as count (minimum, maximum) pairs, minimum
  // in the low 16 bits. When an overview is still being rendered, *pending
  // gets its file and the call stops early (still 1): draw again later.
  int GetWavePicture(long from, long to, uint32_t* points, long count, CFileRef** pending) const;
  static BOOL IsPictureReady(CFileRef* fileRef);
  // The extremes of from..to-1: E_FAIL while an overview is pending.
  int GetMinMax(long from, long to, int* minimum, int* maximum) const;

  // The spectrum of the 1024 samples from start on (zeros past the end) as
  // 512 (real, imaginary) pairs into out: bins 0..511 of the 1024-point
  // DFT in plain integers. E_INVALIDARG when start is negative or past the
  // duration; AUD_E_READ when the samples cannot be read.
  int FFT(long start, long* out) const;

  // Edits over [from, to), 0 <= from <= to <= duration.
  // Moves the range into dest (may be null; never this clip).
  int Cut(long from, long to, CAudEvent* dest);
  // Makes dest (never this clip) a clip of the range; this clip stays.
  int Copy(long from, long to, CAudEvent* dest) const;
  int Delete(long from, long to);
  int DeleteAll();
  // Inserts source's audio at sample at; source may be this clip.
  int Paste(long at, const CAudEvent* source);
  int InsertSilence(long at, long length);

  // The body's format (all zeros when it has none).
  int GetWaveFormat(WAVEFORMATEX* format, int size) const;

  // Import, export, time stretching and pitch detection (defined in the
  // cliport folder). Each gives 0 on failure, with the cause in
  // AudGetLastError.
  //
  // Imports the wave file path of the driver's file system into this clip
  // and, for a stereo file, its right channel into right (when null, a
  // stereo file is mixed into this clip); never forces a copy.
  int ImportNative(const char* path, CAudEvent* right);
  // Imports the RIFF WAVE image at byte offset of the disk file path as
  // ImportNative does; copy (or the "CopyOnImport" setting) forces a copy
  // into the data folder.
  int ImportRiffWave(const char* path, CAudEvent* second, long offset, int copy);
  // Writes the clip's audio to path through the driver's file system, as a
  // file the engine never deletes.
  int ExportNative(const char* path) const;
  // Writes the clip's audio to path as a RIFF WAVE file: as ExportNative
  // when the driver's files are RIFF wave files, else with the engine's own
  // wave-file writer.
  int ExportRiffWave(const char* path) const;

  // Bracket several Stretch calls (of any clips) so that their results
  // share one new wave file. At the last end the file is completed and
  // reopened for reading, or dropped when nothing was written.
  static int BeginPolyStretch();
  static int EndPolyStretch();
  // Replaces [from, to) with its version stretched by timeRatio and pitched
  // by pitchRatio through the outside time-stretch server (0 without it).
  // material: a material type (modulo 14; 0 = the clip's own); link is
  // handed to the server as it is.
  int Stretch(long from, long to, double timeRatio, double pitchRatio, int material,
              IVariTimeStretch* link);
  // Runs the server's pitch analysis over [from, to); the results reach
  // sink only. a and b are passed to the server as they are.
  int PitchDetect(long from, long to, double a, double b, IPitchAdviseSink* sink, int material) const;

  // The name of material type type modulo 14 ("---" for negative types)
  // into buffer. Always 1.
  static int GetMaterialTypeName(int type, char* buffer, int size);

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

private:
  CAudEvent();
  ~CAudEvent();
  CAudEvent(const CAudEvent&) = delete;

  // Runs the copy-on-write step on this clip's body.
  int Own() { return CAudEventImp::AllocImp(&m_pImp); }
  bool IsValidRange(long from, long to) const { return 0 <= from && from <= to && to <= GetDuration(); }

  int32_t m_lHotSpot;
  char* m_pszDescription;
  CAudEventImp* m_pImp;
  int32_t m_nVolume;
  int m_nMaterialType;
};
