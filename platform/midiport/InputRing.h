// A ring of input messages that one side writes and any number of open
// input handles read, each at its own pace. The loopback port's ring lives
// in memory shared by every process of the system; a test port's ring is
// the process's own.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vlwmidi {

const int kRingEntries = 64;
const uint32_t kMaxInjectedSysex = 1024;
// The name of the loopback port's ring, shared by every process: the
// mapping is this name with ".ring", its lock this name with ".lock".
const char* const kLoopbackRingName = "VlwMidiPortLoopbackIn";

struct InputRingEntry {
    uint32_t shortMsg;  // packed short message when length is 0
    uint32_t length;    // bytes of system-exclusive data
    uint8_t data[kMaxInjectedSysex];
};

struct InputRingData {
    volatile LONG written;  // entries written since the ring was made
    InputRingEntry entries[kRingEntries];
};

// The slot of an entry number, whatever number the shared count holds.
inline int RingSlotOf(LONG position)
{
    return static_cast<int>(static_cast<uint32_t>(position) % kRingEntries);
}

// Copies entry number position (a count of written) from ring data as any
// process may have left it, when the ring still holds it; a reader that
// fell behind is moved on to the oldest entry. An entry whose length does
// not fit is passed over, and a count that went back moves the reader to
// it. lost counts the entries a reader missed (passed over or overwritten
// before it came). The caller holds the ring's lock.
bool ReadRingEntry(const InputRingData& data, LONG& position, InputRingEntry& entry, uint32_t& lost);

class InputRing {
public:
    // name null: a ring of this process only.
    explicit InputRing(const char* name);
    InputRing(const InputRing&) = delete;
    InputRing& operator=(const InputRing&) = delete;

    bool IsValid() const { return data_ != nullptr; }
    bool Write(uint32_t shortMsg, const void* bytes, uint32_t length);
    LONG Written() const;
    // ReadRingEntry under the ring's lock.
    bool Read(LONG& position, InputRingEntry& entry, uint32_t& lost);

private:
    InputRingData* data_ = nullptr;
    HANDLE lock_ = nullptr;
};

} // namespace vlwmidi
