// Fuzz target of the MIDI input rings, read as other code may have left
// them. The first byte chooses the ring:
//   - even: the port driver's loopback ring, which any process can write.
//     Then the ring's count and the reader's position (4 bytes each,
//     little-endian) and records of 9 bytes: a slot, its length (4 bytes)
//     and its short message (4 bytes). The reader takes entries until it
//     has none; each must fit an entry, and it must stop.
//   - odd: the record ring between the sequencer core and the engine. Then
//     the event and channel masks (2 bytes each), the write and read
//     indices (2 bytes each) and short input messages (4 bytes each) that
//     the core records under the masks; the engine then takes every entry.
//     Only channel messages may be recorded, the ring never takes more than
//     it has room for, and the engine's taking must stop.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/midiport/InputRing.h"
#include "platform/tactus/RecordIntake.h"
#include "seqeng/realtime/core/RecordRingReader.h"

namespace {

void Check(bool ok)
{
  if (!ok)
    std::abort();
}

// Reads little-endian values from the front of the input.
class Input
{
public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Has(size_t bytes) const { return m_size >= bytes; }
  uint32_t Take(size_t bytes)
  {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes && m_size; ++i, ++m_data, --m_size)
      value |= static_cast<uint32_t>(*m_data) << (8 * i);
    return value;
  }

private:
  const uint8_t* m_data;
  size_t m_size;
};

void LoopbackRing(Input& in)
{
  std::unique_ptr<vlwmidi::InputRingData> ring(new vlwmidi::InputRingData());
  ring->written = static_cast<LONG>(in.Take(4));
  LONG position = static_cast<LONG>(in.Take(4));
  while (in.Has(9)) {
    vlwmidi::InputRingEntry& entry = ring->entries[in.Take(1) % vlwmidi::kRingEntries];
    entry.length = in.Take(4);
    entry.shortMsg = in.Take(4);
  }
  std::unique_ptr<vlwmidi::InputRingEntry> entry(new vlwmidi::InputRingEntry());
  uint32_t lost = 0;
  int taken = 0;
  while (vlwmidi::ReadRingEntry(*ring, position, *entry, lost)) {
    Check(entry->length <= vlwmidi::kMaxInjectedSysex);
    Check(++taken <= vlwmidi::kRingEntries);
  }
  Check(position == ring->written);
}

void RecordRing(Input& in)
{
  std::unique_ptr<seqcore::RecordRing> ring(new seqcore::RecordRing());
  const uint16_t eventMask = static_cast<uint16_t>(in.Take(2));
  const uint16_t channelMask = static_cast<uint16_t>(in.Take(2));
  ring->writeIndex = static_cast<uint16_t>(in.Take(2));
  ring->readIndex = static_cast<uint16_t>(in.Take(2));
  int put = 0;
  for (int32_t tick = 0; in.Has(4); ++tick) {
    const uint32_t message = in.Take(4);
    if (!tactus::RecordsShortInput(message, eventMask, channelMask))
      continue;
    const uint32_t status = message & 0xFF;
    Check(status >= 0x80 && status < 0xF0);
    const size_t room = tactus::RecordRingRoom(*ring);
    const bool stored = tactus::RecordRingPut(*ring, tick, message & 0x00FFFFFF);
    Check(stored == (room > 0));
    put += stored ? 1 : 0;
  }
  seqcore::RecordEntry entry;
  int taken = 0;
  while (seqcore::TakeRecordEntry(*ring, entry)) {
    Check((entry.data & 0xFF000000u) == 0);
    Check(++taken < seqcore::kRecordEntries);
  }
  Check(taken >= put);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Input in(data, size);
  if (!in.Has(1))
    return 0;
  if (in.Take(1) % 2 == 0)
    LoopbackRing(in);
  else
    RecordRing(in);
  return 0;
}
