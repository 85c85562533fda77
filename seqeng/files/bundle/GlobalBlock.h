// A moveable global memory block, freed at the end of the scope: the
// memory in which bundle song images travel.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CGlobalBlock
{
public:
  explicit CGlobalBlock(HGLOBAL block = nullptr) : m_block(block) {}
  ~CGlobalBlock() { Free(); }
  void Free()
  {
    if (m_block) {
      while (GlobalUnlock(m_block)) {
      }
      GlobalFree(m_block);
    }
    m_block = nullptr;
  }
  // The block the memory file moved the old one to while growing it (the
  // reallocation let go of the old one).
  void Moved(HGLOBAL block) { m_block = block; }
  HGLOBAL Get() const { return m_block; }

  CGlobalBlock(const CGlobalBlock&) = delete;
  CGlobalBlock& operator=(const CGlobalBlock&) = delete;

private:
  HGLOBAL m_block;
};
