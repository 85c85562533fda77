// The forwarder stand-in of the 16-bit sequencer core: each routine is
// carried on to the core object of Tactus32.DLL, so that real songs cross
// Bridge16.DLL. The addresses it hands out (the play buffers, the record
// ring) go across as 16:16 addresses of its own.
#include "bridges/seq/SeqThunk.h"
#include "bridges/standins/ThunkWords.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The handle routine 79 gives for an open core.
const uint32_t kCoreHandle = 0x00C0FFEE;

// Guards the loading of the core and the cached addresses below. The calls into the core run
// without it.
std::mutex s_lock;
std::atomic<SeqCoreObject*> s_core{nullptr};
// The pair and ring whose 16:16 addresses are current. They are compared with what the core
// returns, so that each block is mapped once and the caller sees a stable address.
seqcore::PlayBufferPair* s_pair = nullptr;
uint32_t s_pair16 = 0;
uint32_t s_buffers16[2] = {};
void* s_ring = nullptr;
uint32_t s_ring16 = 0;

// Tactus32.DLL from the stand-in's own folder, loaded at the first call.
SeqCoreObject* Core()
{
    // The usual path takes no lock. The acquire pairs with the release store below, so a thread
    // that sees the pointer also sees the loaded core behind it.
    if (SeqCoreObject* core = s_core.load(std::memory_order_acquire))
        return core;
    std::lock_guard<std::mutex> hold(s_lock);
    // Another thread may have loaded the core while this one waited for the lock.
    if (SeqCoreObject* core = s_core.load())
        return core;
    HMODULE self = nullptr;
    // The address of Core identifies the module that contains this code. The reference count is
    // left alone, so there is no handle to free.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&Core), &self);
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(self, path, sizeof path);
    // A path that did not fit is reported with the full buffer size, a failure with 0.
    if (n == 0 || n >= sizeof path)
        return nullptr;
    char* slash = strrchr(path, '\\');
    // The sizeof counts the backslash, the 12 characters of the name and the final zero, 14 bytes,
    // so at most 246 characters may stand before the backslash.
    if (!slash || (slash - path) + sizeof "\\Tactus32.DLL" > sizeof path)
        return nullptr;
    strcpy(slash + 1, "Tactus32.DLL");
    HMODULE tactus = LoadLibraryA(path);
    auto get = tactus ? reinterpret_cast<SeqCoreGetObjectProc>(
                            reinterpret_cast<void*>(GetProcAddress(tactus, "SeqCoreGetObject")))
                      : nullptr;
    SeqCoreObject* core = get ? get() : nullptr;
    // A failure stores null, which the fast path does not accept, so the next call tries the load
    // again.
    s_core.store(core, std::memory_order_release);
    return core;
}

// Releases the addresses handed out and empties the cache, so that blocks returned after a later
// open are mapped anew even if they lie at the same place.
void ForgetAddresses()
{
    std::lock_guard<std::mutex> hold(s_lock);
    for (uint32_t address : {s_pair16, s_buffers16[0], s_buffers16[1], s_ring16})
        ThunkUnmapFlat(address);
    s_pair = nullptr;
    s_pair16 = s_buffers16[0] = s_buffers16[1] = 0;
    s_ring = nullptr;
    s_ring16 = 0;
}

// The play-buffer pair as the 16-bit core hands it out: its own 16:16
// address, and those of the two buffers in place of their flat ones.
uint32_t PlayBuffers(SeqCoreObject& core)
{
    // The core is called before the lock is taken; the lock covers only the cache.
    auto* pair = reinterpret_cast<seqcore::PlayBufferPair*>(core.GetPlayBuffers());
    std::lock_guard<std::mutex> hold(s_lock);
    if (!pair)
        return 0;
    // The conversion must run once per pair. It overwrites bufferA and bufferB with 16:16
    // addresses, and a second pass would read those as flat pointers.
    if (pair != s_pair) {
        for (uint32_t address : {s_pair16, s_buffers16[0], s_buffers16[1]})
            ThunkUnmapFlat(address);
        // Both buffers are mapped while the pair still holds their flat addresses; the fields are
        // replaced afterwards.
        s_buffers16[0] = ThunkMapFlat(reinterpret_cast<void*>(pair->bufferA), seqcore::kPlayBufferBytes);
        s_buffers16[1] = ThunkMapFlat(reinterpret_cast<void*>(pair->bufferB), seqcore::kPlayBufferBytes);
        s_pair16 = ThunkMapFlat(pair, sizeof *pair);
        pair->bufferA = s_buffers16[0];
        pair->bufferB = s_buffers16[1];
        s_pair = pair;
    }
    return s_pair16;
}

