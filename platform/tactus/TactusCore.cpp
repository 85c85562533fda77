// Opening and closing the core, its devices and the settings the engine
// hands it.
#include "platform/tactus/TactusCore.h"

#include <mmddk.h>

#include <cstring>

namespace tactus {

namespace {

// No constructor runs on this memory, so T must be valid with all bytes zero. Returns null on
// failure; the block goes back through FreeShared.
template <typename T>
T* AllocShared()
{
    void* memory = VirtualAlloc(nullptr, sizeof(T), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    return static_cast<T*>(memory);  // zero-filled by the system
}

void FreeShared(void* memory)
{
    // MEM_RELEASE requires size 0 and the address VirtualAlloc returned, and frees the whole
    // reservation.
    if (memory)
        VirtualFree(memory, 0, MEM_RELEASE);
}

// A page whose address fits in 32 bits. Where the system hands out higher
// addresses, the low part of the address space is tried page run by page
// run.
void* AllocLowPage()
{
    const SIZE_T size = 4096;
    void* memory = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    // The last byte of the page must fit in 32 bits too, hence the subtraction of size. A failed
    // allocation also leaves here, as null.
    if (!memory || reinterpret_cast<uintptr_t>(memory) <= 0xFFFFFFFFu - size)
        return memory;
    VirtualFree(memory, 0, MEM_RELEASE);
    // The step of 64 KB is the granularity at which Windows places reservations. An occupied
    // address yields null and the next one is tried.
    for (uintptr_t at = 0x00100000; at < 0x7FFF0000; at += 0x10000) {
        memory = VirtualAlloc(reinterpret_cast<void*>(at), size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (memory)
            return memory;
    }
    return nullptr;
}

} // namespace

// The other members are not constructed yet when devices_ receives this; its constructor only
// stores the pointer.
TactusCore::TactusCore() : devices_(this, &TactusCore::OnInput) {}

TactusCore::~TactusCore()
{
    // Destroying a std::thread that is still joinable ends the process through std::terminate, so
    // it is detached first.
    if (timer_.joinable())
        timer_.detach();
}

// Returns 1 on success and 0 on failure. When the core is already open it also returns 1, but the
// callback passed in is ignored and the earlier one stays.
unsigned long TactusCore::Open(SeqCoreCallback callback)
{
    if (open_)
        return 1;
    pair_ = AllocShared<seqcore::PlayBufferPair>();
    buffers_[0] = AllocShared<seqcore::PlayBuffer>();
    buffers_[1] = AllocShared<seqcore::PlayBuffer>();
    ring_ = AllocShared<seqcore::RecordRing>();
    // Auto-reset and initially unsignalled: each signal releases one wait and needs no reset.
    wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    callbackBlock_ = static_cast<long*>(AllocLowPage());
    // Close copes with a partly built state, so any mix of failed allocations is undone in one
    // place.
    if (!pair_ || !buffers_[0] || !buffers_[1] || !ring_ || !wake_ || !callbackBlock_) {
        Close();
        return 0;
    }
    pair_->bufferA = reinterpret_cast<SeqCoreAddress>(buffers_[0]);
    pair_->bufferB = reinterpret_cast<SeqCoreAddress>(buffers_[1]);
    callback_ = callback;
    // The previous Close leaves this flag set. It and the callback must be in place before the
    // thread starts, since the thread may read them at once.
    stopTimer_ = false;
    try {
        // The constructor throws when the system cannot start a thread; timer_ then stays
        // unjoinable and Close skips the join.
        timer_ = std::thread(&TactusCore::TimerThread, this);
    } catch (...) {
        Close();
        return 0;
    }
    open_ = true;
    return 1;
}

// Undoes Open in dependency order: the timer thread first, then pending notes while their ports
// are still open, then the devices, and the shared memory last. It also runs after a failed Open,
// so each step accepts what was never created.
unsigned long TactusCore::Close()
{
    if (timer_.joinable()) {
        // The flag is set before the wake so that the woken thread finds it. The join happens
        // without stateLock_, because a timer thread waiting for that lock could never finish.
        stopTimer_ = true;
        WakeTimer();
        timer_.join();
    }
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock_);
        DisarmSlave();
        clock_.Stop(TickClock::Now());
        // Sends every outstanding note-off whatever its tick; after CloseAll there would be no
        // port to send them to.
        SendPendingUpTo(0, true);
        metronomeOn_ = false;
        // The audio engine closes with the engine: an open without audio
        // must not reach its objects.
        advise_ = nullptr;
        audioClock_ = false;
    }
    // Called with neither lock held: a driver may be delivering input on its own thread, and the
    // input handlers take these locks.
    devices_.CloseAll();
    {
        // Cleared only after the devices are closed, so input that arrived during closing does not
        // survive into the next Open.
        std::lock_guard<std::mutex> hold(inputLock_);
        sysexPartial_.clear();
        sysexDropping_.clear();
        sysexReady_.clear();
    }
    FreeShared(pair_);
    FreeShared(buffers_[0]);
    FreeShared(buffers_[1]);
    FreeShared(ring_);
    {
        // Freed and set to null under one hold, so whoever holds stateLock_ finds either a usable
        // block or null.
        std::lock_guard<std::recursive_mutex> hold(stateLock_);
        FreeShared(callbackBlock_);
        callbackBlock_ = nullptr;
    }
    pair_ = nullptr;
    buffers_[0] = buffers_[1] = nullptr;
    ring_ = nullptr;
    if (wake_)
        CloseHandle(wake_);
    wake_ = nullptr;
    callback_ = nullptr;
    open_ = false;
    return 0;
}

// The address of the pair, whose two fields lead to the buffers. It is 0 while the core is closed,
// and an address taken earlier is invalid after Close.
SeqCoreAddress TactusCore::GetPlayBuffers()
{
    return reinterpret_cast<SeqCoreAddress>(pair_);
}

SeqCoreAddress TactusCore::GetRecordBuffers()
{
    return reinterpret_cast<SeqCoreAddress>(ring_);
}

void* TactusCore::MapPointer(SeqCoreAddress address, unsigned long, unsigned long)
{
    // One address space: the core's addresses are flat already.
    return reinterpret_cast<void*>(address);
}

// Only the low 16 bits of such arguments count, here and in the methods below: 0x00120003 means
// device 3.
unsigned long TactusCore::OpenMidiOut(unsigned long* handle, unsigned long device16)
{
    return devices_.OpenOut(handle, device16 & 0xFFFF);
}

unsigned long TactusCore::CloseMidiOut(unsigned long handle16)
{
    devices_.CloseOut(handle16 & 0xFFFF);
    return 0;
}

unsigned long TactusCore::SendMidiOut(unsigned long handle16, unsigned long message)
{
    return devices_.Send(handle16 & 0xFFFF, message);
}

unsigned long TactusCore::ResetMidiOut(unsigned long handle16)
{
    return devices_.Reset(handle16 & 0xFFFF);
}

unsigned long TactusCore::CacheMidiOutPatches(unsigned long handle16, unsigned long bank16, uint16_t* patches,
                                              unsigned long flags16)
{
    return devices_.CachePatches(handle16 & 0xFFFF, MODM_CACHEPATCHES, patches, bank16 & 0xFFFF, flags16 & 0xFFFF);
}

unsigned long TactusCore::CacheMidiOutDrumPatches(unsigned long handle16, unsigned long patch16, uint16_t* keys,
                                                  unsigned long flags16)
{
    return devices_.CachePatches(handle16 & 0xFFFF, MODM_CACHEDRUMPATCHES, keys, patch16 & 0xFFFF, flags16 & 0xFFFF);
}

unsigned long TactusCore::OpenMidiIn(unsigned long* handle, unsigned long device16)
{
    return devices_.OpenIn(handle, device16 & 0xFFFF);
}

unsigned long TactusCore::CloseMidiIn(unsigned long handle16)
{
    devices_.CloseIn(handle16 & 0xFFFF);
    // Only the unfinished message of this input is dropped; complete ones in sysexReady_ carry no
    // handle and stay readable.
    std::lock_guard<std::mutex> hold(inputLock_);
    sysexPartial_.erase(handle16 & 0xFFFF);
    sysexDropping_.erase(handle16 & 0xFFFF);
    return 0;
}

unsigned long TactusCore::StartMidiIn(unsigned long handle16)
{
    return devices_.StartIn(handle16 & 0xFFFF);
}

unsigned long TactusCore::StopMidiIn(unsigned long handle16)
{
    return devices_.StopIn(handle16 & 0xFFFF);
}

unsigned long TactusCore::GetMidiActivity(unsigned long)
{
    return devices_.TakeActivity() & 3;
}

unsigned long TactusCore::SendSysx(unsigned long handle16, const void* data, unsigned long length)
{
    // Non-zero for success, as the engine expects of this operation.
    return devices_.SendLong(handle16 & 0xFFFF, data, length) == MMSYSERR_NOERROR ? 1 : 0;
}

// Reserves nothing, since AddSysxBuffer creates the buffers for each device. The answer only says
// whether the low 16 bits of the count are non-zero.
unsigned long TactusCore::AllocSysxBuffers(unsigned long total16)
{
    return (total16 & 0xFFFF) > 0 ? 1 : 0;
}

unsigned long TactusCore::AddSysxBuffer(unsigned long perPort16, unsigned long handle16, unsigned long size16)
{
    // The size is at least the engine's 256-byte transfer buffer; longer
    // messages span buffers and are put together again here.
    unsigned size = size16 & 0xFFFF;
    if (size < 256)
        size = 256;
    return static_cast<unsigned long>(devices_.AddSysxBuffers(handle16 & 0xFFFF, perPort16 & 0xFFFF, size));
}

unsigned long TactusCore::RemoveSysxBuffer(unsigned long handle16)
{
    devices_.RemoveSysxBuffers(handle16 & 0xFFFF);
    return 0;
}

unsigned long TactusCore::FreeSysxBuffers()
{
    // Handles start at 1, so the upper bound is included. The devices are called before inputLock_
    // is taken, so that an input callback needing it is not blocked.
    for (unsigned handle = 1; handle <= kMaxDevices; ++handle)
        devices_.RemoveSysxBuffers(handle);
    std::lock_guard<std::mutex> hold(inputLock_);
    sysexPartial_.clear();
    sysexDropping_.clear();
    sysexReady_.clear();
    return 0;
}

// Hands out the oldest complete message in pieces of up to 256 bytes: 600 bytes come as 256, 256
// and 88. Each piece is removed whatever the third argument says, and 0 means nothing was written.
unsigned long TactusCore::GetSysxData(uint8_t* buffer256, unsigned long* length, unsigned long)
{
    if (!buffer256 || !length)
        return 0;
    std::lock_guard<std::mutex> hold(inputLock_);
    if (sysexReady_.empty())
        return 0;
    std::vector<uint8_t>& message = sysexReady_.front();
    const size_t part = message.size() < 256 ? message.size() : 256;
    std::memcpy(buffer256, message.data(), part);
    *length = static_cast<unsigned long>(part);
    message.erase(message.begin(), message.begin() + part);
    // An emptied message leaves the queue at once, so the next call begins with the following
    // message and a piece never mixes two.
    if (message.empty())
        sysexReady_.pop_front();
    return 1;
}

unsigned long TactusCore::SetInputProps(unsigned long eventMask16, unsigned long channelMask16)
{
    std::lock_guard<std::mutex> hold(inputLock_);
    // Both masks change under one hold, so input handled under inputLock_ never sees a new mask
    // beside an old one.
    eventMask_ = static_cast<uint16_t>(eventMask16);
    channelMask_ = static_cast<uint16_t>(channelMask16);
    return 0;
}

unsigned long TactusCore::SetMidiEcho(unsigned long mode16, unsigned long handle16, unsigned long chan16,
                                      unsigned long keyPlus16, unsigned long velPlus16, unsigned long localOnHandle16)
{
    std::lock_guard<std::mutex> hold(inputLock_);
    echoMode_ = mode16 & 0xFFFF;
    echoDevice_ = handle16 & 0xFFFF;
    echoChan_ = chan16 & 0x0F;
    // The cast restores the sign of a 16-bit value: 0xFFF4 becomes -12.
    echoKeyPlus_ = static_cast<int16_t>(keyPlus16);
    echoVelPlus_ = static_cast<int16_t>(velPlus16);
    localOnDevice_ = localOnHandle16 & 0xFFFF;
    return 0;
}

unsigned long TactusCore::EnableMidiMacro(unsigned long window16, unsigned long message16, unsigned long value16)
{
    std::lock_guard<std::mutex> hold(inputLock_);
    macroWindow_ = reinterpret_cast<HWND>(static_cast<uintptr_t>(window16 & 0xFFFF));
    macroMessage_ = message16 & 0xFFFF;
    macroValue_ = value16 & 0xFFFF;
    return 0;
}

unsigned long TactusCore::DisableMidiMacro()
{
    std::lock_guard<std::mutex> hold(inputLock_);
    macroWindow_ = nullptr;
    return 0;
}

unsigned long TactusCore::GetLastMidiKeyPressed(unsigned long* key)
{
    std::lock_guard<std::mutex> hold(inputLock_);
    // -1 stands for no key. A null pointer returns before the reset, so the key stays for a later
    // call.
    if (!key || lastKey_ < 0)
        return 0;
    *key = static_cast<unsigned long>(lastKey_);
    // Each stored key is reported once.
    lastKey_ = -1;
    return 1;
}

unsigned long TactusCore::AckSyncPosition()
{
    std::lock_guard<std::mutex> hold(inputLock_);
    syncPositionAnnounced_ = false;
    return 0;
}

// Reading does not clear the announcement: the position is returned again on each call until
// AckSyncPosition withdraws it.
unsigned long TactusCore::GetSyncPosition(long* tick)
{
    std::lock_guard<std::mutex> hold(inputLock_);
    if (!syncPositionAnnounced_ || !tick)
        return 0;
    *tick = syncPosition_;
    return 1;
}

unsigned long TactusCore::IsSyncRunning()
{
    std::lock_guard<std::mutex> hold(inputLock_);
    return syncRunning_ ? 1 : 0;
}

unsigned long TactusCore::IsSyncStopped()
{
    std::lock_guard<std::mutex> hold(inputLock_);
    return syncStopped_ ? 1 : 0;
}

long TactusCore::GetSyncQuarterFrames()
{
    // This value belongs to the state of following the master, so it needs stateLock_, unlike the
    // sync flags above.
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    return quarterFrames_;
}

unsigned long TactusCore::SetCoreAdvise(void* advise)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    // Not owned: Close only forgets the pointer, so it must stay valid until then or until it is
    // replaced.
    advise_ = static_cast<CAudCoreAdvise*>(advise);
    return 0;
}

unsigned long TactusCore::SetTimerParam(unsigned long audioTakesPart)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    // Close switches this off, so it has to be set again after reopening.
    audioClock_ = audioTakesPart != 0;
    return 0;
}

unsigned long TactusCore::SetAudioSampleRate(unsigned long rate)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    // A rate of 0 is ignored and the previous one stays, 44100 at first, which keeps the stored
    // rate non-zero.
    if (rate)
        audioRate_ = rate;
    return 0;
}

} // namespace tactus
