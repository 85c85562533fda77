// Writes the seed corpus of the MIDI input ring fuzz target into the folder
// given as the first argument: loopback rings as the driver writes them
// (short messages and system-exclusive entries, a reader behind, counts
// about to wrap) and record rings the core fills (every kind of channel
// message, masks that keep some out, a ring about to fill, indices about
// to wrap).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/SeedMain.h"
#include "util/tests/FileTestFolder.h"

namespace {

void Put(std::string& bytes, uint32_t value, int size)
{
  for (int i = 0; i < size; ++i)
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A loopback ring of count written entries read from position; entries are
// slot, length and short message.
std::string Loopback(uint32_t written, uint32_t position, const std::vector<std::vector<uint32_t>>& entries)
{
  std::string bytes(1, '\0');
  Put(bytes, written, 4);
  Put(bytes, position, 4);
  for (const std::vector<uint32_t>& entry : entries) {
    Put(bytes, entry[0], 1);
    Put(bytes, entry[1], 4);
    Put(bytes, entry[2], 4);
  }
  return bytes;
}

std::string Record(uint16_t events, uint16_t channels, uint16_t write, uint16_t read,
                   const std::vector<uint32_t>& messages)
{
  std::string bytes(1, '\1');
  Put(bytes, events, 2);
  Put(bytes, channels, 2);
  Put(bytes, write, 2);
  Put(bytes, read, 2);
  for (uint32_t message : messages)
    Put(bytes, message, 4);
  return bytes;
}

bool WriteSeeds(const std::string& folder)
{
  const std::vector<uint32_t> channelMessages = {0x00403C90, 0x00003C80, 0x00207FA1, 0x00400AB2,
                                                 0x000005C3, 0x00004DD4, 0x004000E5};
  const struct
  {
    const char* name;
    std::string bytes;
  } seeds[] = {
    {"loopback-short-messages", Loopback(3, 0, {{0, 0, 0x00403C90}, {1, 0, 0x00003C80}, {2, 0, 0x00007BB0}})},
    {"loopback-sysex", Loopback(2, 0, {{0, 6, 0}, {1, 1024, 0}})},
    {"loopback-reader-behind", Loopback(200, 3, {{7, 0, 0x00403C90}, {8, 11, 0}})},
    {"loopback-count-wrapping", Loopback(0x00000002, 0xFFFFFFFE, {{62, 0, 0x00403C90}, {63, 0, 0x00003C80}})},
    {"record-channel-messages", Record(0xFFFF, 0xFFFF, 0, 0, channelMessages)},
    {"record-masked", Record(0x0003, 0x0001, 10, 10, channelMessages)},
    {"record-system-messages", Record(0xFFFF, 0xFFFF, 0, 0, {0x000000F8, 0x000000FA, 0x000020F1, 0x00403C90})},
    {"record-ring-about-to-fill", Record(0xFFFF, 0xFFFF, 4094, 0, channelMessages)},
    {"record-indices-wrapping", Record(0xFFFF, 0xFFFF, 4095, 4095, channelMessages)},
  };
  for (const auto& seed : seeds)
    if (!CTestFolder::WriteBytes(folder + seed.name, seed.bytes))
      return false;
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_midi_input", WriteSeeds);
}
