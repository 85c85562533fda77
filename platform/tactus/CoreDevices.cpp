/*
 * Opens Windows MIDI ports and gives the caller small numeric handles for them, each one more than
 * the index of a slot in a fixed array. The slots are read and changed under lock_, which is let
 * go before any multimedia call, since such a call may block or bring on InputCallback. Output is
 * sent on the caller's thread, while input arrives on the driver's and is passed on to input_.
 * Buffers for long input belong to their slot from AddSysxBuffers until RemoveSysxBuffers, with
 * Requeue returning used ones to the driver. Traffic leaves bits in activity_, 1 for input and 2
 * for output, until TakeActivity collects them.
 */
#include "platform/tactus/CoreDevices.h"

#include <cstring>
#include <exception>

namespace tactus {

unsigned CoreDevices::OpenOut(unsigned long* handle, unsigned device)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    // 0xFFFF from the engine is the MIDI mapper.
    const UINT id = device == 0xFFFF ? MIDI_MAPPER : device;
    HMIDIOUT out = nullptr;
    // The port is opened before a slot is looked for, so when every slot is taken it has to be
    // closed again at the end.
    MMRESULT result = midiOutOpen(&out, id, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR)
        return result;
    std::unique_lock<std::mutex> hold(lock_);
    for (unsigned i = 0; i < kMaxDevices; ++i) {
        // Slot 0 becomes handle 1, which leaves 0 free to mean no device.
        if (!outs_[i]) {
            outs_[i] = out;
            *handle = i + 1;
            return MMSYSERR_NOERROR;
        }
    }
    // Let go by hand so that the close below runs without the lock.
    hold.unlock();
    midiOutClose(out);
    return MMSYSERR_NOMEM;
}

void CoreDevices::CloseOut(unsigned handle)
{
    HMIDIOUT out = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (handle == 0 || handle > kMaxDevices)
            return;
        // The slot is emptied under the lock before the port is closed, so a second close of the
        // same handle finds nothing to do.
        out = outs_[handle - 1];
        outs_[handle - 1] = nullptr;
    }
    if (out)
        midiOutClose(out);
}

// Gives null for a handle out of range as well as for an empty slot; the senders report both as an
// invalid handle.
HMIDIOUT CoreDevices::Out(unsigned handle) const
{
    std::lock_guard<std::mutex> hold(lock_);
    return handle == 0 || handle > kMaxDevices ? nullptr : outs_[handle - 1];
}

unsigned CoreDevices::Send(unsigned handle, DWORD message)
{
    HMIDIOUT out = Out(handle);
    if (!out)
        return MMSYSERR_INVALHANDLE;
    // Marked before the result is known, so a short message the driver refuses counts as activity
    // too.
    activity_ |= 2;
    return midiOutShortMsg(out, message);
}

unsigned CoreDevices::SendLong(unsigned handle, const void* data, unsigned long length)
{
    HMIDIOUT out = Out(handle);
    if (!out)
        return MMSYSERR_INVALHANDLE;
    if (!data || length == 0)
        return MMSYSERR_INVALPARAM;
    // The header needs a writable pointer, and the caller's data is const. This copy and the
    // header are locals, so the function may not return while the driver still uses them.
    std::vector<char> bytes(static_cast<const char*>(data), static_cast<const char*>(data) + length);
    MIDIHDR header{};
    header.lpData = bytes.data();
    header.dwBufferLength = length;
    MMRESULT result = midiOutPrepareHeader(out, &header, sizeof(header));
    if (result != MMSYSERR_NOERROR)
        return result;
    result = midiOutLongMsg(out, &header, sizeof(header));
    // The message is sent synchronously by the drivers we know; a driver
    // that queues it is waited for before the bytes go away.
    while (result == MMSYSERR_NOERROR && !(header.dwFlags & MHDR_DONE))
        Sleep(1);
    // Also runs when midiOutLongMsg failed, because the header was prepared all the same.
    while (midiOutUnprepareHeader(out, &header, sizeof(header)) == MIDIERR_STILLPLAYING)
        Sleep(1);
    activity_ |= 2;
    return result;
}

