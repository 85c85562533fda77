// The forwarder stand-in of the 16-bit wave core: each routine is carried
// on to the built-in wave core, so that real audio crosses
// WaveBridge16.DLL. It allocates the buffer sets itself, as the 16-bit core
// does, and hands them out with 16:16 addresses: the set's, its two tables'
// and each buffer's in the first bytes of its header.
#include "audio/mmdriver/core/BuiltinWaveCore.h"
#include "bridges/standins/ThunkWords.h"
#include "bridges/wave/WaveThunk.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// What one buffer set owns. The members are plain pointers and copies share them, so exactly one
// copy may be passed to Release.
struct Allocation
{
    WaveBufferSet* set = nullptr;
    long* tableA = nullptr;
    long* tableB = nullptr;
    // The flat address of each buffer, by header index. It is kept here because the header itself
    // first holds the 16:16 address.
    std::vector<char*> data;
    std::vector<uint32_t> addresses;
};

// Guards s_sets and s_blocks16. It is not held while the wave core runs.
std::mutex s_lock;
// Keyed by the 16:16 address of the set, which is what the caller passes back to name it.
std::map<uint32_t, Allocation> s_sets;
// The state blocks' 16:16 addresses, made once.
uint32_t s_blocks16[3] = {};

CBuiltinWaveCore& Core()
{
    return CBuiltinWaveCore::Instance();
}

// Takes a complete or a half-built set. The addresses go first, so that none is left pointing at
// freed memory; pointers that were never allocated are null, which free accepts.
void Release(Allocation& made)
{
    for (uint32_t address : made.addresses)
        ThunkUnmapFlat(address);
    for (char* data : made.data)
        std::free(data);
    std::free(made.tableA);
    std::free(made.tableB);
    std::free(made.set);
}

// Builds a whole set or nothing: any failed allocation or mapping releases what was made so far
// and answers 0. A count of 0 or a negative size is refused.
uint32_t AllocSet(int count, long bytes)
{
    if (count <= 0 || bytes < 0)
        return 0;
    Allocation made;
    made.set = static_cast<WaveBufferSet*>(std::calloc(1, WaveBufferSetBytes(count)));
    if (!made.set)
        return 0;
    WaveBufferSet* set = made.set;
    set->count = static_cast<int16_t>(count);
    set->sync = Core().GetSyncBlock();
    made.tableA = static_cast<long*>(std::calloc(count, sizeof(long)));
    made.tableB = static_cast<long*>(std::calloc(count, sizeof(long)));
    bool ok = made.tableA && made.tableB;
    // Records each address for Release and turns ok false at the first one that fails; ok then
    // stays false.
    auto map = [&made, &ok](const void* flat, uint32_t limit) {
        const uint32_t address = ThunkMapFlat(flat, limit);
        made.addresses.push_back(address);
        ok = ok && address != 0;
        return address;
    };
    if (ok) {
        // The flat views are the bridge's to make.
        set->tableA16 = map(made.tableA, static_cast<uint32_t>(count * sizeof(long)));
        set->tableB16 = map(made.tableB, static_cast<uint32_t>(count * sizeof(long)));
    }
    for (int i = 0; ok && i < count; ++i) {
        // An empty buffer still gets one byte, since calloc may return null for a size of 0 and
        // that would pass for a failure.
        char* data = static_cast<char*>(std::calloc(1, bytes > 0 ? bytes : 1));
        made.data.push_back(data);
        ok = data != nullptr;
        if (ok) {
            const uint32_t data16 = map(data, static_cast<uint32_t>(bytes));
            // The 16:16 address goes into the first bytes of the header, in the place of lpData.
            // WithFlatData later replaces it with the flat pointer.
            std::memcpy(&set->Header(i), &data16, sizeof data16);
            set->Header(i).dwBufferLength = static_cast<DWORD>(bytes);
        }
    }
    // The set is mapped last, and its address serves as the key under which it is found again.
    const uint32_t set16 = ok ? map(set, static_cast<uint32_t>(WaveBufferSetBytes(count))) : 0;
    if (!ok) {
        Release(made);
        return 0;
    }
    std::lock_guard<std::mutex> hold(s_lock);
    s_sets[set16] = made;
    return set16;
}

// The entry leaves the map under the lock and is released outside it. An unknown address, or a
// second free of the same one, does nothing.
void FreeSet(uint32_t set16)
{
    Allocation made;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        auto found = s_sets.find(set16);
        if (found == s_sets.end())
            return;
        made = found->second;
        s_sets.erase(found);
    }
    Release(made);
}

// Gives null for an address that AllocSet did not return or that has been freed.
WaveBufferSet* Set(uint32_t set16)
{
    std::lock_guard<std::mutex> hold(s_lock);
    auto found = s_sets.find(set16);
    return found == s_sets.end() ? nullptr : found->second.set;
}

