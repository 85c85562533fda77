// CDsMediaType: an AM_MEDIA_TYPE that owns its format block (task memory, as
// DirectShow hands such blocks from object to object), with the copy,
// compare and free helpers the pins need.
#pragma once

#include "platform/dshow/DsTypes.h"

// Frees the format block and the unknown of type (not type itself).
void DsFreeMediaTypeContents(AM_MEDIA_TYPE& type);
// A copy of source into target, which must hold nothing: E_OUTOFMEMORY when
// the format block cannot be copied (target then holds nothing).
HRESULT DsCopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);
// A task-memory copy of source, as enumerators and ConnectionMediaType hand
// out; null when out of memory.
AM_MEDIA_TYPE* DsCreateMediaType(const AM_MEDIA_TYPE* source);
// Frees a type made by DsCreateMediaType or given out by another object.
void DsDeleteMediaType(AM_MEDIA_TYPE* type);

class CDsMediaType : public AM_MEDIA_TYPE
{
public:
  CDsMediaType();
  CDsMediaType(const CDsMediaType& other);
  explicit CDsMediaType(const AM_MEDIA_TYPE& other);
  ~CDsMediaType();
  CDsMediaType& operator=(const CDsMediaType& other);
  // Copies other (E_OUTOFMEMORY leaves this type empty).
  HRESULT Set(const AM_MEDIA_TYPE& other);
  void Clear();

  // Replaces the format block by a copy of size bytes of format.
  HRESULT SetFormat(const void* format, ULONG size);
  // Major type, subtype and format (type and bytes) all equal.
  bool Equals(const AM_MEDIA_TYPE& other) const;
  const WAVEFORMATEX* GetWaveFormat() const;
};
