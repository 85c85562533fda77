// CFxBuffer: a buffer of 16-bit samples of an effect run, in zero-filled
// global memory that stays locked for the buffer's life.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

class CFxBuffer
{
public:
  // Null when the memory cannot be had.
  static CFxBuffer* Create(long samples);
  ~CFxBuffer();

  int16_t* GetSamples() const { return m_pSamples; }
  long GetCapacity() const { return m_lCapacity; }  // samples
  long GetCount() const { return m_lCount; }
  void SetCount(long count) { m_lCount = count; }

  CFxBuffer(const CFxBuffer&) = delete;
  CFxBuffer& operator=(const CFxBuffer&) = delete;

private:
  CFxBuffer() : m_hMemory(nullptr), m_pSamples(nullptr), m_lCapacity(0), m_lCount(0) {}

  HGLOBAL m_hMemory;
  int16_t* m_pSamples;
  long m_lCapacity;
  long m_lCount;
};

// A block of a run: the file it reads from or writes to (none: null) and its
// buffer, which it owns unless it shares another block's.
struct CFxBlock
{
  class CFileRef* pFile;
  int bShared;
  CFxBuffer* pBuffer;
};
