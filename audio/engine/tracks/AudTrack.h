// CAudTrack: the audio side of one song track, a list of clips placed at
// sample times with the track's mix properties. The song owns the clips;
// the track only places them (DestroyAndRemoveAll is the one exception).
#pragma once

#include <cstddef>

#include "audio/engine/AudApi.h"
#include "audio/engine/tracks/AudTrackImp.h"

class CAudEvent;

class VLWAUD_API CAudTrack
{
public:
  enum { MaxVolume = 127, CenterPan = 64, MaxPan = 127 };

  CAudTrack();
  // Releases the track's output channel; the clips stay.
  ~CAudTrack();
  CAudTrack(const CAudTrack&) = delete;
  CAudTrack& operator=(const CAudTrack&) = delete;

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  void SetMute(int on) { m_bMute = on; }
  int IsMute() const { return m_bMute; }
  void SetArchive(int on) { m_bArchive = on; }
  int IsArchive() const { return m_bArchive; }
  void SetPolyphonic(int on) { m_bPolyphonic = on; }
  int IsPolyphonic() const { return m_bPolyphonic; }
  int GetOutputChannel() const { return m_nOutputChannel; }
  void SetVelPlus(int offset) { m_nVelPlus = offset; }
  int GetVelPlus() const { return m_nVelPlus; }
  void SetVolume(int volume) { m_nVolume = volume; }
  int GetVolume() const { return m_nVolume; }
  void SetPan(int pan) { m_nPan = pan; }
  int GetPan() const { return m_nPan; }
  CAudTrackImp* GetImp() const { return m_pImp; }

  int GetLength() const { return m_pImp ? m_pImp->GetLength() : 0; }
  long GetDuration() const { return m_pImp ? m_pImp->GetDuration() : 0; }
  CAudEvent* GetAt(int i) const;
  // start = the entry's time - its clip's hot spot. 0 outside the list.
  int GetAt(int i, long* start, CAudEvent** clip) const;
  // Stores the entry as given: the caller keeps the order or calls Sort.
  int SetAt(int i, long time, CAudEvent* clip);
  int IndexForSampleGE(long t) const { return m_pImp ? m_pImp->IndexForSampleGE(t) : 0; }
  int IndexForSampleGT(long t) const { return m_pImp ? m_pImp->IndexForSampleGT(t) : 0; }

  // Claims channel on the open wave device (negative: none), releasing the
  // one held. 1 also without a device (nothing changes).
  int SetOutputChannel(int channel);

  // Places clip at time; at equal times a longer clip goes first.
  int Add(long time, CAudEvent* clip);
  // Takes the entry of exactly this clip and time out (E_FAIL: none).
  int Remove(long time, CAudEvent* clip);
  int RemoveAt(int index, int count);
  int RemoveAll();
  // Destroys every clip, then empties the list.
  int DestroyAndRemoveAll();
  // Orders by start time, longer clips first at equal starts.
  int Sort();

  // Hands an audio-track controller to the device's controller extension.
  static void OnController(int track, int output, int channel, int controller, int value);

  // Renders this track alone over [from, to) into a new wave file and
  // pastes it at the front of dest.
  int Mixdown(CAudEvent* dest, long from, long to, int poly);
  // Mixes tracks over [from, to) (to = -1: the longest track) into a new
  // stereo 16-bit wave file at path; a failed export leaves no file.
  static int ExportRiffWave(const char* path, CDict<int, CAudTrack*>* tracks, long from, long to);

private:
  int m_bMute;
  int m_bArchive;
  int m_bPolyphonic;
  int m_nOutputChannel;
  int m_nVelPlus;
  int m_nVolume;
  int m_nPan;
  CAudTrackImp* m_pImp;
};
