// The thunk layer: connection, calls and the selector table.
#include "bridges/thunk/ThunkLayer.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// The selector table: selector values are (index << 3) | 7, as a local
// descriptor table's entries at privilege level 3 are; index 0 is never
// handed out, so no 16:16 address of a pointer is 0.
const unsigned kSelectors = 8192;

// Mapping and releasing take the lock; turning an address into a pointer
// reads an entry without it (the call of every pointer parameter does), so
// a thread that holds the lock never holds up a time-critical one there.
struct Selector
{
    const char* base;
    uint32_t limit;
    std::atomic<bool> used;
};

Selector s_selectors[kSelectors];
unsigned s_nextFree = 1;
CRITICAL_SECTION s_lock;

struct Lock
{
    Lock() { EnterCriticalSection(&s_lock); }
    ~Lock() { LeaveCriticalSection(&s_lock); }
};

unsigned IndexOf(uint32_t address16)
{
    const uint32_t selector = address16 >> 16;
    if ((selector & 7) != 7)
        return 0;
    const unsigned index = selector >> 3;
    return index < kSelectors ? index : 0;
}

bool HasTag(const char* tag)
{
    return std::memcmp(tag, "LS01", 4) == 0;
}

// Where the 16-bit side lies: the environment's choice, or the library's
// own name in the bridge's folder.
bool ModulePath(const char* library16, HINSTANCE self, char* path, DWORD size)
{
    char base[64];
    size_t n = 0;
    for (; library16[n] && library16[n] != '.' && n + 1 < sizeof base; ++n)
        base[n] = static_cast<char>(library16[n] >= 'a' && library16[n] <= 'z' ? library16[n] - 32 : library16[n]);
    base[n] = '\0';
    char variable[96];
    std::snprintf(variable, sizeof variable, "VLW_THUNK16_%s", base);
    const DWORD length = GetEnvironmentVariableA(variable, path, size);
    if (length > 0 && length < size)
        return true;
    const DWORD folder = GetModuleFileNameA(self, path, size);
    if (folder == 0 || folder >= size)
        return false;
    char* slash = std::strrchr(path, '\\');
    char* start = slash ? slash + 1 : path;
    if (static_cast<size_t>(start - path) + std::strlen(library16) + 1 > size)
        return false;
    std::strcpy(start, library16);
    return true;
}

#if defined(_WIN64)
// 32-bit stand-ins of addresses above 4 GB: addresses inside a reserved,
// inaccessible region below 4 GB, so that no real object shares them.
const uint32_t kStandInSpan = 0x10000;
const uint32_t kStandInStep = 16;
char* s_standInBase = nullptr;
const void* s_standIns[kStandInSpan / kStandInStep];
unsigned s_standInCount = 0;

char* ReserveLowRegion()
{
    for (uintptr_t at = 0x10000000; at < 0xF0000000u; at += 0x10000) {
        void* region = VirtualAlloc(reinterpret_cast<void*>(at), kStandInSpan, MEM_RESERVE, PAGE_NOACCESS);
        if (region)
            return static_cast<char*>(region);
    }
    return nullptr;
}
#endif

} // namespace

BOOL ThunkConnect(ThunkData32* data, const char* record16, const char* library16, const char* library32,
                  HINSTANCE self, DWORD reason)
{
    (void)library32;
    if (!data)
        return FALSE;
    if (reason == DLL_PROCESS_DETACH) {
        // The 16-bit side stays loaded to the end of the process: the
        // loader's lock is held here, and its threads may still run.
        data->peer = nullptr;
        return TRUE;
    }
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    if (!HasTag(data->tag) || !record16 || !library16)
        return FALSE;
    char path[MAX_PATH];
    if (!ModulePath(library16, self, path, sizeof path))
        return FALSE;
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return FALSE;
    const ThunkData16* peer =
        reinterpret_cast<const ThunkData16*>(reinterpret_cast<void*>(GetProcAddress(module, record16)));
    if (!peer || !HasTag(peer->tag) || peer->checksum != data->checksum || !peer->dispatch) {
        FreeLibrary(module);
        return FALSE;
    }
    data->module16 = module;
    data->peer = peer;
    return TRUE;
}

uint32_t ThunkCall(const ThunkData32* data, unsigned routine, const uint16_t* words, unsigned count)
{
    const ThunkData16* peer = data ? data->peer : nullptr;
    if (!peer || routine >= peer->routineCount)
        return 0;
    return peer->dispatch(routine, words, count);
}

uint32_t ThunkMapFlat(const void* flat, uint32_t limit)
{
    if (!flat)
        return 0;
    Lock hold;
    for (unsigned tried = 1; tried < kSelectors; ++tried) {
        const unsigned index = s_nextFree;
        s_nextFree = s_nextFree + 1 < kSelectors ? s_nextFree + 1 : 1;
        Selector& s = s_selectors[index];
        if (!s.used.load(std::memory_order_relaxed)) {
            s.base = static_cast<const char*>(flat);
            s.limit = limit;
            s.used.store(true, std::memory_order_release);
            return ((index << 3) | 7) << 16;
        }
    }
    return 0;
}

void ThunkUnmapFlat(uint32_t address16)
{
    const unsigned index = IndexOf(address16);
    if (!index)
        return;
    Lock hold;
    s_selectors[index].used.store(false, std::memory_order_release);
}

void* ThunkGetVDMPointer(uint32_t address16, uint32_t size, BOOL protectedMode)
{
    const unsigned index = IndexOf(address16);
    if (!protectedMode || !index)
        return nullptr;
    const uint32_t offset = address16 & 0xFFFF;
    const Selector& s = s_selectors[index];
    if (!s.used.load(std::memory_order_acquire) || static_cast<uint64_t>(offset) + size > s.limit)
        return nullptr;
    return const_cast<char*>(s.base + offset);
}

uint32_t ThunkFlatToLong(const void* flat)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(flat);
#if defined(_WIN64)
    if (value <= 0xFFFFFFFFu)
        return static_cast<uint32_t>(value);
    Lock hold;
    if (!s_standInBase && !(s_standInBase = ReserveLowRegion()))
        return 0;
    for (unsigned i = 0; i < s_standInCount; ++i)
        if (s_standIns[i] == flat)
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s_standInBase + i * kStandInStep));
    if (s_standInCount == kStandInSpan / kStandInStep)
        return 0;
    s_standIns[s_standInCount] = flat;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s_standInBase + s_standInCount++ * kStandInStep));
#else
    return static_cast<uint32_t>(value);
#endif
}

void* ThunkLongToFlat(uint32_t value)
{
#if defined(_WIN64)
    Lock hold;
    const uintptr_t base = reinterpret_cast<uintptr_t>(s_standInBase);
    if (s_standInBase && value >= base && value < base + kStandInSpan) {
        const unsigned i = static_cast<unsigned>((value - base) / kStandInStep);
        return i < s_standInCount ? const_cast<void*>(s_standIns[i]) : nullptr;
    }
#endif
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        InitializeCriticalSection(&s_lock);
    return TRUE;
}
