// Standard MIDI File speed: the song of 1,000,000 events the work-file
// benchmark uses (BenchSong.h) saved as a format 1 file and loaded back, in
// MB/s of file. smf-bench.sh runs it and midicsv over the same file.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/BenchCount.h"
#include "bench/seqeng/BenchSong.h"
#include "util/files/BufDiskFile.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    // An argument that is not a number gives 0 from atoi, which the range check below turns away.
    const int events = argc > 2 ? std::atoi(argv[2]) : 1000000;
    if (argc < 2 || events < 1000 || events > 10000000)
    {
        std::fprintf(stderr, "usage: bench_smf FILE.mid [events 1000..10000000]\n");
        // Wrong usage exits with 2, a failure while running with 1, so a script can tell them
        // apart.
        return 2;
    }
    // The song the work-file benchmark saves and loads.
    CSeq* song = BenchSong::Make(events);
    if (!song)
    {
        std::fprintf(stderr, "bench_smf: no memory for the song\n");
        return 1;
    }

    CBufDiskFile out(65536);
    if (!out.Open(argv[1], CFile::OpenCreate))
    {
        std::fprintf(stderr, "bench_smf: cannot make %s\n", argv[1]);
        return 1;
    }
    // Shared by both halves: a failed save returns early, so the load also starts with Ok here.
    CSeq::FileResult result = CSeq::Ok;
    auto start = std::chrono::steady_clock::now();
    BenchCountStart();
    WriteSmf1(out, song, result);
    // The size has to be taken while the file is still open; it serves as the byte count for both
    // speeds.
    const long bytes = out.GetPosition();
    // Closing falls inside the timed span, so any writing left until then counts as saving.
    // Opening the file does not.
    out.Close();
    BenchCountStop();
    const double saveSeconds = Seconds(start);
    // Freed before the result is checked, so the failure path needs no cleanup of its own.
    CSeq::Destroy(song);
    if (result != CSeq::Ok)
    {
        std::fprintf(stderr, "bench_smf: saving gave result %d\n", result);
        return 1;
    }

    CBufDiskFile in(65536);
    in.Open(argv[1], CFile::OpenRead);
    CSeq* loaded = CSeq::Create();
    start = std::chrono::steady_clock::now();
    BenchCountStart();
    ReadSmf(in, loaded, result);
    in.Close();
    BenchCountStop();
    const double loadSeconds = Seconds(start);
    // Counted after the load time is taken and before the song is destroyed. The total may fall
    // short of the number asked for, as the song divides it evenly over 16 tracks: 1,000 gives 62
    // each, 992 in all.
    long readBack = 0;
    for (int t = 0; t < loaded->GetTracks()->GetCount(); ++t)
        readBack += loaded->GetTracks()->GetAt(t)->GetLength();
    CSeq::Destroy(loaded);
    if (result != CSeq::Ok)
    {
        std::fprintf(stderr, "bench_smf: loading gave result %d\n", result);
        return 1;
    }
    // A megabyte is 1,000,000 bytes here: 5,000,000 bytes in 0.05 s print as 100 MB/s.
    const double mb = bytes / 1e6;
    std::printf("file: %ld bytes, %ld events read back\n", bytes, readBack);
    std::printf("save: %8.1f ms  %7.1f MB/s\n", saveSeconds * 1e3, mb / saveSeconds);
    std::printf("load: %8.1f ms  %7.1f MB/s\n", loadSeconds * 1e3, mb / loadSeconds);
    return 0;
}
