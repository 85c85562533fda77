// Reading one entry of an input ring from memory that any process may have
// written: nothing read from it is trusted as a size or an index.
#include "platform/midiport/InputRing.h"

#include <cstring>

namespace vlwmidi {

bool ReadRingEntry(const InputRingData& data, LONG& position, InputRingEntry& entry, uint32_t& lost)
{
    for (;;) {
        // Counts are compared by their difference, so that they may wrap.
        const LONG written = data.written;
        const LONG ahead = static_cast<LONG>(static_cast<uint32_t>(written) - static_cast<uint32_t>(position));
        if (ahead <= 0) {
            // Nothing new, or a count that went back: read on from it.
            position = written;
            return false;
        }
        if (ahead > kRingEntries) {
            lost += static_cast<uint32_t>(ahead - kRingEntries);
            position = static_cast<LONG>(static_cast<uint32_t>(written) - kRingEntries);
        }
        const InputRingEntry& stored = data.entries[RingSlotOf(position)];
        position = static_cast<LONG>(static_cast<uint32_t>(position) + 1);
        // One read of each field: another process may change them meanwhile.
        const uint32_t length = *static_cast<const volatile uint32_t*>(&stored.length);
        if (length > kMaxInjectedSysex) {
            ++lost;
            continue;
        }
        entry.shortMsg = stored.shortMsg;
        entry.length = length;
        std::memcpy(entry.data, stored.data, length);
        return true;
    }
}

} // namespace vlwmidi
