// Writes the seed corpus of the system-exclusive text and record fuzz
// target into the folder given as the first argument: the texts the bank
// tests parse (lower case and single digits, runs of digits, line breaks,
// bad characters, no F0, no F7), texts the bank writes at several line
// lengths, and records of a 4-byte length and the bytes the bank tests read
// from files (complete, incomplete, short, a damaged length).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/SeedMain.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "util/tests/FileTestFolder.h"

namespace {

// The text the bank writes for bytes at bytesPerLine.
std::string TextOf(const std::vector<BYTE>& bytes, int bytesPerLine)
{
  std::string text;
  CSeq* song = CSeq::Create();
  CSysxBank* bank = song ? CSysxBank::Create(song, 1) : nullptr;
  if (bank && bank->AppendData(bytes.data(), static_cast<unsigned long>(bytes.size()))) {
    std::vector<char> buffer(bank->GetTextLength(bytesPerLine));
    bank->ConvertDataToText(buffer.data(), bytesPerLine);
    text = buffer.data();
  }
  CSeq::Destroy(song);
  return text;
}

std::string Record(uint32_t length, const std::vector<BYTE>& bytes)
{
  std::string record(reinterpret_cast<const char*>(&length), 4);
  return record + std::string(bytes.begin(), bytes.end());
}

bool WriteSeeds(const std::string& folder)
{
  const std::vector<BYTE> gmOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  const std::vector<BYTE> roland = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
  std::vector<BYTE> two = gmOn;
  two.insert(two.end(), roland.begin(), roland.end());
  const struct
  {
    const char* name;
    std::string bytes;
  } seeds[] = {
    {"text-lower-case", "f0 7e 7f 9 1 f7"},
    {"text-runs-and-breaks", "F07E\r\n\tF7"},
    {"text-bad-digit", "F0 7G"},
    {"text-bad-token", "F0 x7 F7"},
    {"text-no-f0", "41 F7"},
    {"text-no-f7", "F0 41"},
    {"written-4", TextOf(two, 4)},
    {"written-16", TextOf(two, 16)},
    {"record-complete", Record(3, {0xF0, 0x43, 0xF7})},
    {"record-two-messages", Record(static_cast<uint32_t>(two.size()), two)},
    {"record-empty", Record(0, {0xF0, 0x43, 0xF7})},
    {"record-incomplete", Record(3, {0xF0, 0x43, 0x00})},
    {"record-short", Record(3, {0xF0, 0x43})},
    {"record-damaged-length", Record(0xFFFFFFF0u, {0xF0, 0x43, 0xF7})},
  };
  bool ok = true;
  for (const auto& seed : seeds)
    ok = ok && !seed.bytes.empty() && CTestFolder::WriteBytes(folder + seed.name, seed.bytes);
  return ok;
}

} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_sysex_hex", WriteSeeds);
}
