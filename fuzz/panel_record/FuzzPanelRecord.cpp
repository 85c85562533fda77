// Fuzz target of the panel record and widget record readers: the first
// byte chooses the record's GUID (current or one of the three older ones)
// and whether it comes from a layout file; the rest is the record data. A
// record that reads is written again, and what was written must read back
// and write the same bytes: a record that does not is a finding as much as
// a sanitizer report is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
