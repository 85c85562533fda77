// The MIDI devices the core has opened. The engine knows them by small
// handles (1 and up); the core keeps the system's handles behind them.
// System calls are never made under the table's lock: a driver may deliver
// input on its own thread while it holds locks of its own.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace tactus {

const int kMaxDevices = 64;

using InputProc = void (*)(void* owner, unsigned handle, UINT message, DWORD_PTR param1, DWORD_PTR param2);

class CoreDevices {
public:
    CoreDevices(void* owner, InputProc input) : owner_(owner), input_(input) {}

    // 0 on success (the handle is written), else a system error code.
    unsigned OpenOut(unsigned long* handle, unsigned device);
    void CloseOut(unsigned handle);
    HMIDIOUT Out(unsigned handle) const;
    unsigned Send(unsigned handle, DWORD message);
    unsigned SendLong(unsigned handle, const void* data, unsigned long length);
    unsigned Reset(unsigned handle);
    unsigned CachePatches(unsigned handle, UINT message, uint16_t* words, unsigned bankOrPatch, unsigned flags);

    unsigned OpenIn(unsigned long* handle, unsigned device);
    void CloseIn(unsigned handle);
    unsigned StartIn(unsigned handle);
    unsigned StopIn(unsigned handle);
    // System-exclusive input buffers of one input device.
    int AddSysxBuffers(unsigned handle, int count, unsigned size);
    void RemoveSysxBuffers(unsigned handle);
    // Hands a filled buffer back to the device, unless it is being emptied.
    void Requeue(unsigned handle, MIDIHDR* header);

    void CloseAll();
    // Bit 0 input, bit 1 output, since the last call.
    unsigned TakeActivity();
    void NoteInput() { activity_ |= 1; }

private:
    struct InDevice {
        HMIDIIN in = nullptr;
        bool draining = false;
        bool started = false;  // midiInStart succeeded and no stop since
        std::vector<MIDIHDR*> buffers;
    };
    static void CALLBACK InputCallback(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

    void* owner_;
    InputProc input_;
    mutable std::mutex lock_;
    HMIDIOUT outs_[kMaxDevices] = {};
    InDevice ins_[kMaxDevices];
    volatile LONG activity_ = 0;
    // Callback instance: the owner table and the handle, kept for the life of the core.
    struct Instance {
        CoreDevices* devices;
        unsigned handle;
    };
    Instance instances_[kMaxDevices];
};

} // namespace tactus
