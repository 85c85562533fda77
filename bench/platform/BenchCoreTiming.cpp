// Timing of the sequencer core at a capture port of the project's MIDI port
// driver: a dense song (a four-note chord every 32nd note at 120 beats per
// minute, PPQ 480) plays at normal speed for four minutes (or the seconds
// given as the first argument), and each note's arrival is compared with its
// ideal time. In the same run a 1 ms multimedia timer of the system records
// its own intervals, for comparison. Run in the test prefix:
//   tools/wine/with-wine.sh build-win64 tools/wine/run.sh build-win64/bin/bench_core_timing.exe [seconds]
#include "bench/BenchJitter.h"
#include "platform/midiport/MidiPortProtocol.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kPpq = 480;
const int kTempo = 12000;     // hundredths of a beat per minute
const int kStep = kPpq / 8;   // a 32nd note
const int kWindow = 2 * kPpq; // ticks per play buffer, as the engine fills them

int FindOut(const char* name)
{
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) {
        MIDIOUTCAPSA caps;
        if (midiOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::string(caps.szPname) == name)
            return static_cast<int>(i);
    }
    return -1;
}

void Fill(seqcore::PlayBuffer& buffer, int first, unsigned long device)
{
    buffer.firstTick = first;
    buffer.endTick = first + kWindow;
    buffer.restart = first == 0;
    buffer.loopRestart = buffer.loopEnd = 0;
    buffer.corePlayed = 0;
    int n = 0;
    for (int tick = first; tick < first + kWindow; tick += kStep) {
        for (int voice = 0; voice < 4; ++voice) {
            seqcore::PlayEntry& e = buffer.entries[n++];
            const uint32_t key = 48 + ((tick / kStep) % 24) + voice * 5;
            e.tick = tick;
            e.data = seqcore::MakeData(seqcore::kShortMsg, 0x90u | voice | (key << 8) | (100u << 16));
            e.track = static_cast<uint16_t>(voice + 1);
            e.device = static_cast<uint32_t>(device);
            e.extra = kStep / 2;
        }
    }
    buffer.count = static_cast<uint16_t>(n);
    MemoryBarrier();
    buffer.ready = 1;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 240;
    HMODULE module = LoadLibraryA("Tactus32.DLL");
    auto get = module ? reinterpret_cast<SeqCoreGetObjectProc>(
                            reinterpret_cast<void*>(GetProcAddress(module, "SeqCoreGetObject")))
                      : nullptr;
    SeqCoreObject* core = get ? get() : nullptr;
    const int port = FindOut("VLW Capture 1");
    if (!core || port < 0 || !core->Open(nullptr)) {
        std::printf("no core or no capture port (run in the test prefix)\n");
        return 1;
    }
    HMIDIOUT reader;
    midiOutOpen(&reader, static_cast<UINT>(port), 0, 0, CALLBACK_NULL);
    midiOutMessage(reader, vlwmidi::kCaptureClear, 0, 0);
    unsigned long device = 0;
    core->OpenMidiOut(&device, static_cast<unsigned long>(port));

    auto* pair = static_cast<seqcore::PlayBufferPair*>(core->MapPointer(core->GetPlayBuffers(), 20, 1));
    seqcore::PlayBuffer* buffers[2] = {static_cast<seqcore::PlayBuffer*>(core->MapPointer(pair->bufferA, 65524, 1)),
                                       static_cast<seqcore::PlayBuffer*>(core->MapPointer(pair->bufferB, 65524, 1))};
    core->SetTimebase(kPpq);
    core->SetTempo(kTempo);
    core->StartClock(0, nullptr);
    core->SeekClock(0);
    const int endTick = seconds * kPpq * 2;  // two beats a second
    int next = 0;
    Fill(*buffers[0], next, device);
    next += kWindow;
    Fill(*buffers[1], next, device);
    next += kWindow;
    pair->playing = 1;

    MultimediaTimerProbe timer(seconds);
    timer.Start();

    LARGE_INTEGER frequency, start;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    core->RunClock(0);
    // The pump, as the engine's play thread: refill each buffer handed back.
    while (next < endTick) {
        for (seqcore::PlayBuffer* buffer : buffers) {
            if (!buffer->ready && next < endTick) {
                Fill(*buffer, next, device);
                next += kWindow;
            }
        }
        Sleep(20);
    }
    while (core->GetPosition() < endTick)
        Sleep(20);
    core->StopClock();
    timer.Stop();

    // Note errors against ideal times.
    const double usPerTick = 60.0e6 / (kTempo / 100.0) / kPpq;
    std::vector<double> noteErrors;
    DWORD count = midiOutMessage(reader, vlwmidi::kCaptureCount, 0, 0);
    int onIndex = 0;
    for (DWORD i = 0; i < count; ++i) {
        vlwmidi::CaptureRead read{i, {}, nullptr, 0};
        midiOutMessage(reader, vlwmidi::kCaptureRead, reinterpret_cast<DWORD_PTR>(&read), 0);
        if ((read.record.shortMsg & 0xF0) != 0x90)
            continue;
        const double ideal = (onIndex / 4) * kStep * usPerTick;
        ++onIndex;
        const double actual = (read.record.time - start.QuadPart) * 1.0e6 / frequency.QuadPart;
        noteErrors.push_back(std::fabs(actual - ideal));
    }
    const JitterStats notes = SummariseJitter(noteErrors);
    const JitterStats ticks = SummariseJitter(timer.IntervalErrorsUs());
    std::printf("song: %d s, %d note-ons (expected %d)\n", seconds, onIndex, (endTick / kStep) * 4);
    std::printf("note timing error at the capture port (us): p50 %.0f  p99 %.0f  max %.0f\n", notes.p50, notes.p99,
                notes.max);
    std::printf("1 ms multimedia timer interval error (us):  p50 %.0f  p99 %.0f  max %.0f  (%ld ticks)\n", ticks.p50,
                ticks.p99, ticks.max, timer.Ticks());
    core->CloseMidiOut(device);
    core->Close();
    midiOutClose(reader);
    return 0;
}
