// Helpers of the file-reference and overview-picture tests: a fixture with
// its own data and picture folders, hand-made wave files, reference
// overviews computed here with plain loops, and readers of picture files.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/AudTestSupport.h"

// Writes a plain 44-byte-header mono 16-bit PCM wave file.
inline bool PictureTestWriteWave(const std::string& path, const std::vector<int16_t>& samples,
                                 uint32_t rate = 44100)
{
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  unsigned char header[44];
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(header + at, &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(header + at, &v, 2); };
  std::memcpy(header, "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);         // PCM
  put16(22, 1);         // mono
  put32(24, rate);
  put32(28, rate * 2);  // bytes per second
  put16(32, 2);         // block alignment
  put16(34, 16);        // bits
  std::memcpy(header + 36, "data", 4);
  put32(40, dataBytes);

  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0, writtenData = 0;
  BOOL ok = WriteFile(file, header, sizeof header, &written, nullptr);
  if (ok && dataBytes)
    ok = WriteFile(file, samples.data(), dataBytes, &writtenData, nullptr);
  CloseHandle(file);
  return ok && written == sizeof header && writtenData == dataBytes;
}

// Deterministic samples of changing loudness (the whole 16-bit range).
inline std::vector<int16_t> PictureTestSamples(size_t count, uint32_t seed)
{
  std::vector<int16_t> samples(count);
  uint32_t state = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const int32_t loudness = static_cast<int32_t>((i / 700) % 9) + 1;  // 1..9
    const int32_t value = static_cast<int32_t>(state >> 16) - 32768;    // -32768..32767
    samples[i] = static_cast<int16_t>(value * loudness / 9);
  }
  return samples;
}

// Cell k of count cells over values[from, to) covers the values whose index
// i - from lies in [ceil(k T / count), ceil((k + 1) T / count)), T = to -
// from. Cells are (minimum, maximum); a cell covering nothing stays empty.
struct PictureTestCell
{
  int32_t min;
  int32_t max;
};

inline std::vector<PictureTestCell> PictureTestReference(const std::vector<int16_t>& values, long from, long to,
                                                         long count, bool firstIncludesZero)
{
  std::vector<PictureTestCell> cells(count, PictureTestCell{32767, -32768});
  const long long total = to - from;
  for (long k = 0; k < count; ++k) {
    const long long first = (k * total + count - 1) / count;
    const long long last = ((k + 1) * total + count - 1) / count;
    for (long long i = first; i < last; ++i) {
      const int32_t v = values[static_cast<size_t>(from + i)];
      if (v < cells[k].min)
        cells[k].min = v;
      if (v > cells[k].max)
        cells[k].max = v;
    }
  }
  if (firstIncludesZero && count > 0) {
    if (cells[0].min > 0)
      cells[0].min = 0;
    if (cells[0].max < 0)
      cells[0].max = 0;
  }
  return cells;
}

// The cells as the engine stores them: minimum low, maximum high.
inline std::vector<PictureTestCell> PictureTestDecode(const uint32_t* cells, size_t count)
{
  std::vector<PictureTestCell> out(count);
  for (size_t i = 0; i < count; ++i)
    out[i] = PictureTestCell{static_cast<int16_t>(cells[i] & 0xFFFF), static_cast<int16_t>(cells[i] >> 16)};
  return out;
}

inline bool operator==(const PictureTestCell& a, const PictureTestCell& b)
{
  return a.min == b.min && a.max == b.max;
}

inline std::ostream& operator<<(std::ostream& out, const PictureTestCell& c)
{
  return out << "(" << c.min << "," << c.max << ")";
}

// What a picture file holds, read with plain file calls.
struct PictureTestFile
{
  bool found = false;
  uint64_t fileBytes = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;
  uint16_t blockAlign = 0;
  uint32_t rate = 0;
  uint32_t dataOffset = 0;
  uint32_t dataBytes = 0;
  std::vector<int16_t> data;  // the data chunk's samples
};

inline PictureTestFile PictureTestReadFile(const std::string& path)
{
  PictureTestFile result;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return result;
  LARGE_INTEGER size;
  GetFileSizeEx(file, &size);
  std::vector<char> image(static_cast<size_t>(size.QuadPart));
  DWORD got = 0;
  ReadFile(file, image.data(), static_cast<DWORD>(image.size()), &got, nullptr);
  CloseHandle(file);
  result.fileBytes = static_cast<uint64_t>(size.QuadPart);
  if (got != image.size() || image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0)
    return result;
  size_t at = 12;
  while (at + 8 <= image.size()) {
    uint32_t length;
    std::memcpy(&length, &image[at + 4], 4);
    if (std::memcmp(&image[at], "fmt ", 4) == 0 && at + 8 + 16 <= image.size()) {
      std::memcpy(&result.channels, &image[at + 10], 2);
      std::memcpy(&result.rate, &image[at + 12], 4);
      std::memcpy(&result.blockAlign, &image[at + 20], 2);
      std::memcpy(&result.bits, &image[at + 22], 2);
    } else if (std::memcmp(&image[at], "data", 4) == 0) {
      result.found = true;
      result.dataOffset = static_cast<uint32_t>(at + 8);
      result.dataBytes = length;
      const size_t bytes = length <= image.size() - (at + 8) ? length : image.size() - (at + 8);
      result.data.resize(bytes / 2);
      std::memcpy(result.data.data(), &image[at + 8], result.data.size() * 2);
      break;
    }
    at += 8 + length + (length & 1);
  }
  return result;
}

