// Times the playlist program's cue of a work file (the song player's load
// into the current song, as CueEntry runs it) beside SEQENG's bare
// CSeq::Load of the same file, for the song of the song-file benchmarks
// (about 1,000,000 events), and prints the ratio (the best of a few rounds).
// Usage: bench_srk_cue [events]  (1000000 by default). Build it optimised.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchCount.h"
#include "bench/BenchTiming.h"
#include "bench/playlist/BenchPlaylist.h"
#include "bench/seqeng/BenchSong.h"
#include "playlist/app/media/MediaFile.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "util/files/BufDiskFile.h"

namespace
{
const int Rounds = 3;

template <class Work>
double BestSeconds(Work work)
{
    return BestSecondsOfRuns(Rounds, work);
}
}

int main(int argc, char** argv)
{
    const int events = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (events < 1000 || events > 10000000)
    {
        std::fprintf(stderr, "usage: bench_srk_cue [events 1000..10000000]\n");
        return 2;
    }
    if (SeqOpen("", INT_MAX) > SeqOpenNoAudioDriver)
    {
        std::fprintf(stderr, "the engine did not open\n");
        return 1;
    }
    CSeq* song = BenchSong::Make(events);
    if (!song)
        return 1;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "vlw_bench_cue_" + std::to_string(GetCurrentProcessId()) + ".wrk";
    {
        CBufDiskFile file;
        song->SetFileType(CSeq::WorkFile);
        if (!file.Open(path.c_str(), CFile::OpenCreate) || song->Save(file) != CSeq::Ok)
            return 1;
        file.Close();
    }
    CSeq::Destroy(song);

    auto bareLoad = [&] {
        CBufDiskFile file;
        if (!file.Open(path.c_str(), CFile::OpenRead))
            return false;
        CSeq* loaded = CSeq::Create();
        const bool ok = loaded && loaded->Load(file, path.c_str()) == CSeq::Ok;
        file.Close();
        CSeq::Destroy(loaded);
        return ok;
    };
    const double loadFirst = BestSeconds(bareLoad);

    double cue = 0;
    {
        const BenchPlaylist playlist(path);
        cue = BestSeconds([&] {
            const bool ok = CueEntry(nullptr) == 1;
            CloseEntry(nullptr);
            return ok;
        });
    }

    // The bare load once more after the cues, so that neither side has the
    // warmer file cache or heap; the better of the two counts.
    const double load = std::min(loadFirst, BestSeconds(bareLoad));

    std::printf("work file of %d events\n", events);
    std::printf("%-40s %10s\n", "operation", "ms");
    std::printf("%-40s %10.1f\n", "CSeq::Load from a buffered disk file", load * 1000.0);
    std::printf("%-40s %10.1f\n", "  (before the cues)", loadFirst * 1000.0);
    std::printf("%-40s %10.1f\n", "playlist cue of the same file", cue * 1000.0);
    if (load > 0 && cue > 0)
        std::printf("cue / load: %.2f\n", cue / load);
    BenchCountReport();

    SeqClose();
    DeleteFileA(path.c_str());
    return 0;
}
