// The playlist program's message loop while an entry plays: the processor
// time its thread takes over a few seconds of playback, as a share of the
// wall time, beside a loop that runs the same idle poll without waiting
// between polls. The entry is a work file that plays for minutes on the
// test prefix's capture port; the engine's own threads are not counted.
// Usage: bench_srk_idle [seconds]  (3 by default).
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/playlist/BenchPlaylist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/window/MainWindow.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/transport/Transport.h"
#include "util/files/BufDiskFile.h"

namespace
{
typedef std::chrono::steady_clock Clock;

// Processor time of the calling thread, in seconds.
double ThreadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto seconds = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

void CALLBACK EndTheRun(HWND, UINT, UINT_PTR, DWORD)
{
    PostQuitMessage(0);
}

// A song of two notes minutes apart, saved as a work file.
bool WriteLongSong(const std::string& path)
{
    CSeq* song = CSeq::Create();
    CTrack* track = CTrack::Create(song, 0);
    track->SetPort(0);
    CStream* stream = CStream::Create(track, 2, CStream::RecordInTrack);
    for (long time : {0L, 480L * 600})
    {
        CEvent note(CEvent::Note);
        note.SetTime(time);
        note.SetKey(60);
        note.SetVel(100);
        note.SetDur(20);
        stream->InsertAt(stream->IndexForTimeGE(time + 1), note);
    }
    song->SetFileType(CSeq::WorkFile);
    CBufDiskFile file;
    const bool saved = file.Open(path.c_str(), CFile::OpenCreate) && song->Save(file) == CSeq::Ok;
    file.Close();
    CSeq::Destroy(song);
    return saved;
}

// The share of one processor the loop took while the entry played for the
// given seconds; negative when the entry did not play.
template <class Loop>
double PlayingShare(CPlaylist& playlist, int seconds, Loop loop)
{
    if (CueEntry(nullptr) != 1 || PlayEntry(nullptr) != 1 || !playlist.m_bPlaying)
        return -1;
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), EndTheRun);
    const double cpu = ThreadSeconds();
    const Clock::time_point start = Clock::now();
    loop();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double used = ThreadSeconds() - cpu;
    KillTimer(nullptr, timer);
    const bool played = playlist.m_bPlaying;
    StopAndClose(nullptr);
    return played && wall > 0 ? used / wall : -1;
}
}

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (seconds < 1 || seconds > 60)
    {
        std::fprintf(stderr, "usage: bench_srk_idle [seconds 1..60]\n");
        return 2;
    }
    // The song plays on the test prefix's capture port.
    const char* ini = SeqGetOptionsPath();
    WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "0", ini);
    WritePrivateProfileStringA("MIDI Output Devices", "0", "VLW Capture 1", ini);
    if (SeqOpen("", INT_MAX) > SeqOpenNoAudioDriver)
    {
        std::fprintf(stderr, "the engine did not open\n");
        WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
        return 1;
    }
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "vlw_bench_idle_" + std::to_string(GetCurrentProcessId()) + ".wrk";
    if (!WriteLongSong(path))
        return 1;

    double program = -1, spinning = -1;
    {
        BenchPlaylist state(path);
        CPlaylist& playlist = state.Playlist();
        program = PlayingShare(playlist, seconds, [] { RunMessageLoop(nullptr); });
        // The same idle poll with no wait between polls.
        spinning = PlayingShare(playlist, seconds, [] {
            MSG msg;
            for (;;)
            {
                if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                {
                    if (msg.message == WM_QUIT)
                        break;
                    DispatchMessageA(&msg);
                }
                else
                    OnIdleWhilePlaying();
            }
        });
    }

    int result = 0;
    if (program < 0 || spinning < 0)
    {
        std::fprintf(stderr, "the entry did not play\n");
        result = 1;
    }
    else
    {
        std::printf("%d s of playback, processor time of the loop's thread\n", seconds);
        std::printf("%-44s %8s\n", "loop", "% of one");
        std::printf("%-44s %8.1f\n", "the program's loop (waits between polls)", program * 100.0);
        std::printf("%-44s %8.1f\n", "polling without waiting", spinning * 100.0);
    }

    SeqClose();
    WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
    DeleteFileA(path.c_str());
    return result;
}
