#include "src32/wnx/edit/clipboard/AudioSplit.h"

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/selection/Selection.h"

namespace {

int engineDelete(CAudEvent* clip, long from, long to)
{
    return clip->Delete(from, to);
}

AudioClipDelete g_delete = engineDelete;

// Stops the walk at the first selected audio event.
class CFindAudio : public IForEachEvent
{
public:
    int Visit(CSelection*, CStream* stream, int index) override
    {
        if (stream->GetAt(index).GetType() != CEvent::Wave)
            return VisitNext;
        m_found = true;
        return VisitStop;
    }
    bool m_found = false;
};

} // namespace

void SetAudioClipDeleteForSplit(AudioClipDelete remove)
{
    g_delete = remove ? remove : engineDelete;
}

int DeleteAudioClipRange(CAudEvent* clip, long from, long to)
{
    return clip ? g_delete(clip, from, to) : 0;
}

int SplitAudioEventAt(CStream* clip, int index, long sample)
{
    long start = 0, end = 0;
    const CEvent& event = clip->GetRefAtSamples(index, &start, &end);
    if (event.GetType() != CEvent::Wave || !event.GetAudEvent() || sample <= start || sample >= end)
        return AudioSplitNone;

    // The first part: a copy of the event (with a clone of its clip) that
    // keeps the samples before the split; the second: a clone that keeps
    // the rest. The clip's own event is touched only when both are made.
    CEvent first = clip->GetAt(index);
    CAudEvent* secondClip = event.GetAudEvent()->CreateClone();
    if (!secondClip)
        return AudioSplitRefused;
    CEvent second(secondClip);
    if (!first.GetAudEvent() || !g_delete(first.GetAudEvent(), sample - start, end - start) ||
        !g_delete(secondClip, 0, sample - start))
        return AudioSplitRefused;

    CSeq* song = clip->GetParentSeq();
    first.SetStartSample(song, start);
    second.SetStartSample(song, sample);
    // The second part goes in first, so that a failure changes nothing.
    if (!clip->InsertAt(clip->GetLength(), second))
        return AudioSplitRefused;
    clip->SetAt(index, first);
    return AudioSplitDone;
}

bool SelectionHasAudioEvents(CSelection* selection)
{
    CFindAudio finder;
    if (selection)
        selection->ForEachEvent(&finder, 0);
    return finder.m_found;
}
