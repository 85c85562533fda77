// Times saving a work file whose one track holds many linked copies of one
// clip (as a track looped to the end of a long song loads), for 2,000 to
// 16,000 copies. Saving must grow with the number of copies, not with its
// square: each doubling of the copies should take about twice as long (the
// floor), where working out every copy's link status against every other
// took four times as long.
// Usage: bench_linked_clips. Build it optimised.
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/tests/ByteFile.h"

namespace
{
CSeq* SongOfCopies(int copies)
{
    CSeq* song = CSeq::Create();
    CTrack* track = CTrack::Create(song, 5);
    CStream* clip = CStream::Create(track, 4, CStream::RecordInTrack);
    for (int i = 0; i < 4; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetKey(60 + i);
        note.SetVel(100);
        note.SetDur(60);
        note.SetTime(i * 120);
        clip->Append(note);
    }
    for (int i = 1; i < copies; ++i)
    {
        CStream* copy = clip->CreateCopy(track, CStream::CopyEventsLink, CStream::CopyPropsAll);
        if (!copy)
            break;
        copy->SetStartTime(static_cast<long>(i) * 480);
    }
    return song;
}
} // namespace

int main()
{
    std::printf("%-10s %10s %12s %10s\n", "copies", "bytes", "save ms", "x previous (floor 2.0)");
    double previous = 0;
    for (int copies = 2000; copies <= 16000; copies *= 2)
    {
        CSeq* song = SongOfCopies(copies);
        song->SetFileType(CSeq::WorkFile);
        size_t bytes = 0;
        bool saved = true;
        const double seconds = SecondsPerCall([song, &bytes, &saved] {
            ByteFile file;
            saved = saved && song->Save(file) == CSeq::Ok;
            bytes = file.data.size();
        });
        if (!saved)
        {
            std::printf("%-10d the save failed\n", copies);
            CSeq::Destroy(song);
            return 1;
        }
        if (previous > 0)
            std::printf("%-10d %10zu %12.2f %10.2f\n", copies, bytes, seconds * 1000.0, seconds / previous);
        else
            std::printf("%-10d %10zu %12.2f %10s\n", copies, bytes, seconds * 1000.0, "");
        previous = seconds;
        CSeq::Destroy(song);
    }
    return 0;
}
