/*
 * Runs Copy by walking the selection and handing what each walk finds to the clipboard writer.
 * Prompt and RunFromScript differ in where the choices come from, and both end in Execute, which
 * walks tempos, events, tracks, meters and markers in that order. The walks call back into the
 * Visit overloads, whose return value says whether to go on, skip the rest of a clip or stop. The
 * outcome goes to the writer's Finish, which offers or empties the clipboard.
 */
#include "src32/wnx/edit/clipboard/CmdCopy.h"

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/clipboard/ClipboardDialogs.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/WaitCursor.h"

// Reads the shared choices, so it must run after the dialog or the script arguments have filled
// them in.
void CCmdCopy::takeChoices()
{
    const CopyChoices choices = GetCopyChoices();
    m_events = choices.events;
    m_tempos = choices.tempos;
    m_meters = choices.meters;
    m_markers = choices.markers;
    m_splitAudio = choices.splitAudio;
    m_linkedClips = choices.linkedClips;
}

bool CCmdCopy::Prompt(CSelection* selection)
{
    if (!selection || !RunCopyDialog(selection))
        return false;
    takeChoices();
    // With nothing chosen the old clipboard survives, because Begin, which clears it, is not
    // reached.
    if (!m_events && !m_tempos && !m_meters && !m_markers)
        return false;
    return Execute(selection);
}

ScriptValue CCmdCopy::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    FillCopyChoicesFromScript(args);
    takeChoices();
    // The result is dropped: a script gets the empty value whether or not the copy worked.
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdCopy::Execute(CSelection* selection)
{
    CWaitCursor wait;
    CSeq* song = selection ? selection->GetSeq() : nullptr;
    if (!song)
        return false;
    m_writer.SetRange(selection->GetFrom(), selection->GetThru(), selection->GetFromSample(),
                      selection->GetThruSample());
    if (!m_writer.Begin(song))
        return false;
    if (m_meters)
        m_writer.NoteMeasureOfFrom(song);

    // Tempo changes always shape the clipboard song's own timing.
    m_walk = WalkTempo;
    bool ok = selection->ForEachTempo(this) != 0;
    if (ok && m_events)
    {
        m_writer.EndClip();
        ok = selection->ForEachEvent(this, 1) != 0;
        // No further clip follows to close the last one, so it is closed here.
        m_writer.EndClip();
        // Clips have already made their tracks through TrackFor, so this walk adds just the
        // selected tracks that gave no clip.
        ok = ok && selection->ForEachTrack(this) != 0;
    }
    if (ok && m_meters)
    {
        m_walk = WalkMeter;
        ok = selection->ForEachMeter(this) != 0;
    }
    if (ok && m_markers)
    {
        m_walk = WalkMarker;
        ok = selection->ForEachMarker(this) != 0;
    }
    // Once Begin has succeeded, failures come through here too, so a half-filled song is cleared.
    m_writer.Finish(ok);
    return ok;
}

int CCmdCopy::visitMap(CSelection* sel, int index)
{
    CSeq* song = sel->GetSeq();
    bool ok = false;
    switch (m_walk)
    {
    case WalkTempo:
        ok = m_writer.CopyTempo(song, index, m_tempos);
        break;
    case WalkMeter:
        ok = m_writer.CopyMeter(song, index);
        break;
    case WalkMarker:
        ok = m_writer.CopyMarker(song, index);
        break;
    }
    return ok ? VisitNext : VisitStop;
}

int CCmdCopy::Visit(CSelection*, CTrack* track)
{
    return m_writer.CopyTrack(track) ? VisitNext : VisitStop;
}

int CCmdCopy::Visit(CSelection* sel, CStream* stream, int index)
{
    // The cast is unchecked: the selection walked must really be a CTrkEvtSelection.
    CTrkEvtSelection* selection = static_cast<CTrkEvtSelection*>(sel);
    if (stream != m_writer.m_lastSource)
    {
        // EndClip sets m_lastSource to null, so the new clip is stored after it. In the other
        // order each event would open a clip of its own.
        m_writer.EndClip();
        m_writer.m_lastSource = stream;
        if (!TrackPassesFilter(m_writer.m_trackFilter, stream))
            return VisitSkipStream;
        if (selection->IsWholeStreamSelected(stream, 1))
            return m_writer.CopyWholeClip(stream, m_linkedClips) ? VisitSkipStream : VisitStop;
        const CEvtSel* marks = selection->GetEvtSel(stream);
        if (!m_writer.StartPartialClip(stream, marks ? marks->SelectedCount() : 0))
            return VisitStop;
    }

    long start = 0, end = 0;
    CEvent event = stream->GetAt(index);
    stream->GetRefAtSamples(index, &start, &end);
    if (event.GetType() == CEvent::Wave && m_splitAudio && event.GetAudEvent())
    {
        // Only the samples inside the range go to the clipboard. When the
        // audio engine refuses a cut the copy fails: audio from outside
        // the range must not reach the clipboard as if it were inside.
        CAudEvent* clip = event.GetAudEvent();
        // The tail is cut before the front because both offsets count from the event's start. For
        // audio from 1000 to 5000 and a range of 2000 to 4000, the first cut takes offsets 3000 to
        // 4000 and the second 0 to 1000; start then becomes 2000, which PlaceSample turns into 0.
        if (end > m_writer.m_thruSample && m_writer.m_thruSample > start &&
            !DeleteAudioClipRange(clip, m_writer.m_thruSample - start, end - start))
            return VisitStop;
        if (start < m_writer.m_fromSample && m_writer.m_fromSample < end)
        {
            if (!DeleteAudioClipRange(clip, 0, m_writer.m_fromSample - start))
                return VisitStop;
            start = m_writer.m_fromSample;
        }
        m_writer.PlaceSample(event, start);
    }
    else if (event.GetType() == CEvent::Wave)
    {
        // Without splitting, audio goes over in full or not at all, judged by its start. Audio
        // that begins before the range is left out even if it reaches into it, and audio that
        // begins exactly at the end is taken.
        if (start < m_writer.m_fromSample || start > m_writer.m_thruSample)
            return VisitNext;
        m_writer.PlaceSample(event, start);
    }
    else
        m_writer.PlaceTick(event);
    return m_writer.AppendEvent(event) ? VisitNext : VisitStop;
}