uint32_t RecordRing(SeqCoreObject& core)
{
    void* ring = reinterpret_cast<void*>(core.GetRecordBuffers());
    std::lock_guard<std::mutex> hold(s_lock);
    if (!ring)
        return 0;
    // The ring is mapped on first sight and again only when the core returns another one, after
    // the old address is released.
    if (ring != s_ring) {
        ThunkUnmapFlat(s_ring16);
        s_ring16 = ThunkMapFlat(ring, seqcore::kRecordRingBytes);
        s_ring = ring;
    }
    return s_ring16;
}

uint32_t Dispatch(unsigned routine, const uint16_t* words, unsigned count)
{
    SeqCoreObject* found = Core();
    // Without a core each routine answers 0, which the caller of routine 79 sees as a failed open.
    if (!found)
        return 0;
    SeqCoreObject& c = *found;
    // Words past the end of the list read as 0, so a short call yields zero arguments.
    const ThunkWords w(words, count);
    // H is words 0 and 1 wherever a routine takes it.
    switch (routine) {
    case 79:
        // The callback crosses as a flat 32-bit value in words 0 and 1. The handle is a constant
        // because there is one core object; the routines below skip its words without comparing
        // them.
        return c.Open(reinterpret_cast<SeqCoreCallback>(ThunkLongToFlat(w.D(0)))) ? kCoreHandle : 0;
    case 78: {
        // The core closes while its buffers are still mapped. The addresses are released only
        // afterwards, and the result is kept across that step.
        const unsigned long result = c.Close();
        ForgetAddresses();
        return result;
    }
    case 77: return PlayBuffers(c);
    case 76: return RecordRing(c);
    // This routine takes no handle, so its pointer starts at word 0 and the 16-bit argument
    // follows at word 2.
    case 75: return c.OpenMidiOut(w.P<unsigned long>(0, sizeof(unsigned long)), w.W(2));
    case 74: return c.CloseMidiOut(w.W(0));
    case 71: return c.SendMidiOut(w.W(0), w.D(1));
    case 67: return c.ResetMidiOut(w.W(0));
    // The address must cover the whole table of 128 words, 256 bytes, or the core receives null.
    case 66: return c.CacheMidiOutPatches(w.W(0), w.W(1), w.P<uint16_t>(2, 128 * sizeof(uint16_t)), w.W(4));
    case 65: return c.CacheMidiOutDrumPatches(w.W(0), w.W(1), w.P<uint16_t>(2, 128 * sizeof(uint16_t)), w.W(4));
    case 63: return c.OpenMidiIn(w.P<unsigned long>(2, sizeof(unsigned long)), w.W(4));
    case 62: return c.CloseMidiIn(w.W(2));
    case 61: return c.StartMidiIn(w.W(2));
    case 60: return c.StopMidiIn(w.W(0));
    case 58: return c.GetMidiActivity(w.D(0));
    case 57: return c.StartClock(w.W(2), w.P(3, sizeof(seqcore::SmpteInfo)));
    // The position is signed: the words 0xFFFF and 0xFFFF arrive as -1.
    case 56: return c.SeekClock(static_cast<int32_t>(w.D(2)));
    case 55: return c.RunClock(static_cast<int32_t>(w.D(2)));
    case 54: return c.StopClock();
    case 53: return c.AckSyncPosition();
    case 52: return c.GetSyncPosition(w.P<long>(2, sizeof(long)));
    case 51: return c.IsSyncRunning();
    case 50: return c.IsSyncStopped();
    case 49: return static_cast<uint32_t>(c.GetSyncQuarterFrames());
    case 48: return static_cast<uint32_t>(c.GetPosition());
    case 47: return c.QueryPlayDone();
    case 46: return c.SetPlayEnable(w.W(2));
    case 45: return c.SetTrackProps(w.W(2), w.W(3), w.W(4), w.W(5));
    case 44: return c.SetNoteMute(w.W(2), w.W(3), w.W(4), w.W(5));
    case 43: return c.SetKeyAftMute(w.W(2), w.W(3), w.W(4), w.W(5));
    case 42: return c.SetCtrlMute(w.W(2), w.W(3), w.W(4), w.W(5));
    case 41: return c.SetRpnMute(w.W(2), w.W(3), w.W(4), w.W(5));
    case 40: return c.SetNrpnMute(w.W(2), w.W(3), w.W(4), w.W(5));
    case 39: return c.SetWheelMute(w.W(2), w.W(3), w.W(4));
    case 38: return c.SetChanAftMute(w.W(2), w.W(3), w.W(4));
    case 37: return c.SetTempo(w.W(2));
    case 36: return c.SetTempoRatio(w.W(2));
    case 35: return c.SetTimebase(w.W(2));
    case 34: return c.SetTempoClock(w.D(2));
    case 33: return c.SetMeterBeats(w.W(2));
    case 32: return c.SetBeatClocks(w.W(2));
    case 31: return c.StartMetronome(w.W(2), w.P(3, sizeof(seqcore::MetronomeBlock)));
    case 30: return c.StopMetronome();
    case 29: return c.SetCountIn(w.W(2));
    case 28: return c.GetCountInRemaining();
    case 27: return c.GetClockCount();
    case 26: return c.GetClockPeriod();
    case 25: return c.GetClockRate();
    case 24: return c.SetTimerParam(w.W(2));
    case 10: return c.GetTimeMasterCookie();
    case 9: return c.GetTimeAdviseCookie();
    case 8: return c.SetAudioSampleRate(w.D(2));
    case 7: return c.SetCoreAdvise(ThunkLongToFlat(w.D(2)));
    case 23: return c.PrepareAudioClock();
    case 22: return c.AdvanceAudioClock(w.D(2));
    case 21: return c.SetAudioClockOrigin(w.D(2));
    case 20: return c.ResetAudioClock(w.D(2));
    case 19: return c.SetAudioClockPosition(w.D(2));
    case 18: return c.RunAudioClock();
    case 17: return c.SetOutputProps(w.W(2), w.W(3), w.W(4));
    case 16: return c.SetInputProps(w.W(2), w.W(3));
    case 15: return c.SetMidiEcho(w.W(2), w.W(3), w.W(4), w.W(5), w.W(6), w.W(7));
    // After the handle come one flag word and two 32-bit values, so the values start at words 3
    // and 5.
    case 14: return c.SetLoop(w.W(2), static_cast<int32_t>(w.D(3)), static_cast<int32_t>(w.D(5)));
    case 13: return c.EnableMidiMacro(w.W(2), w.W(3), w.W(4));
    case 12: return c.DisableMidiMacro();
    case 11: return c.GetLastMidiKeyPressed(w.P<unsigned long>(2, sizeof(unsigned long)));
    case 6: return c.AllocSysxBuffers(w.W(2));
    case 5: return c.AddSysxBuffer(w.W(2), w.W(3), w.W(4));
    case 4: return c.RemoveSysxBuffer(w.W(2));
    case 3: return c.GetSysxData(w.P<uint8_t>(2, 256), w.P<unsigned long>(4, sizeof(unsigned long)), w.W(6));
    case 1: return c.FreeSysxBuffers();
    // The length in words 3 and 4 is also the range that the address in words 1 and 2 must cover.
    // There is no handle here.
    case 0: return c.SendSysx(w.W(0), w.P(1, w.D(3)), w.D(3));
    default:  // the routines no caller uses
        return 0;
    }
}

} // namespace

extern "C" {
__declspec(dllexport) ThunkData16 thk_ThunkData16 = {{'L', 'S', '0', '1'}, seqthunk::kChecksum,
                                                                 seqthunk::kRoutines, &Dispatch};
}
