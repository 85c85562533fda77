// Writes the seed corpus of the panel record target: the sample panel of
// the record tests saved with and without a name, an empty panel, root
// clusters of each older generation, and the damaged records the tests
// read (short, huge string length, a huge child count, deep nesting, a
// picture whose size overflows), and run-length-encoded pictures at 8 and
// 4 bits: ones that skip most of their area, ones of every kind of code
// (runs, absolute runs with and without their padding, deltas, ends of
// line), colour tables with and without black and with no room for it,
// and one whose run leaves its row.
#include <string>
#include <vector>

#include "fuzz/support/SeedMain.h"
#include "src32/wnx/panels/tests/model/PanelSamples.h"
#include "util/tests/FileTestFolder.h"

namespace {

bool Write(const std::string& path, uint8_t selector, const std::vector<uint8_t>& record)
{
  std::string bytes(1, static_cast<char>(selector));
  bytes.append(record.begin(), record.end());
  return CTestFolder::WriteBytes(path, bytes);
}

std::vector<uint8_t> OlderCluster(uint32_t data1, int blockSize)
{
  std::vector<uint8_t> block(static_cast<size_t>(blockSize), 0);
  PutLe32(&block[0], 5);
  std::vector<uint8_t> strings;
  panelsamples::PutString(strings, "Old", false);
  panelsamples::PutString(strings, nullptr, true);
  panelsamples::PutString(strings, nullptr, false);
  panelsamples::PutString(strings, nullptr, false);
  panelsamples::Put(strings, 0);
  return panelsamples::WidgetRecordBytes(panelsamples::OlderGuid(data1), block, strings);
}

// Run-length-encoded pictures for the decoder, each in a panel of its own.
bool WriteRunLengthSeeds(const std::string& folder)
{
  using panelsamples::OnePictureRecord;
  using panelsamples::RunLengthDib;
  const std::vector<uint32_t> noBlack = {0xFFFFFF, 0xFF0000};
  std::vector<uint32_t> fullNoBlack;
  for (uint32_t i = 0; i < 256; ++i)
    fullNoBlack.push_back(0x101010 + i);
  // Three of colour 1, an absolute run of three (1, 0, 1) and its padding
  // byte, end of line, right 2 and up 1, two of colour 0, end of bitmap.
  const std::vector<uint8_t> everyCode = {3, 1, 0, 3, 1, 0, 1, 0, 0, 0, 0, 2, 2, 1, 2, 0, 0, 1};
  // An absolute run of five nibbles in three bytes and its padding byte,
  // end of line, a run of seven alternating nibbles, end of bitmap.
  const std::vector<uint8_t> nibbles = {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 7, 0x21, 0, 1};
  return Write(folder + "run-length-every-code", 0, OnePictureRecord(RunLengthDib(10, 3, 1, 8, everyCode, noBlack))) &&
         Write(folder + "run-length-no-room-for-black", 0,
               OnePictureRecord(RunLengthDib(4, 1, 1, 8, {4, 5, 0, 1}, fullNoBlack))) &&
         Write(folder + "run-length-4-bit-absolute", 0, OnePictureRecord(RunLengthDib(7, 2, 2, 4, nibbles))) &&
         Write(folder + "run-length-past-the-row", 0, OnePictureRecord(RunLengthDib(4, 1, 1, 8, {5, 1, 0, 1})));
}

bool WriteSeeds(const std::string& folder)
{
  CPanelModel panel;
  panelsamples::BuildSample(panel);
  const std::vector<uint8_t> sample = panelsamples::SaveRecord(panel, "Mixer");
  CPanelModel empty;
  const std::vector<uint8_t> none = panelsamples::SaveRecord(empty, nullptr);
  std::vector<uint8_t> hugeString = sample;
  // The name's length.
  PutLe32(&hugeString[0], 0x7FFFFFF0);
  std::vector<uint8_t> deep(kPanelPlacementSize, 0);
  for (int i = 0; i < 40; ++i) {
    std::vector<uint8_t> block(196, 0);
    const PanelGuid guid = [] { PanelGuid g; GetWidgetFactory(0)->GetGuid(&g); return g; }();
    deep.insert(deep.end(), guid.bytes, guid.bytes + 16);
    panelsamples::Put(deep, 0x100000);
    deep.insert(deep.end(), block.begin(), block.end());
    for (int s = 0; s < 9; ++s)
      panelsamples::Put(deep, 0);
    panelsamples::Put(deep, 1);
  }
  return Write(folder + "sample", 0, sample) && Write(folder + "sample-from-layout", 4, sample) &&
         Write(folder + "empty", 0, none) &&
         Write(folder + "generation1-cluster", 1, panelsamples::OlderPanelData(OlderCluster(0xD9BC6780, 184), true)) &&
         Write(folder + "generation2-cluster", 3, panelsamples::OlderPanelData(OlderCluster(0xD9BC6788, 184), true)) &&
         Write(folder + "generation3-no-bitmaps", 2, panelsamples::OlderPanelData(OlderCluster(0xD9BC6790, 192), false)) &&
         Write(folder + "short", 0, std::vector<uint8_t>(sample.begin(), sample.begin() + sample.size() / 2)) &&
         Write(folder + "huge-string", 0, hugeString) && Write(folder + "deep", 1, deep) &&
         Write(folder + "huge-picture", 0, panelsamples::HugePictureRecord()) &&
         Write(folder + "run-length-picture", 0, panelsamples::MostlySkippedPictureRecord()) &&
         Write(folder + "run-length-4-bit-picture", 0, panelsamples::MostlySkippedPictureRecord4()) &&
         WriteRunLengthSeeds(folder);
}

} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_panel_record", WriteSeeds);
}