// Before a header goes to the device its data address is the flat one.
WaveBufferSet* WithFlatData(uint32_t set16, int i)
{
    std::lock_guard<std::mutex> hold(s_lock);
    auto found = s_sets.find(set16);
    // A bad index leaves the headers as they are and still returns the set; an unknown set gives
    // null.
    if (found == s_sets.end() || i < 0 || i >= static_cast<int>(found->second.data.size()))
        return found == s_sets.end() ? nullptr : found->second.set;
    found->second.set->Header(i).lpData = found->second.data[i];
    return found->second.set;
}

uint32_t Block(int which, void* flat, uint32_t size)
{
    std::lock_guard<std::mutex> hold(s_lock);
    // Each block is mapped at the first request and keeps its address. A mapping that failed
    // leaves 0 and is tried again.
    if (!s_blocks16[which])
        s_blocks16[which] = ThunkMapFlat(flat, size);
    return s_blocks16[which];
}

// The driver probes a device with a set of its own that no core allocated:
// its address 0 stands for the forwarder's probe set of that direction
// (a format query opens nothing and gets no set).
WaveBufferSet s_probes[2];

// The direction is 0 for output and 1 for input. The query flag matters only when the address is
// 0.
WaveBufferSet* OpenSet(uint32_t set16, DWORD flags, int direction)
{
    if (set16)
        return Set(set16);
    return (flags & WAVE_FORMAT_QUERY) ? nullptr : &s_probes[direction];
}

// Address 0 has to lead to the same probe set that OpenSet chose for this direction.
WaveBufferSet* CloseSet(uint32_t set16, int direction)
{
    return set16 ? Set(set16) : &s_probes[direction];
}

// The routine has a single 32-bit result for status and position, so a failure reads as position
// 0.
uint32_t Position(MMRESULT result, DWORD samples)
{
    return result == MMSYSERR_NOERROR ? samples : 0;
}

uint32_t Dispatch(unsigned routine, const uint16_t* words, unsigned count)
{
    const ThunkWords w(words, count);
    CBuiltinWaveCore& c = Core();
    const uint32_t set16 = w.D(0);
    // Sign-extended, so that 0xFFFF becomes -1 and not 65535.
    const int index = static_cast<int16_t>(w.W(2));
    DWORD samples = 0;
    switch (routine) {
    case 27: return static_cast<uint32_t>(c.Init());
    case 26: return static_cast<uint32_t>(c.Term());
    case 25: return AllocSet(static_cast<int>(w.W(0)), static_cast<long>(w.D(1)));
    // Here words 0 to 2 are a count and a byte size; the set16 and index read above have no
    // meaning for this routine.
    case 24: FreeSet(set16); return 0;
    case 23: return Block(0, c.GetFormat(), sizeof(WAVEFORMATEX));
    case 22: return Block(1, c.GetSyncBlock(), sizeof(WaveSyncBlock));
    case 21: return Block(2, c.GetControllers(), sizeof(WaveControllerTable));
    case 20: return ThunkFlatToLong(c.GetCoreAdvise());
    case 19: c.SetController(static_cast<int16_t>(w.W(0)), w.D(1)); return 0;
    case 18: return static_cast<uint32_t>(c.MeasureDmaFill(Set(set16)));
    // The format is in words 2 and 3 and the flags in words 4 and 5. The flags are read twice
    // because OpenSet needs them to choose the set.
    case 17: return c.OutOpen(OpenSet(set16, w.D(4), 0), w.D(2), w.D(4));
    case 16: return c.OutClose(CloseSet(set16, 0));
    case 15: return c.OutPrepare(WithFlatData(set16, index), index);
    case 14: return c.OutUnprepare(Set(set16), index);
    case 13: return c.OutWrite(Set(set16), index);
    case 12: return c.OutPause(Set(set16));
    case 11: return c.OutRestart(Set(set16));
    case 10: return c.OutReset(Set(set16));
    case 9: return Position(c.OutGetPosition(Set(set16), &samples), samples);
    case 8: return c.InOpen(OpenSet(set16, w.D(4), 1), w.D(2), w.D(4));
    case 7: return c.InClose(CloseSet(set16, 1));
    case 6: return c.InPrepare(WithFlatData(set16, index), index);
    case 5: return c.InUnprepare(Set(set16), index);
    case 4: return c.InAddBuffer(Set(set16), index);
    case 3: return c.InStart(Set(set16));
    case 2: return c.InStop(Set(set16));
    case 1: return c.InReset(Set(set16));
    case 0: return Position(c.InGetPosition(Set(set16), &samples), samples);
    default:
        return 0;
    }
}

} // namespace

extern "C" {
__declspec(dllexport) ThunkData16 thk_ThunkData16 = {{'L', 'S', '0', '1'}, wavethunk::kChecksum,
                                                                 wavethunk::kRoutines, &Dispatch};
}
