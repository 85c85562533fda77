// Fuzz target of the percussion layout's flat image: each input is loaded
// (LoadFromFlat), every pitch is looked up both ways, and the layout is
// saved into a buffer of exactly FlatLength bytes. What was loaded, saved
// and loaded again, and its clone, save to the same bytes: an image that
// does not is a finding as much as a sanitizer report is.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "seqeng/model/tracks/PercLayout.h"

namespace {

void Check(bool ok)
{
  if (!ok)
    std::abort();
}

std::vector<unsigned char> Saved(const CPercLayout* layout)
{
  std::vector<unsigned char> image(static_cast<size_t>(layout->FlatLength()));
  layout->SaveToFlat(image.data());
  return image;
}

// Every real pitch's display pitch, and every real pitch drawn at each
// display pitch, which must lead back to it.
void LookUpEverything(const CPercLayout* layout)
{
  int head, artic, circled;
  layout->GetDisplayPitch(-1, &head, &artic, &circled);
  layout->GetDisplayPitch(128, &head, &artic, &circled);
  layout->GetDefaultDisplayPitch(&head, &artic, &circled);
  int mapped = 0;
  for (int display = -1; display <= 128; ++display) {
    const int count = layout->GetRealPitchCount(display);
    if (!layout->IsMappedDisplayPitch(display)) {
      Check(count == 1);
      layout->GetRealPitch(display, 0, &head, &artic, &circled);
      continue;
    }
    mapped += count;
    for (int i = 0; i < count; ++i) {
      const int real = layout->GetRealPitch(display, i, &head, &artic, &circled);
      Check(layout->IsMappedRealPitch(real));
      Check(layout->GetDisplayPitch(real, nullptr, nullptr, nullptr) == display);
    }
  }
  Check(mapped == layout->GetCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The image alone, so that a read past it is a sanitizer report.
  const std::vector<unsigned char> input(data, data + size);
  CPercLayout* layout = CPercLayout::Create();
  Check(layout != nullptr);
  layout->LoadFromFlat(input.empty() ? nullptr : input.data(), static_cast<long>(input.size()));
  LookUpEverything(layout);

  const std::vector<unsigned char> image = Saved(layout);
  CPercLayout* again = CPercLayout::Create();
  Check(again != nullptr);
  Check(again->LoadFromFlat(image.data(), static_cast<long>(image.size())) == 1);
  Check(Saved(again) == image);
  CPercLayout* clone = layout->CreateClone();
  Check(clone != nullptr);
  Check(Saved(clone) == image);
  LookUpEverything(clone);

  // Emptied one mapping at a time, from the lowest real pitch.
  for (int real = 0; real < 128; ++real)
    if (layout->IsMappedRealPitch(real))
      Check(layout->DeleteMapping(real) == 1);
  Check(layout->GetCount() == 0 && layout->FlatLength() == CPercLayout::FlatHeaderSize);

  CPercLayout::Destroy(clone);
  CPercLayout::Destroy(again);
  CPercLayout::Destroy(layout);
  return 0;
}
