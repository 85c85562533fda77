// CAudLongArray: a growable array of 32-bit values (the results of the
// analysis effects: pairs of sample times).
#pragma once

#include "audio/engine/AudApi.h"

class CGrowBuf;

class VLWAUD_API CAudLongArray
{
public:
  CAudLongArray();
  ~CAudLongArray();

  int GetLength() const;
  // Added elements read 0; 0 when memory runs out.
  int SetLength(int length);
  // The element, or -1 without storage or outside the array.
  long operator[](int index) const;
  // Appends; 0 when memory runs out.
  int Add(long value);
  // Length 0.
  void Flush();
  // This array becomes a copy of other; 0 when memory runs out.
  int Copy(const CAudLongArray& other);
  // The elements, null while there are none.
  operator long*() const;

  CAudLongArray(const CAudLongArray&) = delete;
  CAudLongArray& operator=(const CAudLongArray&) = delete;

private:
  CGrowBuf* m_pBuf;  // null when its memory could not be had
};
