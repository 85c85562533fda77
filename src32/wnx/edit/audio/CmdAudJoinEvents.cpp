/*
 * Combines the selected audio clips of each track that lie wholly inside the sample range into one
 * clip. DoIt makes two passes: the track visit gathers, joins and replaces the clips, then the
 * stream visit sorts what remains and destroys emptied streams. Clips that neither overlap nor
 * differ in velocity are pasted in sequence; the others are mixed. m_asked and m_blend carry one
 * answer to the overlap question across all tracks of a run.
 */
#include "src32/wnx/edit/audio/CmdAudSplitJoin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/audio/MissingClipAudio.h"
#include "src32/wnx/shell/file/MissingAudio.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// The Combine question: 0 Polyphonic, 1 Monophonic; kept between commands.
DialogField g_question[1] = {{IDC_AUDCMD_COMBINE_POLY, Radio, 0, IDC_AUDCMD_COMBINE_POLY, IDC_AUDCMD_COMBINE_MONO}};

// A selected audio event that lies wholly inside the sample range.
bool IsTaken(CSelection* sel, CStream* stream, int index, long from, long thru)
{
    // Both the gathering loop and the removal loop rely on this test, so it must give the same
    // answer in each. A clip that crosses either bound is left alone.
    if (!sel->IsEventSelected(stream, index, 0, nullptr, nullptr))
        return false;
    long start = 0, end = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, &end);
    return event.GetType() == CEvent::Wave && event.GetAudEvent() && start >= from && end <= thru;
}

struct TakenClip
{
    long start;
    long end;
    CAudEvent* clip;
};

// Whether clips overlap: touching clips (one ends where the next starts)
// do not.
bool AnyOverlap(std::vector<TakenClip> clips)
{
    // Sorts its own copy, as the caller's list stays in gathering order. The list must not be
    // empty, because front() is read next. Clips 0 to 100 and 100 to 200 do not overlap (100 < 100
    // fails); a second start of 99 would.
    std::sort(clips.begin(), clips.end(), [](const TakenClip& a, const TakenClip& b) { return a.start < b.start; });
    long reach = clips.front().end;
    for (size_t i = 1; i < clips.size(); ++i)
    {
        if (clips[i].start < reach)
            return true;
        reach = std::max(reach, clips[i].end);
    }
    return false;
}

// Lays the clips end to end in target, with silence in the gaps.
bool LayEndToEnd(CAudEvent* target, const CAudTrack& track, long lowest, long highest)
{
    for (int i = 0; i < track.GetLength(); ++i)
    {
        long start = 0;
        CAudEvent* clip = nullptr;
        track.GetAt(i, &start, &clip);
        // Offsets count from the earliest start. With lowest 1000, a clip from 1000 to 1500 goes
        // to offset 0; for a next clip at 1800 the target ends at 500 and the offset is 800, so
        // 300 samples of silence are inserted first.
        const long offset = start - lowest;
        const long end = target->GetDuration();
        if (offset > end && !target->InsertSilence(end, offset - end))
            return false;
        if (!target->Paste(offset, clip))
            return false;
    }
    // Cuts the target back to the span of the clips if it came out longer.
    const long length = highest - lowest;
    return target->GetDuration() <= length || target->Delete(length, target->GetDuration());
}

} // namespace

DialogField* CCmdAudJoinEvents::GetQuestionFields()
{
    return g_question;
}

bool CCmdAudJoinEvents::DoIt(CSelection* mirror)
{
    m_blend = false;
    m_asked = false;
    // The stream pass must come second, since the track pass leaves empty streams and unsorted
    // events behind; it is skipped when the track pass fails.
    return mirror->ForEachTrack(static_cast<IForEachTrack*>(this)) &&
           mirror->ForEachStream(static_cast<IForEachStream*>(this), 0);
}

int CCmdAudJoinEvents::Visit(CSelection*, CStream* stream)
{
    if (stream->GetLength() > 0)
    {
        stream->TemporalSort();
        return VisitNext;
    }
    // The stream is forgotten before it is destroyed, so that no record of it outlives it.
    ForgetShadowStream(stream);
    CStream::Destroy(stream);
    return VisitRemoved;
}

// Cancel leaves m_asked unset and returns false, which makes the caller stop the visit. After an
// OK, later tracks reuse the answer without a dialog.
bool CCmdAudJoinEvents::askOverlap()
{
    if (m_asked)
        return true;
    if (DoFieldDialog(FrameWindow, "AUDCOMBINE", g_question, 1, nullptr) != 1)
        return false;
    m_asked = true;
    m_blend = g_question[0].value == 0;
    return true;
}

