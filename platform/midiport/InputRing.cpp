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

bool InputRing::Write(uint32_t shortMsg, const void* bytes, uint32_t length)
{
    if (!data_ || length > kMaxInjectedSysex || (length && !bytes))
        return false;
    WaitForSingleObject(lock_, INFINITE);
    InputRingEntry& entry = data_->entries[data_->written % kRingEntries];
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

bool InputRing::Read(LONG& position, InputRingEntry& entry)
{
    if (!data_ || position >= Written())
        return false;
    WaitForSingleObject(lock_, INFINITE);
    const LONG written = data_->written;
    if (written - position > kRingEntries)
        position = written - kRingEntries;
    const InputRingEntry& stored = data_->entries[position % kRingEntries];
    entry.shortMsg = stored.shortMsg;
    entry.length = stored.length;
    std::memcpy(entry.data, stored.data, stored.length);
    ++position;
    ReleaseMutex(lock_);
    return true;
}

} // namespace vlwmidi