unsigned CoreDevices::Reset(unsigned handle)
{
    HMIDIOUT out = Out(handle);
    return out ? midiOutReset(out) : MMSYSERR_INVALHANDLE;
}

// The array goes to the driver as the first parameter; the second packs flags into its low word
// and the bank or patch into its high word. Flags 1 with bank 2 give 0x00020001.
unsigned CoreDevices::CachePatches(unsigned handle, UINT message, uint16_t* words, unsigned bankOrPatch, unsigned flags)
{
    HMIDIOUT out = Out(handle);
    if (!out)
        return MMSYSERR_INVALHANDLE;
    if (!words)
        return MMSYSERR_INVALPARAM;
    // The driver message itself: the multimedia library's caching calls are
    // not passed on to drivers by every system.
    return midiOutMessage(out, message, reinterpret_cast<DWORD_PTR>(words), MAKELONG(flags, bankOrPatch));
}

void CALLBACK CoreDevices::InputCallback(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2)
{
    try {
        auto* who = reinterpret_cast<Instance*>(instance);
        // Other notices, such as the device opening or closing, are passed on but do not count as
        // activity.
        if (message == MIM_DATA || message == MIM_LONGDATA)
            who->devices->activity_ |= 1;
        who->devices->input_(who->devices->owner_, who->handle, message, param1, param2);
    } catch (...) {
        // Input that cannot be taken is lost; the driver's thread goes on.
    }
}

// Works in three steps, because midiInOpen runs without the lock: reserve a slot, open the device,
// then enter it in the slot or give the slot back.
unsigned CoreDevices::OpenIn(unsigned long* handle, unsigned device)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    unsigned slot = kMaxDevices;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (unsigned i = 0; i < kMaxDevices; ++i) {
            // A draining slot is either being opened or having its buffers removed, so it is not
            // free even with no device in it.
            if (!ins_[i].in && !ins_[i].draining) {
                slot = i;
                ins_[i].draining = true;  // reserved while it opens
                break;
            }
        }
    }
    if (slot == kMaxDevices)
        return MMSYSERR_NOMEM;
    // Filled in before the open, since the callback can already run during midiInOpen and reads
    // the handle from here.
    instances_[slot] = {this, slot + 1};
    HMIDIIN in = nullptr;
    MMRESULT result = midiInOpen(&in, device, reinterpret_cast<DWORD_PTR>(&InputCallback),
                                 reinterpret_cast<DWORD_PTR>(&instances_[slot]), CALLBACK_FUNCTION);
    std::lock_guard<std::mutex> hold(lock_);
    // Cleared on failure too, or the slot would stay reserved for good.
    ins_[slot].draining = false;
    if (result != MMSYSERR_NOERROR)
        return result;
    ins_[slot].in = in;
    ins_[slot].started = false;
    *handle = slot + 1;
    return MMSYSERR_NOERROR;
}

void CoreDevices::CloseIn(unsigned handle)
{
    if (handle == 0 || handle > kMaxDevices)
        return;
    {
        // Closing: the buffers' removal must not start input again.
        std::lock_guard<std::mutex> hold(lock_);
        ins_[handle - 1].started = false;
    }
    // Buffers go first: midiInClose refuses to close a device that still has buffers queued.
    RemoveSysxBuffers(handle);
    HMIDIIN in = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        in = ins_[handle - 1].in;
        ins_[handle - 1].in = nullptr;
    }
    if (in) {
        midiInStop(in);
        midiInClose(in);
    }
}

unsigned CoreDevices::StartIn(unsigned handle)
{
    HMIDIIN in = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (handle && handle <= kMaxDevices)
            in = ins_[handle - 1].in;
    }
    if (!in)
        return MMSYSERR_INVALHANDLE;
    const unsigned result = midiInStart(in);
    std::lock_guard<std::mutex> hold(lock_);
    // The slot may have been closed while midiInStart ran unlocked, so it is marked only if it
    // still holds the same device.
    if (result == MMSYSERR_NOERROR && ins_[handle - 1].in == in)
        ins_[handle - 1].started = true;
    return result;
}

