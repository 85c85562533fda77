// The operations of the wave core bridge.
#include "bridges/wave/WaveCoreBridge.h"

#include <cstring>
#include <new>

namespace {

// The routine numbers, 27 for Init down to 0 for InGetPosition, are positions in the 16-bit side's
// dispatch table, so they and the word order of each frame must agree with that side. ThunkCall
// answers 0 for a number at or beyond routineCount.
uint32_t Call(unsigned routine, const ThunkFrame& frame)
{
    return ThunkCall(&thk_ThunkData32, routine, frame.Words(), frame.Count());
}

uint32_t Call(unsigned routine)
{
    return Call(routine, ThunkFrame());
}

void* Map(uint32_t address16, uint32_t size)
{
    return ThunkGetVDMPointer(address16, size, TRUE);
}

// S1: the 16-bit core knows a set by the 16:16 address kept at offset 8.
ThunkFrame Set(const WaveBufferSet* set)
{
    // A null set crosses as address 0, still as two words, so the parameters after it keep their
    // places.
    return ThunkFrame().Dword(set ? set->self16 : 0);
}

// Only AX carries the result code; whatever DX holds is dropped, so 0x00030005 gives 5.
MMRESULT Result(uint32_t dxax)
{
    return ThunkResult16(dxax);
}

// The 32-bit result of a position routine in the operation's form.
MMRESULT Position(uint32_t dxax, DWORD* samples)
{
    // The whole of DX:AX is the position, which leaves no room for an error code; hence the fixed
    // success result.
    if (samples)
        *samples = dxax;
    return MMSYSERR_NOERROR;
}

} // namespace

int WaveCoreBridge::Init()
{
    return static_cast<int>(ThunkResult16(Call(27)));
}

int WaveCoreBridge::Term()
{
    return static_cast<int>(ThunkResult16(Call(26)));
}

// Builds a set in two halves: the 16-bit core allocates the structure, tables and buffers, and the
// bridge adds flat pointers to them. A negative count turns into a large unsigned value and is
// refused as well.
WaveBufferSet* WaveCoreBridge::AllocBufferSet(int count, long bytes)
{
    // The count crosses as a 16-bit value: a larger one would be cut.
    if (static_cast<unsigned>(count) > 0xFFFF)
        return nullptr;
    // Three words cross: for count 4 and bytes 0x12000 they are 4, 0x2000 and 0x0001.
    const uint32_t set16 = Call(25, ThunkFrame().Word(static_cast<uint32_t>(count)).Dword(static_cast<uint32_t>(bytes)));
    if (!set16)
        return nullptr;
    WaveBufferSet* set = static_cast<WaveBufferSet*>(Map(set16, static_cast<uint32_t>(WaveBufferSetBytes(count))));
    char** data = nullptr;
    bool ok = set != nullptr;
    if (ok) {
        const uint32_t tableBytes = static_cast<uint32_t>(count) * sizeof(long);
        // Mapping copies nothing: both sides work on the same table memory.
        set->tableA = static_cast<long*>(Map(set->tableA16, tableBytes));
        set->tableB = static_cast<long*>(Map(set->tableB16, tableBytes));
        ok = set->tableA && set->tableB;
    }
    if (ok) {
        // This array lives on the bridge's own heap, unlike the set that points to it, so
        // FreeBufferSet has to delete it separately.
        data = new (std::nothrow) char*[count];
        ok = data != nullptr;
        set->data = data;
    }
    for (int i = 0; ok && i < count; ++i) {
        uint32_t data16;
        // The first four bytes of a header hold the 16:16 address of its buffer; they are copied
        // out raw, since the value is not a usable flat pointer.
        std::memcpy(&data16, &set->headers[i], sizeof data16);
        data[i] = static_cast<char*>(Map(data16, static_cast<uint32_t>(bytes)));
        ok = data[i] != nullptr;
    }
    // Undoes everything after any failed step. The set may itself be null here if its mapping
    // failed, so routine 24 gets set16 directly and not through the set.
    if (!ok) {
        if (set)
            set->data = nullptr;
        delete[] data;
        Call(24, ThunkFrame().Dword(set16));
        return nullptr;
    }
    // Set() reads this field to name the set in every later call.
    set->self16 = set16;
    return set;
}

void WaveCoreBridge::FreeBufferSet(WaveBufferSet* set)
{
    if (!set)
        return;
    // Must come before routine 24, after which the set's memory can no longer be touched.
    delete[] set->data;
    set->data = nullptr;
    // The 16-bit core frees the set itself: its address is taken and the
    // field cleared before the set goes.
    const DWORD set16 = set->self16;
    if (set16) {
        set->self16 = 0;
        Call(24, ThunkFrame().Dword(set16));
    }
}

