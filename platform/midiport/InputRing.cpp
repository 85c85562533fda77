/*
 * Puts an input ring into named shared memory, or into memory of the process alone, and has
 * writers and readers take turns on it through one mutex. A writer fills the slot its count
 * selects and then raises the count, while a reader brings its own position for ReadRingEntry to
 * compare with that count. A slow reader therefore never holds up a writer, which simply
 * overwrites the oldest entry.
 */
#include "platform/midiport/InputRing.h"

#include <cstring>
#include <string>

namespace vlwmidi {

InputRing::InputRing(const char* name)
{
    if (name) {
        std::string mapping = std::string(name) + ".ring";
        std::string mutex = std::string(name) + ".lock";
        HANDLE file = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         sizeof(InputRingData), mapping.c_str());
        // The mapping stays for the life of the process (the driver is never
        // unloaded before it ends), so the handle is kept open on purpose.
        if (file)
            data_ = static_cast<InputRingData*>(MapViewOfFile(file, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(InputRingData)));
        lock_ = CreateMutexA(nullptr, FALSE, mutex.c_str());
    } else {
        data_ = static_cast<InputRingData*>(VirtualAlloc(nullptr, sizeof(InputRingData), MEM_COMMIT, PAGE_READWRITE));
        lock_ = CreateMutexA(nullptr, FALSE, nullptr);
    }
    // Without a lock the ring counts as not made, since the other methods test data_ alone.
    if (!lock_)
        data_ = nullptr;
}

bool InputRing::Write(uint32_t shortMsg, const void* bytes, uint32_t length)
{
    if (!data_ || length > kMaxInjectedSysex || (length && !bytes))
        return false;
    WaitForSingleObject(lock_, INFINITE);
    // With written at 65 this is slot 1, so entry number 1 is overwritten.
    InputRingEntry& entry = data_->entries[RingSlotOf(data_->written)];
    entry.shortMsg = shortMsg;
    entry.length = length;
    if (length)
        std::memcpy(entry.data, bytes, length);
    InterlockedIncrement(&data_->written);
    ReleaseMutex(lock_);
    return true;
}

LONG InputRing::Written() const
{
    // Exchanging 0 for 0 changes nothing and reads the count atomically without the lock.
    return data_ ? InterlockedCompareExchange(&data_->written, 0, 0) : 0;
}

bool InputRing::Read(LONG& position, InputRingEntry& entry, uint32_t& lost)
{
    if (!data_)
        return false;
    WaitForSingleObject(lock_, INFINITE);
    const bool got = ReadRingEntry(*data_, position, entry, lost);
    ReleaseMutex(lock_);
    return got;
}

} // namespace vlwmidi