inline uint64_t PictureTestWriteTime(const std::string& path)
{
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    return 0;
  return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Sets a file's three times to noon of the given day.
inline bool PictureTestSetTime(const std::string& path, WORD year, WORD month, WORD day)
{
  SYSTEMTIME when = {};
  when.wYear = year;
  when.wMonth = month;
  when.wDay = day;
  when.wHour = 12;
  FILETIME time;
  SystemTimeToFileTime(&when, &time);
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const BOOL ok = SetFileTime(file, &time, &time, &time);
  CloseHandle(file);
  return ok != 0;
}

inline bool PictureTestFileExists(const std::string& path)
{
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A test with its own data and picture folders in the engine's settings
// (restored afterwards); every reference is destroyed at the end.
class PictureTest : public testing::Test
{
protected:
  PictureTest() : m_root("VlwPictures"), m_dataDir(m_root / "Data"), m_pictureDir(m_root / "Pics")
  {
    CreateDirectoryA(m_dataDir.c_str(), nullptr);
    CreateDirectoryA(m_pictureDir.c_str(), nullptr);
    std::memcpy(m_savedPictureDir, theAudCfg.m_szPictureDir, sizeof m_savedPictureDir);
    std::memcpy(m_savedDataDir, theAudCfg.m_szDataDir, sizeof m_savedDataDir);
    m_savedPicCacheMB = theAudCfg.m_nPicCacheMB;
    m_savedBlockFactor = theAudCfg.m_nDiskBlockFactor;
    lstrcpynA(theAudCfg.m_szPictureDir, m_pictureDir.c_str(), CAudConfig::FolderSize);
    lstrcpynA(theAudCfg.m_szDataDir, m_dataDir.c_str(), CAudConfig::FolderSize);
    theAudCfg.m_nPicCacheMB = 20;
    theAudCfg.m_nDiskBlockFactor = 1;
    AudClearHR();
  }
  ~PictureTest() override
  {
    CFileRef::OnExit();
    std::memcpy(theAudCfg.m_szPictureDir, m_savedPictureDir, sizeof m_savedPictureDir);
    std::memcpy(theAudCfg.m_szDataDir, m_savedDataDir, sizeof m_savedDataDir);
    theAudCfg.m_nPicCacheMB = m_savedPicCacheMB;
    theAudCfg.m_nDiskBlockFactor = m_savedBlockFactor;
  }

  std::string DataFile(const std::string& name) const { return m_dataDir + "\\" + name; }
  std::string PictureFile(const std::string& name) const { return m_pictureDir + "\\" + name; }

  // Waits until ref is no longer queued on the renderer (a generous bound:
  // the renderer runs at the lowest priority on a busy machine).
  static bool WaitRendered(CFileRef* ref)
  {
    for (int i = 0; i < 30000; ++i) {
      if (!CFileRef::IsRendering(ref))
        return true;
      Sleep(1);
    }
    return false;
  }

  // Asks for count cells of start..end until the picture is there; the
  // result of the first request goes to firstResult.
  static HRESULT GetCells(CFileRef* ref, long start, long end, std::vector<uint32_t>& cells, long count,
                          HRESULT* firstResult = nullptr)
  {
    // One guard cell past the end, which must stay untouched.
    cells.assign(static_cast<size_t>(count) + 1, 0xA5A5A5A5u);
    char* at = reinterpret_cast<char*>(cells.data());
    HRESULT hr = ref->GetRenderData(start, end, at, count);
    if (firstResult)
      *firstResult = hr;
    if (hr == S_FALSE) {
      if (!WaitRendered(ref))
        return E_ABORT;
      at = reinterpret_cast<char*>(cells.data());
      hr = ref->GetRenderData(start, end, at, count);
    }
    if (hr == S_OK) {
      EXPECT_EQ(reinterpret_cast<char*>(cells.data()) + count * 4, at);
    }
    EXPECT_EQ(0xA5A5A5A5u, cells[count]);
    cells.resize(count);
    return hr;
  }

  CAudTestFolder m_root;
  std::string m_dataDir;
  std::string m_pictureDir;

private:
  char m_savedPictureDir[CAudConfig::FolderSize];
  char m_savedDataDir[CAudConfig::FolderSize];
  int m_savedPicCacheMB;
  int m_savedBlockFactor;
};
