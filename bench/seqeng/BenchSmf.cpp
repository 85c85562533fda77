// Standard MIDI File speed: a song of 1,000,000 events (16 tracks of notes,
// controllers and wheels) saved as a format 1 file and loaded back, in MB/s
// of file. smf-bench.sh runs it and midicsv over the same file.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "util/files/BufDiskFile.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
const int Tracks = 16;
const int EventsPerTrack = 62500; // 1,000,000 in all

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Fill(CSeq* song)
{
    for (int t = 0; t < Tracks; ++t)
    {
        CStream* stream = CStream::Create(CTrack::Create(song, t + 1), EventsPerTrack, CStream::RecordInTrack);
        for (int i = 0; i < EventsPerTrack; ++i)
        {
            CEvent event(CEvent::Note);
            if (i % 4 == 1)
                event = CEvent(CEvent::Control, 1, i & 127);
            else if (i % 4 == 3)
                event = CEvent(CEvent::Wheel, (i * 37) & 0x3FFF);
            else
            {
                event.SetKey(36 + (i * 7) % 60);
                event.SetVel(1 + i % 127);
                event.SetDur(static_cast<uint16_t>(10 + i % 50));
            }
            event.SetMidiChan(t);
            event.SetTime(i * 6L);
            stream->InsertAt(stream->GetLength(), event);
        }
    }
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: bench_smf FILE.mid\n");
        return 2;
    }
    CSeq* song = CSeq::Create();
    Fill(song);

    CBufDiskFile out(65536);
    if (!out.Open(argv[1], CFile::OpenCreate))
    {
        std::fprintf(stderr, "bench_smf: cannot make %s\n", argv[1]);
        return 1;
    }
    CSeq::FileResult result = CSeq::Ok;
    auto start = std::chrono::steady_clock::now();
    WriteSmf1(out, song, result);
    const long bytes = out.GetPosition();
    out.Close();
    const double saveSeconds = Seconds(start);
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
    ReadSmf(in, loaded, result);
    const double loadSeconds = Seconds(start);
    in.Close();
    long events = 0;
    for (int t = 0; t < loaded->GetTracks()->GetCount(); ++t)
        events += loaded->GetTracks()->GetAt(t)->GetLength();
    CSeq::Destroy(loaded);
    if (result != CSeq::Ok)
    {
        std::fprintf(stderr, "bench_smf: loading gave result %d\n", result);
        return 1;
    }
    const double mb = bytes / 1e6;
    std::printf("file: %ld bytes, %d events written, %ld events read back\n", bytes, Tracks * EventsPerTrack, events);
    std::printf("save: %8.1f ms  %7.1f MB/s\n", saveSeconds * 1e3, mb / saveSeconds);
    std::printf("load: %8.1f ms  %7.1f MB/s\n", loadSeconds * 1e3, mb / loadSeconds);
    return 0;
}
