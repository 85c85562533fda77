#include "src32/wnx/shell/transport/WipeStreamRange.h"

#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"

namespace {

// The tail of clip from sample cut on, as a new clip; null when memory is
// short.
CAudEvent* TailFrom(const CAudEvent* clip, long cut)
{
    CAudEvent* tail = clip->CreateClone();
    if (tail && cut > 0 && !tail->Delete(0, cut))
    {
        CAudEvent::Destroy(tail);
        return nullptr;
    }
    return tail;
}

// Removes the events of [lo, hi) that are not audio clips, one RemoveAt per
// run of neighbours.
void RemoveAllButClips(CStream* stream, int lo, int hi)
{
    int i = hi;
    while (i > lo)
    {
        if (stream->GetRefAt(i - 1, nullptr).GetType() == CEvent::Wave)
        {
            --i;
            continue;
        }
        int first = i - 1;
        while (first > lo && stream->GetRefAt(first - 1, nullptr).GetType() != CEvent::Wave)
            --first;
        stream->RemoveAt(first, i - first);
        i = first;
    }
}

} // namespace

int WipeStreamRange(CStream* stream, long from, long thru)
{
    if (!stream)
        return 0;
    CSeq* song = stream->GetParentSeq();
    const long rate = CAudTransport::GetSampleRate();
    const long s0 = song ? song->TickToSample(from, rate) : 0;
    const long s1 = song ? song->TickToSample(thru + 1, rate) : 0;
    int lo = stream->IndexForTimeGE(from);
    int hi = stream->IndexForTimeGT(thru);

    bool audioChanged = false;
    std::vector<CEvent> tails;
    for (int i = 0; i < stream->GetLength();)
    {
        long start = 0, end = 0;
        CEvent& event = stream->GetRefAtSamples(i, &start, &end);
        CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
        if (!clip || start >= s1 || end <= s0)
        {
            ++i;
            continue;
        }
        audioChanged = true;
        const bool cutsLeft = start < s0 && s0 < end;
        const bool cutsRight = start < s1 && s1 < end;
        if (cutsRight)
        {
            // The part after the range goes on as a clip of its own, at
            // the very sample where it played before.
            if (CAudEvent* tail = TailFrom(clip, s1 - start))
            {
                tails.emplace_back(tail);
                if (song)
                    tails.back().SetStartSample(song, s1);
            }
        }
        if (cutsLeft)
        {
            // The head takes the clip's place through the stream, never by
            // cutting the clip where it lies: a snapshot's copy shares its
            // events with the live stream until an edit parts them, and
            // SetAt parts them first.
            long time = 0;
            CEvent head(stream->GetRefAt(i, &time));
            head.SetTime(time);
            CAudEvent* headClip = head.GetAudEvent();
            if (headClip && headClip->Delete(s0 - start, end - start))
                stream->SetAt(i, head);
            stream->InvalidateEndTime();
            ++i;
            continue;
        }
        // Inside the range, or its tail is kept apart: the event goes, and
        // the event pass's range follows the indexes that moved.
        stream->RemoveAt(i);
        if (i < lo)
            --lo;
        if (i < hi)
            --hi;
    }

    bool changed = audioChanged;
    if (lo < hi)
    {
        if (audioChanged)
            RemoveAllButClips(stream, lo, hi);
        else
        {
            stream->RemoveAt(lo, hi - lo);
            changed = true;
        }
    }
    for (const CEvent& tail : tails)
        stream->Append(tail);
    if (!tails.empty())
        stream->TemporalSort();
    return changed ? 1 : 0;
}
