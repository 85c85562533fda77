// Writes the seed corpus of the percussion layout's fuzz target into the
// folder given as the first argument: images saved from layouts made the
// way the layout tests make them (empty, a shared display pitch, remapped
// and deleted pitches, changed defaults, circled heads, every pitch mapped)
// and the damaged images those tests load (short, a count beyond the bytes,
// a mapping out of range).
#include <string>
#include <vector>

#include "fuzz/support/SeedMain.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "util/tests/FileTestFolder.h"

namespace {

std::vector<unsigned char> Saved(const CPercLayout* layout)
{
  std::vector<unsigned char> image(static_cast<size_t>(layout->FlatLength()));
  layout->SaveToFlat(image.data());
  return image;
}

struct Mapping
{
  int real, display, head, artic, circled;
};

std::vector<unsigned char> ImageOf(std::initializer_list<Mapping> mappings, bool defaults = false)
{
  CPercLayout* layout = CPercLayout::Create();
  if (defaults)
    layout->SetDefaultMapping(35, 64, CPercLayout::HeadDiamond, CPercLayout::ArticCircle, 1);
  for (const Mapping& m : mappings)
    layout->SetMapping(m.real, m.display, m.head, m.artic, m.circled);
  std::vector<unsigned char> image = Saved(layout);
  CPercLayout::Destroy(layout);
  return image;
}

std::vector<unsigned char> EveryPitch()
{
  CPercLayout* layout = CPercLayout::Create();
  for (int real = 0; real < 128; ++real)
    layout->SetMapping(real, 127 - real / 3, real % 5, real % 4, real % 3);
  layout->DeleteMapping(64);
  layout->SetMapping(65, 10, CPercLayout::HeadSquare, CPercLayout::ArticPlus, 1);
  std::vector<unsigned char> image = Saved(layout);
  CPercLayout::Destroy(layout);
  return image;
}

bool Write(const std::string& path, const std::vector<unsigned char>& image)
{
  return CTestFolder::WriteBytes(path, std::string(image.begin(), image.end()));
}

bool WriteSeeds(const std::string& folder)
{
  const std::vector<unsigned char> three =
    ImageOf({{36, 65, 0, 0, 0}, {38, 72, 1, 2, 1}, {42, 79, 1, 0, 0}}, true);
  std::vector<unsigned char> countBeyond = three;
  countBeyond[5] = countBeyond[6] = 0xFF;
  std::vector<unsigned char> outOfRange = three;
  outOfRange[7 + 5] = 200;
  std::vector<unsigned char> negativeDisplay = three;
  negativeDisplay[7 + 5 + 1] = 0xFB;
  return Write(folder + "empty", ImageOf({})) && Write(folder + "three-and-defaults", three) &&
         Write(folder + "shared-display", ImageOf({{42, 79, 1, 0, 0}, {44, 79, 1, 0, 0}, {46, 79, 2, 3, 2}})) &&
         Write(folder + "remapped", ImageOf({{42, 79, 1, 0, 0}, {44, 79, 1, 0, 0}, {42, 77, 3, 2, 1}})) &&
         Write(folder + "every-pitch", EveryPitch()) &&
         Write(folder + "short", std::vector<unsigned char>(three.begin(), three.begin() + 6)) &&
         Write(folder + "half-a-mapping", std::vector<unsigned char>(three.begin(), three.begin() + 7 + 5 + 3)) &&
         Write(folder + "count-beyond-the-bytes", countBeyond) && Write(folder + "real-out-of-range", outOfRange) &&
         Write(folder + "display-below-zero", negativeDisplay);
}
} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_perc_layout", WriteSeeds);
}