WAVEFORMATEX* WaveCoreBridge::GetFormat()
{
    // The pointer leads into the memory behind the 16:16 address, not to a copy; it is null if
    // that selector covers fewer bytes than the structure.
    return static_cast<WAVEFORMATEX*>(Map(Call(23), sizeof(WAVEFORMATEX)));
}

WaveSyncBlock* WaveCoreBridge::GetSyncBlock()
{
    return static_cast<WaveSyncBlock*>(Map(Call(22), sizeof(WaveSyncBlock)));
}

WaveControllerTable* WaveCoreBridge::GetControllers()
{
    return static_cast<WaveControllerTable*>(Map(Call(21), sizeof(WaveControllerTable)));
}

// The result is a flat address in 32-bit form, not a 16:16 one, so ThunkLongToFlat turns it back
// and not Map.
CAudCoreAdvise* WaveCoreBridge::GetCoreAdvise()
{
    // Handed on unmapped: it is the 16-bit sequencer core's to use.
    return static_cast<CAudCoreAdvise*>(ThunkLongToFlat(Call(20)));
}

void WaveCoreBridge::SetController(int index, DWORD message)
{
    Call(19, ThunkFrame().Word(static_cast<uint32_t>(index)).Dword(message));
}

long WaveCoreBridge::MeasureDmaFill(WaveBufferSet* set)
{
    // The fill is zero-extended from AX, so it lies between 0 and 65535 and is never negative.
    return static_cast<long>(ThunkResult16(Call(18, Set(set))));
}

MMRESULT WaveCoreBridge::OutOpen(WaveBufferSet* set, UINT device, DWORD flags)
{
    // The device takes two words so that WAVE_MAPPER, 0xFFFFFFFF, arrives whole.
    return Result(Call(17, Set(set).Dword(device).Dword(flags)));
}

MMRESULT WaveCoreBridge::OutClose(WaveBufferSet* set) { return Result(Call(16, Set(set))); }
MMRESULT WaveCoreBridge::OutPrepare(WaveBufferSet* set, int i) { return Result(Call(15, Set(set).Word(i))); }
MMRESULT WaveCoreBridge::OutUnprepare(WaveBufferSet* set, int i) { return Result(Call(14, Set(set).Word(i))); }
MMRESULT WaveCoreBridge::OutWrite(WaveBufferSet* set, int i) { return Result(Call(13, Set(set).Word(i))); }
MMRESULT WaveCoreBridge::OutPause(WaveBufferSet* set) { return Result(Call(12, Set(set))); }
MMRESULT WaveCoreBridge::OutRestart(WaveBufferSet* set) { return Result(Call(11, Set(set))); }
MMRESULT WaveCoreBridge::OutReset(WaveBufferSet* set) { return Result(Call(10, Set(set))); }

MMRESULT WaveCoreBridge::OutGetPosition(WaveBufferSet* set, DWORD* samples)
{
    return Position(Call(9, Set(set)), samples);
}

MMRESULT WaveCoreBridge::InOpen(WaveBufferSet* set, UINT device, DWORD flags)
{
    return Result(Call(8, Set(set).Dword(device).Dword(flags)));
}

MMRESULT WaveCoreBridge::InClose(WaveBufferSet* set) { return Result(Call(7, Set(set))); }
MMRESULT WaveCoreBridge::InPrepare(WaveBufferSet* set, int i) { return Result(Call(6, Set(set).Word(i))); }
MMRESULT WaveCoreBridge::InUnprepare(WaveBufferSet* set, int i) { return Result(Call(5, Set(set).Word(i))); }
MMRESULT WaveCoreBridge::InAddBuffer(WaveBufferSet* set, int i) { return Result(Call(4, Set(set).Word(i))); }
MMRESULT WaveCoreBridge::InStart(WaveBufferSet* set) { return Result(Call(3, Set(set))); }
MMRESULT WaveCoreBridge::InStop(WaveBufferSet* set) { return Result(Call(2, Set(set))); }
MMRESULT WaveCoreBridge::InReset(WaveBufferSet* set) { return Result(Call(1, Set(set))); }

MMRESULT WaveCoreBridge::InGetPosition(WaveBufferSet* set, DWORD* samples)
{
    return Position(Call(0, Set(set)), samples);
}

void WaveCoreBridge::SetChannelController(int index, DWORD message)
{
    // The index is cut to its low 16 bits and sign-extended: 0xFFFF becomes -1, which crosses as
    // the word 0xFFFF again.
    SetController(static_cast<int16_t>(index), message);
}

void WaveCoreBridge::RequestStart()
{
    // The request is a direct write into the shared block; the only thunk call is the one that
    // fetches the block's address.
    if (WaveSyncBlock* sync = GetSyncBlock())
        sync->startRequest = 1;
}
