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

struct InputRingEntry {
    uint32_t shortMsg;  // packed short message when length is 0
    uint32_t length;    // bytes of system-exclusive data
    uint8_t data[kMaxInjectedSysex];
};

struct InputRingData {
    volatile LONG written;  // entries written since the ring was made
    InputRingEntry entries[kRingEntries];
};

class InputRing {
public:
    // name null: a ring of this process only.
    explicit InputRing(const char* name);
    InputRing(const InputRing&) = delete;
    InputRing& operator=(const InputRing&) = delete;

    bool IsValid() const { return data_ != nullptr; }
    bool Write(uint32_t shortMsg, const void* bytes, uint32_t length);
    LONG Written() const;
    // Copies entry number position (a count of Written) when the ring still
    // holds it; a reader that fell behind is moved on to the oldest entry.
    bool Read(LONG& position, InputRingEntry& entry);

private:
    InputRingData* data_ = nullptr;
    HANDLE lock_ = nullptr;
};

} // namespace vlwmidi
