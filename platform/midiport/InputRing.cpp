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
    if (!lock_)
        data_ = nullptr;
}

namespace {

// The slot of an entry number, whatever number the shared count holds.
int SlotOf(LONG position)
{
    return static_cast<int>(static_cast<uint32_t>(position) % kRingEntries);
}

} // namespace

bool InputRing::Write(uint32_t shortMsg, const void* bytes, uint32_t length)
{
    if (!data_ || length > kMaxInjectedSysex || (length && !bytes))
        return false;
    WaitForSingleObject(lock_, INFINITE);
    InputRingEntry& entry = data_->entries[SlotOf(data_->written)];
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
    return data_ ? InterlockedCompareExchange(&data_->written, 0, 0) : 0;
}

bool InputRing::Read(LONG& position, InputRingEntry& entry, uint32_t& lost)
{
    if (!data_)
        return false;
    WaitForSingleObject(lock_, INFINITE);
    bool got = false;
    for (;;) {
        // Counts are compared by their difference, so that they may wrap.
        const LONG written = data_->written;
        const LONG ahead = static_cast<LONG>(static_cast<uint32_t>(written) - static_cast<uint32_t>(position));
        if (ahead <= 0) {
            // Nothing new, or a count that went back: read on from it.
            position = written;
            break;
        }
        if (ahead > kRingEntries) {
            lost += static_cast<uint32_t>(ahead - kRingEntries);
            position = static_cast<LONG>(static_cast<uint32_t>(written) - kRingEntries);
        }
        const InputRingEntry& stored = data_->entries[SlotOf(position)];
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
        got = true;
        break;
    }
    ReleaseMutex(lock_);
    return got;
}

} // namespace vlwmidi
