// A memory file over a global block holding given bytes, for tests, fuzz
// targets and seed writers: its end is their end, and what is written to it
// can be taken back out.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <vector>

#include "util/files/MemFile.h"

class CGlobalMemFile
{
public:
  explicit CGlobalMemFile(const std::vector<unsigned char>& bytes = {})
  {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.empty() ? 1 : bytes.size());
    unsigned char* data = static_cast<unsigned char*>(GlobalLock(block));
    if (!bytes.empty())
      std::memcpy(data, bytes.data(), bytes.size());
    m_file.Open(data, static_cast<long>(bytes.size()));
  }
  ~CGlobalMemFile()
  {
    unsigned char* data = nullptr;
    long size = 0;
    m_file.Close(&data, &size);
    HGLOBAL block = GlobalHandle(data);
    GlobalUnlock(block);
    GlobalFree(block);
  }
  CGlobalMemFile(const CGlobalMemFile&) = delete;
  CGlobalMemFile& operator=(const CGlobalMemFile&) = delete;

  CMemFile& File() { return m_file; }
  // The first length bytes.
  std::vector<unsigned char> Bytes(long length) const
  {
    const unsigned char* data = m_file.GetMemoryPtr();
    return std::vector<unsigned char>(data, data + length);
  }

private:
  CMemFile m_file;
};