int CCmdAudJoinEvents::Visit(CSelection* sel, CTrack* track)
{
    const long from = sel->GetFromSample();
    const long thru = sel->GetThruSample();
    CAudTrack gathered;
    gathered.SetOutputChannel(0);
    gathered.SetVolume(103);

    CStreamPtrArray* streams = track->GetStreams();
    std::vector<TakenClip> taken;
    CStream* previous = nullptr;
    CStream* leading = nullptr;
    int leadingIndex = -1;
    long lowest = 0, highest = 0;
    int firstVelocity = 0, highestVelocity = 0;
    bool sameVelocity = true;
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            if (!IsTaken(sel, stream, i, from, thru))
                continue;
            if (previous && previous != stream)
            {
                // Clips of several streams: linked clips lose their link.
                previous->Unshare();
                stream->Unshare();
            }
            previous = stream;
            long start = 0, end = 0;
            const CEvent& event = stream->GetRefAtSamples(i, &start, &end);
            CAudEvent* clip = event.GetAudEvent();
            const int velocity = event.GetVel();
            if (taken.empty())
            {
                lowest = start;
                highest = end;
                firstVelocity = highestVelocity = velocity;
                leading = stream;
                leadingIndex = i;
            }
            else
            {
                // The strict comparison keeps the first clip found as the leading one when several
                // start at the same sample.
                if (start < lowest)
                {
                    lowest = start;
                    leading = stream;
                    leadingIndex = i;
                }
                highest = std::max(highest, end);
                sameVelocity = sameVelocity && velocity == firstVelocity;
                highestVelocity = std::max(highestVelocity, velocity);
            }
            // Add takes the position of the clip's hot spot, not of its start.
            gathered.Add(start + clip->GetHotSpot(), clip);
            taken.push_back({start, end, clip});
        }
    }
    // A single clip needs no joining. This check also ensures that AnyOverlap gets a list that is
    // not empty.
    if (taken.size() < 2)
        return VisitNext;
    // The offset brings the highest velocity up to 127: for 100 it is 27. After a mix the joined
    // clip's volume is set in the same proportion, 100 * 32767 / 127 = 25800.
    gathered.SetVelPlus(127 - highestVelocity);

    CEvent result = leading->GetAt(leadingIndex);
    // The audio is built in a separate clip, so the sources can still be read meanwhile. Each way
    // out from here on must destroy it.
    CAudEvent* joined = result.GetAudEvent()->CreateClone();
    if (!joined)
        return VisitStop;
    joined->DeleteAll();

    const bool overlap = AnyOverlap(taken);
    bool ok = true;
    if (overlap || !sameVelocity)
    {
        // Mixed, the clips are read: those of missing files would become
        // silence for good, their links lost.
        std::vector<std::string> missing;
        for (const TakenClip& clip : taken)
            AddMissingClipAudioFiles(clip.clip, clip.start, clip.start, -1, &missing);
        if (RefuseMissingClipAudio(missing))
        {
            CAudEvent::Destroy(joined);
            return VisitStop;
        }
        if (overlap && !askOverlap())
        {
            CAudEvent::Destroy(joined);
            return VisitStop;
        }
        ok = gathered.Mixdown(joined, lowest, highest, overlap ? (m_blend ? 1 : 0) : 0) != 0;
        joined->SetVolume(highestVelocity * 32767 / 127);
    }
    else
        ok = LayEndToEnd(joined, gathered, lowest, highest);
    if (!ok)
    {
        CAudEvent::Destroy(joined);
        return VisitStop;
    }
    *result.GetAudEvent() = *joined;

    // The taken events go; the result takes the place of the leading one
    // when it is alone in its stream, else joins that stream.
    bool placed = false;
    // Tells whether the leading stream lost its first event, in which case the result goes in at
    // index 0 instead of the end. The stream visit's sort settles the final order.
    bool removedFirst = false;
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength();)
        {
            if (!IsTaken(sel, stream, i, from, thru))
            {
                ++i;
                continue;
            }
            if (stream == leading && stream->GetLength() == 1)
            {
                // Inserting before removing keeps the stream from becoming empty. With three taken
                // clips alone in the leading stream, two are removed and the third is replaced
                // here. The break then keeps the result from being tested as a taken clip.
                stream->InsertAt(0, result);
                stream->RemoveAt(1);
                placed = true;
                break;
            }
            if (stream == leading && i == 0)
                removedFirst = true;
            // The next event moves down to index i, so i does not advance.
            stream->RemoveAt(i);
        }
    }
    if (!placed)
        leading->InsertAt(removedFirst ? 0 : leading->GetLength(), result);
    CAudEvent::Destroy(joined);
    return VisitNext;
}
