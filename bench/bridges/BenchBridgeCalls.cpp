// The cost of a call through Bridge16.DLL, the thunk layer and the
// forwarder stand-in of the 16-bit core, beside the same call made on
// Tactus32.DLL's core object directly: a slot without a pointer parameter
// (GetClockRate) and one with (GetLastMidiKeyPressed, whose pointer gets a
// 16:16 address for the call). Run in the test prefix:
//   tools/wine/with-wine.sh build-win64 tools/wine/run.sh build-win64/bin/bench_bridge_calls.exe
#include "bench/BenchTiming.h"
#include "seqeng/realtime/core/SeqCoreObject.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

SeqCoreObject* CoreOf(const char* library)
{
    HMODULE module = LoadLibraryA(library);
    auto get = module ? reinterpret_cast<SeqCoreGetObjectProc>(
                            reinterpret_cast<void*>(GetProcAddress(module, "SeqCoreGetObject")))
                      : nullptr;
    return get ? get() : nullptr;
}

void Report(const char* slot, double direct, double bridged)
{
    std::printf("%-24s direct %8.1f ns   bridged %8.1f ns   ratio %6.1f\n", slot, direct * 1e9, bridged * 1e9,
                bridged / direct);
}

} // namespace

int main()
{
    SetEnvironmentVariableA("VLW_THUNK16_VLWSEQ16", (ProgramFolder() + "ForwardSeq16.DLL").c_str());
    SeqCoreObject* direct = CoreOf("Tactus32.DLL");
    SeqCoreObject* bridged = CoreOf("Bridge16.DLL");
    if (!direct || !bridged) {
        std::fprintf(stderr, "bench_bridge_calls: Tactus32.DLL or Bridge16.DLL over ForwardSeq16.DLL did not load\n");
        return 1;
    }
    volatile unsigned long sink = 0;
    Report("GetClockRate", SecondsPerCall([&] { sink = sink + direct->GetClockRate(); }),
           SecondsPerCall([&] { sink = sink + bridged->GetClockRate(); }));
    unsigned long key = 0;
    Report("GetLastMidiKeyPressed", SecondsPerCall([&] { sink = sink + direct->GetLastMidiKeyPressed(&key); }),
           SecondsPerCall([&] { sink = sink + bridged->GetLastMidiKeyPressed(&key); }));
    return 0;
}
