// Audio chunk images for the archive tests and the archive's fuzz target:
// the little-endian fields images are made of, and a reader of chunk images
// of the tests' own; images live in memory files over global blocks
// (util/tests/GlobalMemFile.h).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "util/tests/GlobalMemFile.h"

inline int32_t ArchiveTestGet32(const std::vector<unsigned char>& bytes, size_t at)
{
  int32_t value = 0;
  if (at + 4 <= bytes.size())
    std::memcpy(&value, &bytes[at], 4);
  return value;
}

inline void ArchiveTestPut32(std::vector<unsigned char>& bytes, size_t at, int32_t value)
{
  std::memcpy(&bytes[at], &value, 4);
}

inline void ArchiveTestAppend32(std::vector<unsigned char>& bytes, int32_t value)
{
  bytes.resize(bytes.size() + 4);
  ArchiveTestPut32(bytes, bytes.size() - 4, value);
}

inline void ArchiveTestAppendText(std::vector<unsigned char>& bytes, const std::string& text)
{
  ArchiveTestAppend32(bytes, static_cast<int32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// An audio chunk as the tests read it, with the byte offsets of its fields
// (from the start of the image) for damaging them.
struct ArchiveTestChunk
{
  struct Region
  {
    int32_t file, position, offset, length;
    size_t at;  // of the file id
  };
  struct Body
  {
    int32_t id;
    size_t at;  // of the identifier; the region count follows
    std::vector<Region> regions;
  };
  struct FileRecord
  {
    std::string name, second;
    size_t at;  // of the name's length
  };
  std::string tag;
  int32_t table = 0;
  std::vector<Body> bodies;
  size_t tableAt = 0;  // of "fref"
  std::vector<FileRecord> files;
  size_t end = 0;      // just after the chunk
};

// Reads the chunk that starts at `at` of bytes, trusting it.
inline ArchiveTestChunk ArchiveTestParse(const std::vector<unsigned char>& bytes, size_t at = 0)
{
  ArchiveTestChunk chunk;
  chunk.tag.assign(reinterpret_cast<const char*>(&bytes[at]), 4);
  const size_t base = at + 4;
  chunk.table = ArchiveTestGet32(bytes, base);
  size_t p = base + 8;
  for (int32_t b = 0, n = ArchiveTestGet32(bytes, base + 4); b < n; ++b) {
    ArchiveTestChunk::Body body{ArchiveTestGet32(bytes, p), p, {}};
    const int32_t regions = ArchiveTestGet32(bytes, p + 4);
    p += 8;
    for (int32_t r = 0; r < regions; ++r, p += 16)
      body.regions.push_back({ArchiveTestGet32(bytes, p), ArchiveTestGet32(bytes, p + 4),
                              ArchiveTestGet32(bytes, p + 8), ArchiveTestGet32(bytes, p + 12), p});
    chunk.bodies.push_back(body);
  }
  chunk.tableAt = base + static_cast<size_t>(chunk.table);
  p = chunk.tableAt + 8;
  auto text = [&]() {
    const int32_t n = ArchiveTestGet32(bytes, p);
    p += 4;
    std::string s = n > 0 ? std::string(reinterpret_cast<const char*>(&bytes[p]), static_cast<size_t>(n)) : "";
    p += n > 0 ? static_cast<size_t>(n) : 0;
    return s;
  };
  for (int32_t f = 0, m = ArchiveTestGet32(bytes, chunk.tableAt + 4); f < m; ++f) {
    ArchiveTestChunk::FileRecord record;
    record.at = p;
    record.name = text();
    record.second = text();
    chunk.files.push_back(record);
  }
  chunk.end = p;
  return chunk;
}
