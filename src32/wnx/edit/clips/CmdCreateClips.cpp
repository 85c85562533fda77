/*
 * Moves the selected events into one new clip per track, in two walks over the mirror selection.
 * DoIt first unshares the clips, then the event walk copies each event to its track's new clip and
 * notes its index for removal. The second clip walk destroys emptied clips and sorts those where
 * audio was cut. Visit on a clip serves both clip walks and tells them apart by m_pass.
 */
#include "src32/wnx/edit/clips/CmdCreateClips.h"

#include <algorithm>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/clips/ClipSelections.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

bool CCmdCreateClips::DoIt(CSelection* mirror)
{
    m_fromSample = mirror->GetFromSample();
    m_thruSample = mirror->GetThruSample();
    m_audioCut = false;
    m_pass = 0;
    m_newClips.clear();
    m_removing = nullptr;
    m_taken.clear();
    // Moving events must not change unselected clips linked to these.
    bool ok = mirror->ForEachStream(this, 1) && mirror->ForEachEvent(this, 0);
    // The walk removes a clip's taken events only on reaching the next clip, so the last clip is
    // still pending here, also after a failure.
    removeTaken();
    if (ok)
    {
        m_pass = 1;
        ok = mirror->ForEachStream(this, 0) != 0;
    }
    if (ok)
    {
        std::vector<CStream*> made;
        for (const auto& entry : m_newClips)
        {
            // Events were appended in the order visited, so each new clip needs sorting by time.
            entry.second->TemporalSort();
            made.push_back(entry.second);
        }
        SelectOnlyInMirrors(GetSnapshot(), made);
    }
    m_newClips.clear();
    return ok;
}

CStream* CCmdCreateClips::newClipOf(CTrack* track)
{
    auto found = m_newClips.find(track->GetTrackNumber());
    if (found != m_newClips.end())
        return found->second;
    CStream* clip = CStream::Create(track, 1, CStream::RecordInTrack);
    if (!clip)
        return nullptr;
    AddCreatedStream(clip);
    m_newClips[track->GetTrackNumber()] = clip;
    return clip;
}

int CCmdCreateClips::Visit(CSelection* sel, CStream* stream)
{
    if (m_pass == 0)
        return stream->Unshare() ? VisitNext : VisitStop;
    // A clip made by this command is left alone if the walk meets it; DoIt sorts it afterwards.
    for (const auto& entry : m_newClips)
        if (entry.second == stream)
            return VisitNext;
    if (stream->GetLength() == 0)
    {
        // The clip must be forgotten before it is destroyed, and VisitRemoved tells the walk that
        // it is gone.
        ForgetShadowStream(stream);
        CStream::Destroy(stream);
        return VisitRemoved;
    }
    if (m_audioCut)
        stream->TemporalSort();
    return VisitNext;
}

// Takes the audio event at index (cut at Thru first) into target as a new
// event of its own audio.
bool CCmdCreateClips::takeAudio(CSelection* sel, CStream* clip, int index, CStream* target)
{
    // The part after Thru becomes a separate event and stays in the clip; index still names the
    // part to take.
    const int cut = SplitAudioEventAt(clip, index, m_thruSample);
    if (cut == AudioSplitRefused)
        return false;
    if (cut == AudioSplitDone)
        m_audioCut = true;
    long start = 0, end = 0;
    const CEvent& taken = clip->GetRefAtSamples(index, &start, &end);
    const CAudEvent* audio = taken.GetAudEvent();
    CAudEvent* clone = audio ? audio->CreateClone() : nullptr;
    if (!clone)
        return false;
    CEvent moved(clone);
    moved.SetStartSample(sel->GetSeq(), start);
    if (!target->InsertAt(target->GetLength(), moved, 1))
        return false;
    // Noted only after the insertion succeeded, so an event that could not be copied stays in its
    // clip.
    m_taken.push_back(index);
    return true;
}

void CCmdCreateClips::removeTaken()
{
    if (m_removing && !m_taken.empty())
    {
        // Cuts put indexes out of order. In a clip of five events, cutting event 2 at From takes
        // the appended part, index 5; taking event 3 next gives 5, 3, while RemoveSorted needs 3,
        // 5.
        std::sort(m_taken.begin(), m_taken.end());
        m_taken.erase(std::unique(m_taken.begin(), m_taken.end()), m_taken.end());
        m_removing->RemoveSorted(m_taken.data(), static_cast<int>(m_taken.size()));
    }
    m_taken.clear();
}

int CCmdCreateClips::Visit(CSelection* sel, CStream* stream, int index)
{
    CStream* target = newClipOf(stream->GetParentTrack());
    if (!target)
        return VisitStop;
    if (target == stream)
        return VisitNext;
    // The taken events leave their clip together when the walk moves on
    // to another clip: one pass over the clip, however many are taken.
    // Until then the clip's indexes stay those the walk knows.
    if (stream != m_removing)
    {
        removeTaken();
        m_removing = stream;
    }
    if (stream->GetAt(index).GetType() != CEvent::Wave)
    {
        if (!target->InsertAt(target->GetLength(), stream->GetAt(index), 1))
            return VisitStop;
        m_taken.push_back(index);
        return VisitNext;
    }
    // An event 2 of five that spans both bounds is cut here into 2 and 5, then in takeAudio into 5
    // and 6: 5 moves, 2 and 6 stay.
    const int cut = SplitAudioEventAt(stream, index, m_fromSample);
    if (cut == AudioSplitRefused)
        return VisitStop;
    if (cut == AudioSplitDone)
    {
        // The head stays at index; the part from From on, appended last, is
        // the one taken.
        m_audioCut = true;
        return takeAudio(sel, stream, stream->GetLength() - 1, target) ? VisitNext : VisitStop;
    }
    return takeAudio(sel, stream, index, target) ? VisitNext : VisitStop;
}

CUndoAction* PromptCreateClipsCommand(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdCreateClips, selection);
}
