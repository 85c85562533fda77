// Timing of a song played by the engine's transport (its play thread, the
// cooking and the sequencer core) at a capture port of the project's MIDI
// port driver: four tracks, a note each every 32nd note at 120 beats per
// minute, PPQ 480, for four minutes at normal speed (or the seconds given
// as the first argument). Each note's arrival is compared with its ideal
// time from the start of the core's clock; in the same run a 1 ms
// multimedia timer of the system records its own intervals, and the core's
// timing trace tells which entries it sent late and why. With "one" after
// the seconds the process runs on one processor, and the main thread, busy
// as a user interface that draws, reports the longest it waited for the
// processor while the song played. Run in the test prefix (it configures
// port 0 as "VLW Capture 1" for the run):
//   tools/wine/with-wine.sh build-win64 tools/wine/run.sh build-win64/bin/bench_transport_timing.exe [seconds [one]]
#include "bench/BenchJitter.h"
#include "bench/seqeng/CoreTimingTrace.h"
#include "platform/midiport/MidiPortProtocol.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/transport/Transport.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const int kPpq = 480;
const int kTempo = 12000;   // hundredths of a beat per minute
const int kStep = kPpq / 8; // a 32nd note
const int kVoices = 4;

int FindOut(const char* name)
{
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i)
    {
        MIDIOUTCAPSA caps;
        if (midiOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::string(caps.szPname) == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 240;
    const bool oneProcessor = argc > 2 && std::string(argv[2]) == "one";
    if (oneProcessor && !SetProcessAffinityMask(GetCurrentProcess(), 1))
    {
        std::printf("the process cannot be held to one processor\n");
        return 1;
    }
    const int port = FindOut("VLW Capture 1");
    if (port < 0)
    {
        std::printf("no capture port (run in the test prefix)\n");
        return 1;
    }
    const char* ini = SeqGetOptionsPath();
    WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "0", ini);
    WritePrivateProfileStringA("MIDI Output Devices", "0", "VLW Capture 1", ini);
    const SeqOpenResult opened = SeqOpen("", INT_MAX);
    if (opened > SeqOpenNoAudioDriver)
    {
        std::printf("the engine did not open (%d)\n", static_cast<int>(opened));
        return 1;
    }

    CSeq* song = CSeq::Create();
    song->SetPPQ(kPpq);
    song->GetTempoMap()->Clear(CTempo(0, kTempo));
    CSeqOutputProps props = *song->GetOutputProps();
    props.m_bZeroCtrlsOnStop = 0;
    song->SetOutputProps(props);
    const long endTick = static_cast<long>(seconds) * kPpq * 2;  // two beats a second
    for (int voice = 0; voice < kVoices; ++voice)
    {
        CTrack* track = CTrack::Create(song, voice + 1);
        CStream* stream = CStream::Create(track, static_cast<int>(endTick / kStep), CStream::RecordInTrack);
        for (long tick = 0; tick < endTick; tick += kStep)
        {
            CEvent e(CEvent::Note);
            e.SetMidiChan(voice);
            e.SetKey(48 + static_cast<int>((tick / kStep) % 24) + voice * 5);
            e.SetVel(100);
            e.SetDur(kStep / 2);
            e.SetTime(tick);
            stream->Append(e);
        }
    }

    HMIDIOUT reader;
    midiOutOpen(&reader, static_cast<UINT>(port), 0, 0, CALLBACK_NULL);
    midiOutMessage(reader, vlwmidi::kCaptureClear, 0, 0);
    MultimediaTimerProbe timer(seconds);
    CoreTimingTrace trace(static_cast<long>(endTick / kStep) * kVoices * 2 + 1000);
    timer.Start();
    trace.Start();
    CTransport::SetPlaySeq(song);
    CTransport::Start(nullptr, nullptr);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // The counter value at which the core's clock started: its clock count
    // read between two counter readings close together (a reading that was
    // held up, by the core's lock or by another thread, would move every
    // note's error by the delay).
    LONGLONG origin = 0;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        const LONGLONG count = static_cast<LONGLONG>(CTransport::GetCore()->GetClockCount());
        QueryPerformanceCounter(&after);
        origin = (before.QuadPart + after.QuadPart) / 2 - count * frequency.QuadPart / 1000000;
        if ((after.QuadPart - before.QuadPart) * 1000000 < 50 * frequency.QuadPart)
            break;
    }
    trace.SetOrigin(origin);
    // The host's idle poll, as the main program's; held to one processor,
    // the main thread stays busy between polls, as one that draws, and
    // notes the longest gap between two looks at the counter.
    double longestUiWaitMs = 0;
    while (CTransport::Idle() == CTransport::IdleNothing)
    {
        if (!oneProcessor)
        {
            Sleep(20);
            continue;
        }
        LARGE_INTEGER start, last, now;
        QueryPerformanceCounter(&start);
        last = start;
        do
        {
            QueryPerformanceCounter(&now);
            const double gapMs = (now.QuadPart - last.QuadPart) * 1000.0 / frequency.QuadPart;
            if (gapMs > longestUiWaitMs)
                longestUiWaitMs = gapMs;
            last = now;
        } while ((now.QuadPart - start.QuadPart) * 50 < frequency.QuadPart);
    }
    timer.Stop();
    trace.Stop();
    CTransport::SetPlaySeq(nullptr);

    const double usPerTick = 60.0e6 / (kTempo / 100.0) / kPpq;
    std::vector<double> noteErrors;
    const DWORD count = midiOutMessage(reader, vlwmidi::kCaptureCount, 0, 0);
    long onIndex = 0;
    for (DWORD i = 0; i < count; ++i)
    {
        vlwmidi::CaptureRead read{i, {}, nullptr, 0};
        midiOutMessage(reader, vlwmidi::kCaptureRead, reinterpret_cast<DWORD_PTR>(&read), 0);
        if ((read.record.shortMsg & 0xF0) != 0x90)
            continue;
        const double ideal = (onIndex / kVoices) * kStep * usPerTick;
        ++onIndex;
        const double actual = (read.record.time - origin) * 1.0e6 / frequency.QuadPart;
        noteErrors.push_back(std::fabs(actual - ideal));
    }
    const JitterStats notes = SummariseJitter(noteErrors);
    const JitterStats ticks = SummariseJitter(timer.IntervalErrorsUs());
    std::printf("song: %d s, %ld note-ons (expected %ld)\n", seconds, onIndex, (endTick / kStep) * kVoices);
    std::printf("note timing error at the capture port (us): p50 %.0f  p99 %.0f  max %.0f\n", notes.p50, notes.p99,
                notes.max);
    std::printf("1 ms multimedia timer interval error (us):  p50 %.0f  p99 %.0f  max %.0f  (%ld ticks)\n", ticks.p50,
                ticks.p99, ticks.max, timer.Ticks());
    if (oneProcessor)
        std::printf("one processor: the busy main thread's longest wait %.1f ms (the timer's max %.1f ms)\n",
                    longestUiWaitMs, ticks.max / 1000.0);
    trace.Print(12);
    midiOutClose(reader);
    CSeq::Destroy(song);
    SeqClose();
    WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
    return 0;
}
