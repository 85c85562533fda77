#include "seqeng/files/work/WorkPostLoad.h"

#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/model/events/RoundedMulDiv.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "util/containers/PtrSet.h"

namespace
{
enum
{
    // A loop to the end of the song.
    LoopToEnd = 9999,
    // The song counts as at least this many measures long.
    MinSongMeasures = 250,
    // The most instances of a looped clip, and the most copies the loop
    // counts of one file make together (so that one track can still loop
    // as often): far more than any song holds, and a bound on what damaged
    // counts (or a meter of tiny measures) could otherwise make of a small
    // file.
    MaxLoopInstances = 9999,
    FullVolume = 127
};

long CeilingDiv(long a, long b)
{
    return (a + b - 1) / b;
}

int Clamp127(int value)
{
    return value < 0 ? 0 : value > 127 ? 127 : value;
}

// The clip velocity of the older scale on the current one.
int ScaledVelocity(int velocity, int velPlus, int volume)
{
    const int x = Clamp127(RoundedMulDiv(velocity + velPlus, volume, 127));
    const int y = x < 4 ? 0 : RoundedMulDiv(x - 4, 32, 123) + 79;
    return Clamp127(y - velPlus);
}
}

void ExpandTrackLoops(CSeq* song, LoadContext& context, CSeq::FileResult& result)
{
    const CMeterMap* meter = song->GetMeterMap();
    if (!meter)
        return;
    long songMeasures = meter->Tick2Meas(meter->TickNextMeas(song->GetLastEventStartTime()) - 1);
    if (songMeasures < MinSongMeasures)
        songMeasures = MinSongMeasures;
    long copiesLeft = MaxLoopInstances - 1;
    for (int i = 0; i < context.m_loopCounts.GetCount(); ++i)
    {
        int number = 0;
        int loops = 0;
        context.m_loopCounts.GetAt(i, &number, &loops);
        CTrack* track = nullptr;
        if (loops <= 1 || !song->GetTracks()->Lookup(number, &track) || track->GetStreams()->IsEmpty())
            continue;
        CStream* first = track->GetStreams()->GetAt(0);
        const long length = meter->TickNextMeas(first->GetLastEventStartTime());
        long clipMeasures = meter->Tick2Meas(length - 1);
        if (clipMeasures < 1)
            clipMeasures = 1;
        long instances = loops;
        if (loops == LoopToEnd || songMeasures < instances * clipMeasures)
        {
            if (loops != LoopToEnd)
                context.m_bLoopsTruncated = 1;
            instances = CeilingDiv(songMeasures, clipMeasures);
            if (instances < 1)
                instances = 1;
        }
        if (instances - 1 > copiesLeft)
        {
            instances = copiesLeft + 1;
            context.m_bLoopsTruncated = 1;
        }
        copiesLeft -= instances - 1;
        const long start = first->GetStartTime();
        for (long k = 1; k < instances; ++k)
        {
            // A copy that would start beyond the largest time could hold no
            // event.
            if (start + k * length > CEvent::MaxTime)
            {
                context.m_bLoopsTruncated = 1;
                break;
            }
            CStream* copy = first->CreateCopy(track, CStream::CopyEventsLink, CStream::CopyPropsAll);
            if (copy)
                copy->SetStartTime(start + k * length);
            else if (result == CSeq::Ok)
                result = CSeq::OutOfMemory;
        }
    }
}

void ConvertWaveVelocities(CSeq* song)
{
    // Linked clips share their events: each store is converted once.
    CPtrSet converted;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CTrack* track = tracks->GetAt(t);
        const int volume = track->GetVolume() == -1 ? FullVolume : track->GetVolume();
        const int velPlus = track->GetVelPlus();
        bool hadClips = false;
        CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            if (stream->GetAudEventCount() == 0)
                continue;
            hadClips = true;
            void* store = &stream->GetSiblings();
            if (converted.Contains(store))
                continue;
            converted.Include(store);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                if (stream->GetRefAt(i, nullptr).GetType() != CEvent::Wave)
                    continue;
                CEvent wave = stream->GetAt(i);
                wave.SetVel(ScaledVelocity(wave.GetVel(), velPlus, volume));
                stream->SetAt(i, wave);
            }
        }
        if (hadClips)
            track->SetVolume(FullVolume);
    }
}
