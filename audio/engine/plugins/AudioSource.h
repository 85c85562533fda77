// CAudioSource: audio that the plug-in source filter reads and the renderer
// adds to a plug-in's tail: a range of frames of 16-bit samples in the
// source's own channel layout.
#pragma once

#include "audio/engine/AudApi.h"

class VLWAUD_API CAudioSource
{
public:
  CAudioSource(long start, long end, long duration) : m_lStart(start), m_lEnd(end), m_lDuration(duration) {}
  CAudioSource(const CAudioSource& other) = default;
  CAudioSource& operator=(const CAudioSource& other) = default;

  // Writes to - from frames into buffer; 1 on success.
  virtual int GetWaveData(long from, long to, char* buffer) = 0;
  virtual int GetNumChannels() const = 0;
  virtual ~CAudioSource() = default;

  long GetStart() const { return m_lStart; }
  long GetEnd() const { return m_lEnd; }
  long GetDuration() const { return m_lDuration; }

  // The voices and the polyphony the engine's mixer is built with.
  static int getHardwareVoices();
  static int getHardwarePolyphony();

protected:
  long m_lStart;
  long m_lEnd;
  long m_lDuration;
};
