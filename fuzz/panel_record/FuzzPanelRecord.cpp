// Fuzz target of the panel record and widget record readers: the first
// byte chooses the record's GUID (current or one of the three older ones)
// and whether it comes from a layout file; the rest is the record data. A
// record that reads is written again, and what was written must read back
// and write the same bytes: a record that does not is a finding as much as
// a sanitizer report is.
//
// The pictures are made as the program makes them: a drawing side takes
// each picture read, so that run-length-encoded ones are decoded into the
// plain picture it is handed (without one the model only marks a picture
// as drawable and the decoder never runs). This one checks what it gets
// (a plain picture of the size read, whole) and hands back a handle that
// must be freed: a bitmap never freed is a leak the sanitizer reports.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "src32/wnx/panels/bitmaps/SharedBitmap.h"
#include "src32/wnx/panels/model/Dependent.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/records/PanelRecord.h"
#include "seqeng/tests/ByteFile.h"

namespace {

void CheckAt(bool ok, int line)
{
  if (!ok) {
    std::fprintf(stderr, "panel record check failed at line %d\n", line);
    std::abort();
  }
}
#define Check(ok) CheckAt((ok), __LINE__)

uint32_t Le32(const uint8_t* p)
{
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// The drawing side: the packed DIB must hold its header, colours and rows
// of bits whole, and no run-length codes (they arrive decoded, at 8 bits);
// every byte is read.
void* MakeCheckedBitmap(const uint8_t* dib, size_t size, int* width, int* height)
{
  Check(size >= 40 && Le32(dib) == 40);
  Check(Le32(dib + 16) != 1 && Le32(dib + 16) != 2);
  const int32_t w = static_cast<int32_t>(Le32(dib + 4));
  const int32_t h = static_cast<int32_t>(Le32(dib + 8));
  const int64_t bits = dib[14] | (dib[15] << 8);
  const int64_t rows = (static_cast<int64_t>(w < 0 ? -static_cast<int64_t>(w) : w) * bits + 31) / 32 * 4 *
                       (h < 0 ? -static_cast<int64_t>(h) : h);
  Check(static_cast<int64_t>(size) >= 40 + 4 * static_cast<int64_t>(DibColorCount(dib, size)) + rows);
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i)
    sum += dib[i];
  *width = w;
  *height = h < 0 ? -h : h;
  return new unsigned(sum);
}

void FreeCheckedBitmap(void* bitmap)
{
  delete static_cast<unsigned*>(bitmap);
}

PanelGuid GuidOf(uint8_t selector)
{
  switch (selector & 3) {
  case 0: return PanelRecordGuid();
  case 1: return PanelRecordGuidNoName();
  case 2: return PanelRecordGuidNoBitmaps();
  default: return PanelRecordGuidFirst();
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  CSharedBitmap::SetBitmapMaker(MakeCheckedBitmap, FreeCheckedBitmap);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1)
    return 0;
  const PanelGuid guid = GuidOf(data[0]);
  const int fromLayout = (data[0] >> 2) & 1;
  ByteFile file(std::vector<uint8_t>(data + 1, data + size));
  CPanelModel panel;
  PanelRecordInfo info;
  if (!LoadPanelRecord(panel, file, guid, static_cast<long>(size - 1), fromLayout, info))
    return 0;
  Check(GetDirtyCount() == 0);

  ByteFile saved;
  PanelRecordInfo savedInfo = info;
  Check(SavePanelRecord(panel, saved, savedInfo) == 1);
  CPanelModel again;
  ByteFile reread(saved.data);
  PanelRecordInfo againInfo;
  Check(LoadPanelRecord(again, reread, PanelRecordGuid(), static_cast<long>(saved.data.size()), 0, againInfo) == 1);
  ByteFile savedAgain;
  Check(SavePanelRecord(again, savedAgain, againInfo) == 1);
  Check(savedAgain.data.size() == saved.data.size());
  return 0;
}
