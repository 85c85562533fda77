// How long a note takes from a key posted to the keyboard program
// (KSCAPE32.EXE beside this program) to MIM_DATA at a listener of the
// loopback port "VLW Keyscape In" in this process, beside the same message
// injected here with midiInMessage 0x4001 through a handle opened as the
// program opens its own (no callback, never started), measured in the same
// run. Prints p50 and p99 of both and their ratio. Run in the test prefix:
//   tools/wine/with-wine.sh build-win64 tools/wine/run.sh build-win64/bin/bench_kscape_latency.exe [rounds]
#include "bench/BenchJitter.h"
#include "platform/midiport/MidiPortProtocol.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const uint32_t kNoteOn = 0x00643C90u;   // Q plays middle C at velocity 100
const uint32_t kNoteOff = 0x00003C90u;

LARGE_INTEGER g_frequency;
HANDLE g_arrived = nullptr;
volatile LONG64 g_arrivalTime = 0;
volatile LONG g_awaited = 0;

int64_t Now()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void CALLBACK OnInput(HMIDIIN, UINT message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR)
{
    if (message != MIM_DATA || static_cast<LONG>(param1) != g_awaited)
        return;
    g_arrivalTime = Now();
    ::SetEvent(g_arrived);
}

int FindLoopback()
{
    for (UINT i = 0; i < ::midiInGetNumDevs(); ++i) {
        MIDIINCAPSA caps;
        if (::midiInGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR
            && std::strcmp(caps.szPname, vlwmidi::kLoopbackInName) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Microseconds from start until the awaited message arrives; -1 when it
// does not come within a second.
template <typename Send>
double Measure(uint32_t message, Send send)
{
    ::ResetEvent(g_arrived);
    g_awaited = static_cast<LONG>(message);
    const int64_t start = Now();
    send();
    if (::WaitForSingleObject(g_arrived, 1000) != WAIT_OBJECT_0)
        return -1;
    return (g_arrivalTime - start) * 1.0e6 / g_frequency.QuadPart;
}

struct FoundKeys {
    DWORD process;
    HWND keys;
};

BOOL CALLBACK FindKeys(HWND window, LPARAM param)
{
    auto* found = reinterpret_cast<FoundKeys*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == found->process)
        found->keys = ::FindWindowExA(window, nullptr, "VLWIvory", nullptr);
    return found->keys == nullptr;
}

void Print(const char* what, const JitterStats& stats)
{
    std::printf("%-34s p50 %8.1f us   p99 %8.1f us   max %8.1f us\n", what, stats.p50, stats.p99, stats.max);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    ::QueryPerformanceFrequency(&g_frequency);
    g_arrived = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const int device = FindLoopback();
    if (device < 0) {
        std::fprintf(stderr, "no port \"%s\"\n", vlwmidi::kLoopbackInName);
        return 1;
    }
    HMIDIIN listener = nullptr, injector = nullptr;
    if (::midiInOpen(&listener, device, reinterpret_cast<DWORD_PTR>(&OnInput), 0, CALLBACK_FUNCTION)
            != MMSYSERR_NOERROR
        || ::midiInStart(listener) != MMSYSERR_NOERROR
        || ::midiInOpen(&injector, device, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        std::fprintf(stderr, "cannot open the loopback port\n");
        return 1;
    }

    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string line(path);
    line = "\"" + line.substr(0, line.find_last_of('\\') + 1) + "KSCAPE32.exe\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program = {};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program)) {
        std::fprintf(stderr, "cannot start KSCAPE32.exe\n");
        return 1;
    }
    FoundKeys found = {program.dwProcessId, nullptr};
    for (int turn = 0; turn < 300 && !found.keys; ++turn) {
        ::Sleep(100);
        ::EnumWindows(&FindKeys, reinterpret_cast<LPARAM>(&found));
    }
    DWORD_PTR answer = 0;
    if (!found.keys || !::SendMessageTimeoutA(::GetParent(found.keys), WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer)) {
        std::fprintf(stderr, "the keyboard program did not come up\n");
        ::TerminateProcess(program.hProcess, 1);
        return 1;
    }

    std::vector<double> viaProgram, direct;
    int lost = 0;
    for (int round = 0; round < rounds; ++round) {
        // The program: Q down and up, as the window system posts them.
        const double on = Measure(kNoteOn, [&] { ::PostMessageA(found.keys, WM_KEYDOWN, 'Q', 0x00100001); });
        const double off = Measure(kNoteOff, [&] { ::PostMessageA(found.keys, WM_KEYUP, 'Q', 0xC0100001); });
        // The bare port: the same two messages injected here.
        const double bareOn = Measure(kNoteOn, [&] { ::midiInMessage(injector, vlwmidi::kInjectShort, kNoteOn, 0); });
        const double bareOff = Measure(kNoteOff, [&] { ::midiInMessage(injector, vlwmidi::kInjectShort, kNoteOff, 0); });
        auto keep = [&](std::vector<double>& into, double value) {
            if (value < 0)
                ++lost;
            else
                into.push_back(value);
        };
        keep(viaProgram, on);
        keep(viaProgram, off);
        keep(direct, bareOn);
        keep(direct, bareOff);
    }
    ::PostMessageA(::GetParent(found.keys), WM_COMMAND, 100, 0);
    ::WaitForSingleObject(program.hProcess, 30000);
    ::midiInClose(injector);
    ::midiInStop(listener);
    ::midiInClose(listener);

    const JitterStats throughProgram = SummariseJitter(viaProgram);
    const JitterStats bare = SummariseJitter(direct);
    std::printf("%d rounds, a note-on and a note-off each; %d messages did not arrive\n", rounds, lost);
    Print("key posted to KSCAPE32.EXE", throughProgram);
    Print("midiInMessage 0x4001 from here", bare);
    if (bare.p50 > 0 && bare.p99 > 0)
        std::printf("ratio (program / bare)             p50 %8.2f      p99 %8.2f\n", throughProgram.p50 / bare.p50,
                    throughProgram.p99 / bare.p99);
    return lost == 0 ? 0 : 2;
}
