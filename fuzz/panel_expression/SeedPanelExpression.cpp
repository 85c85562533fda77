// Writes the seed corpus of the panel expression target: the texts of the
// expression tests (number forms, every operator, nested conditionals,
// assignments, byte templates with checksums, the failing texts).
#include <string>

#include "fuzz/support/SeedMain.h"
#include "util/tests/FileTestFolder.h"

namespace {

const char* const kTexts[] = {
  "$7F + #7F + 0x7F + 127 + 0b101 + 010",
  "0xFFFFFFFF",
  "10 - 5 - 2",
  "100 / 10 / 2 << 1 >> 1",
  "0 ? 2 : 0 ? 4 : 5",
  "!a && ~b || -c == (d != e) & f ^ g | h % 3 <= 4 >= 5 < 6 > 7",
  "Vol = (Fader * 100) / 127",
  "Checksum_5",
  "0xF0 0x41 (Dev + 0x10) Value Checksum_5 0xF7",
  "0xF0 0x41 0x10 0x42 0x12 0x40 0x00 0x7F 0x00 Checksum_5 0xF7",
  "a b",
  "a +",
  "-",
  "(a",
  "a ? b",
  "a ? b :",
  "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx",
  "Level %d%% of %5x",
  "-2147483648 / -1 + -2147483648 % -1",
};

bool WriteSeeds(const std::string& folder)
{
  int n = 0;
  for (const char* text : kTexts) {
    if (!CTestFolder::WriteBytes(folder + "text-" + std::to_string(n++), text))
      return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_panel_expression", WriteSeeds);
}
