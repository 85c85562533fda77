/*
 * Creates a buffer whole or not at all: a failed allocation or lock goes through the destructor,
 * which undoes only the steps that succeeded.
 */
#include "audio/engine/effects/framework/FxBuffer.h"

#include <new>

CFxBuffer* CFxBuffer::Create(long samples)
{
  // The largest count gives 0x7FFFFFFE bytes, still a positive signed 32-bit size.
  if (samples < 1 || samples > 0x3FFFFFFFL)
    return nullptr;
  CFxBuffer* buffer = new (std::nothrow) CFxBuffer;
  if (!buffer)
    return nullptr;
  buffer->m_hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(samples) * sizeof(int16_t));
  if (buffer->m_hMemory)
    buffer->m_pSamples = static_cast<int16_t*>(GlobalLock(buffer->m_hMemory));
  if (!buffer->m_pSamples) {
    delete buffer;
    return nullptr;
  }
  buffer->m_lCapacity = samples;
  return buffer;
}

CFxBuffer::~CFxBuffer()
{
  if (m_hMemory) {
    if (m_pSamples)
      GlobalUnlock(m_hMemory);
    GlobalFree(m_hMemory);
  }
}