unsigned CoreDevices::StopIn(unsigned handle)
{
    HMIDIIN in = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (handle && handle <= kMaxDevices) {
            in = ins_[handle - 1].in;
            // Cleared so that a later buffer removal does not start the device again.
            ins_[handle - 1].started = false;
        }
    }
    return in ? midiInStop(in) : MMSYSERR_INVALHANDLE;
}

// Returns how many buffers were really queued. It stops at the first failure and keeps the earlier
// ones: if the fourth of 8 fails, the result is 3.
int CoreDevices::AddSysxBuffers(unsigned handle, int count, unsigned size)
{
    HMIDIIN in = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (handle && handle <= kMaxDevices)
            in = ins_[handle - 1].in;
    }
    if (!in || size == 0)
        return 0;
    int added = 0;
    for (int i = 0; i < count; ++i) {
        // Header and bytes live on the heap because the driver keeps their addresses after this
        // call; RemoveSysxBuffers deletes them.
        auto* header = new MIDIHDR{};
        header->lpData = new char[size];
        header->dwBufferLength = size;
        if (midiInPrepareHeader(in, header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR
            || midiInAddBuffer(in, header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR) {
            // Serves both failures, as unpreparing a header that was never prepared has no effect.
            midiInUnprepareHeader(in, header, sizeof(MIDIHDR));
            delete[] header->lpData;
            delete header;
            break;
        }
        std::lock_guard<std::mutex> hold(lock_);
        ins_[handle - 1].buffers.push_back(header);
        ++added;
    }
    return added;
}

void CoreDevices::Requeue(unsigned handle, MIDIHDR* header)
{
    HMIDIIN in = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // While the slot drains, RemoveSysxBuffers is about to delete the buffers, so one that
        // comes back is not queued again.
        if (handle && handle <= kMaxDevices && !ins_[handle - 1].draining)
            in = ins_[handle - 1].in;
    }
    if (in)
        midiInAddBuffer(in, header, sizeof(MIDIHDR));
}

void CoreDevices::RemoveSysxBuffers(unsigned handle)
{
    HMIDIIN in = nullptr;
    bool started = false;
    std::vector<MIDIHDR*> buffers;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (handle == 0 || handle > kMaxDevices)
            return;
        in = ins_[handle - 1].in;
        started = ins_[handle - 1].started;
        // Set before the reset below, which hands each queued buffer back through the callback;
        // with draining set, Requeue leaves them alone.
        ins_[handle - 1].draining = true;
        buffers.swap(ins_[handle - 1].buffers);
    }
    if (in) {
        midiInReset(in);  // every buffer comes back, marked done
        // The reset also stopped input; a started device goes on
        // receiving its short messages.
        if (started)
            midiInStart(in);
    }
    for (MIDIHDR* header : buffers) {
        // The driver must release its preparation before the memory goes.
        if (in)
            midiInUnprepareHeader(in, header, sizeof(MIDIHDR));
        delete[] header->lpData;
        delete header;
    }
    std::lock_guard<std::mutex> hold(lock_);
    ins_[handle - 1].draining = false;
}

void CoreDevices::CloseAll()
{
    // Handles start at 1, and empty slots need no check, since both calls skip the device work
    // when no device is there.
    for (unsigned handle = 1; handle <= kMaxDevices; ++handle) {
        CloseIn(handle);
        CloseOut(handle);
    }
}

unsigned CoreDevices::TakeActivity()
{
    // Reads and clears in one step, as a separate store could wipe out a bit set in between. After
    // both input and output the result is 3, and 0 on the next call if nothing new came.
    return static_cast<unsigned>(InterlockedExchange(&activity_, 0));
}

} // namespace tactus
