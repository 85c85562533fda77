/*
 * Fills the global clipboard song for Copy and Cut, moving what it takes back by the start of the
 * range. A caller sets the range, lets Begin make the song, adds to it through the copy functions,
 * and ends with Finish, which offers the result or clears it. A clip taken in full needs one call
 * to CopyWholeClip, while a clip taken in part needs StartPartialClip, a run of AppendEvent and
 * then EndClip. m_target holds the open partial clip between those calls.
 */
#include "src32/wnx/edit/clipboard/ClipboardWriter.h"

#include <climits>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/WholeCopiedStreams.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/ErrorBox.h"

namespace {

CSeq* clipboardSong()
{
    return ClipboardSong.song;
}

} // namespace

bool TrackPassesFilter(const CDict<int, int>* filter, const CStream* clip)
{
    if (!filter)
        return true;
    // With a filter, a clip that has no parent track fails. The destination found is thrown away,
    // since only the presence of the track number counts here.
    const CTrack* track = clip->GetParentTrack();
    int destination = 0;
    return track && filter->Lookup(track->GetTrackNumber(), &destination);
}

// Also resets the state of the last run. The track filter and the two whole-clip flags are left
// alone, so a caller can set them before the command runs.
void CClipboardWriter::SetRange(long from, long thru, long fromSample, long thruSample)
{
    m_from = from;
    m_thru = thru;
    m_fromSample = fromSample;
    m_thruSample = thruSample;
    m_copiedAnything = false;
    m_lastSource = m_target = nullptr;
}

bool CClipboardWriter::Begin(CSeq* song)
{
    ClearClipboardSong();
    if (!CreateClipboardSong())
        return false;
    // Both ends belong to the range: From 480 and Thru 959 give 959 - 480 + 1 = 480 ticks.
    ClipboardSong.lastEventTime = m_thru - m_from + 1;
    const CTempoMap* tempos = song->GetTempoMap();
    // A negative index falls back to the first entry. The tempo found may lie before From, so its
    // time is set to 0 outright instead of being shifted. It does not set m_copiedAnything, so by
    // itself it gives Finish nothing to offer.
    const int index = tempos->IndexForTime(m_from);
    CTempo first = tempos->GetAt(index < 0 ? 0 : index);
    first.SetTime(0);
    if (!clipboardSong()->GetTempoMap()->Add(first))
    {
        ClearClipboardSong();
        return false;
    }
    return true;
}

void CClipboardWriter::Finish(bool ok)
{
    // A partial clip may still be open, and it must be closed and sorted before the song is
    // offered.
    EndClip();
    if (ok && m_copiedAnything)
        OfferClipboardFormats();
    else
        ClearClipboardSong();
}

void CClipboardWriter::NoteMeasureOfFrom(CSeq* song)
{
    int beat = 0, tick = 0;
    song->GetMeterMap()->Tick2Mbt(m_from, &m_measureOfFrom, &beat, &tick);
}

bool CClipboardWriter::CopyTempo(CSeq* song, int index, bool chosen)
{
    CTempo tempo = song->GetTempoMap()->GetAt(index);
    tempo.SetTime(tempo.GetTime() - m_from);
    if (!clipboardSong()->GetTempoMap()->Add(tempo))
        return false;
    m_copiedAnything = true;
    // The tempo is added either way; chosen only decides this flag.
    ClipboardSong.hasTempoChanges = chosen;
    return true;
}

bool CClipboardWriter::CopyMeter(CSeq* song, int index)
{
    CMeterKey key = song->GetMeterMap()->GetAt(index);
    // Measures count from 1, so the measure of From becomes measure 1: with From in measure 5, a
    // key at measure 7 moves to 7 - 5 + 1 = 3. NoteMeasureOfFrom must have run before.
    key.SetMeasure(key.GetMeasure() - m_measureOfFrom + 1);
    if (!clipboardSong()->GetMeterMap()->Add(key))
        return false;
    m_copiedAnything = true;
    ClipboardSong.hasMeterChanges = true;
    return true;
}

bool CClipboardWriter::CopyMarker(CSeq* song, int index)
{
    const CMarkerMap* markers = song->GetMarkerMap();
    const CMarker& source = markers->GetAt(index);
    CMarker copy(source.GetRawTime(), source.GetIsLocked(), source.GetName());
    CMarkerMap* target = clipboardSong()->GetMarkerMap();
    // The raw time was copied unshifted, so the moved position is set in ticks through the maps
    // before the marker is added.
    target->SetTickTime(copy, markers->GetTickTime(source) - m_from);
    if (!target->Add(copy))
        return false;
    m_copiedAnything = true;
    return true;
}

bool CClipboardWriter::CopyTrack(const CTrack* source)
{
    int destination = 0;
    // A track that the filter leaves out counts as success, so that the walk goes on.
    if (m_trackFilter && !m_trackFilter->Lookup(source->GetTrackNumber(), &destination))
        return true;
    return TrackFor(source) != nullptr;
}

CTrack* CClipboardWriter::TrackFor(const CTrack* source)
{
    CTrack* track = nullptr;
    // Looking up the number first lets all clips of one source track meet in one clipboard track.
    // A new track is made without clips, which come over one by one.
    if (clipboardSong()->GetTracks()->Lookup(source->GetTrackNumber(), &track) && track)
        return track;
    track = source->CreateCopy(clipboardSong(), CTrack::CopyStreamsNone, CTrack::CopyPropsAll);
    if (!track)
        ErrorBoxId(IDS_OUT_OF_MEMORY);
    return track;
}

bool CClipboardWriter::CopyWholeClip(CStream* clip, bool linked)
{
    CTrack* track = TrackFor(clip->GetParentTrack());
    CStream* copy = track ? clip->CreateCopy(track, linked ? CStream::CopyEventsLink : CStream::CopyEventsCopy,
                                             CStream::CopyPropsAll)
                          : nullptr;
    if (!copy)
    {
        // Without a track, TrackFor has already shown the message.
        if (track)
            ErrorBoxId(IDS_OUT_OF_MEMORY);
        return false;
    }
    if (m_placeBySamples && copy->GetAudEventCount() > 0 && copy->GetLength() > 0)
    {
        long start = 0;
        clip->GetRefAtSamples(0, &start, nullptr);
        start -= m_fromSample;
        copy->SetStartSample(start < 0 ? 0 : start);
    }
    else
    {
        const long start = clip->GetStartTime() - m_from;
        // A clip that starts at 400 with From at 480 would land at -80 and is put at 0 instead.
        copy->SetStartTime(start < 0 ? 0 : start);
    }
    if (m_recordWholeClips)
        WholeCopiedStreams().Add(copy);
    m_copiedAnything = true;
    return true;
}

bool CClipboardWriter::StartPartialClip(CStream* clip, long expectedEvents)
{
    CTrack* track = TrackFor(clip->GetParentTrack());
    m_target = track ? clip->CreateCopy(track, CStream::CopyEventsNone, CStream::CopyPropsAll) : nullptr;
    if (!m_target && track)
        ErrorBoxId(IDS_OUT_OF_MEMORY);
    // Reserve takes an int, so a larger count is passed over, as is the default of 0.
    if (m_target && expectedEvents > 0 && expectedEvents <= INT_MAX)
    {
        // The room stays until EndClip; a refused reserve only leaves the
        // array to grow as the events come.
        m_target->SetAutoShrink(CStream::AutoShrinkOff);
        m_target->Reserve(static_cast<int>(expectedEvents));
    }
    return m_target != nullptr;
}

bool CClipboardWriter::AppendEvent(const CEvent& event)
{
    // The events come in time order: one run of appends per clip, which
    // EndClip closes.
    if (!m_target || !m_target->BulkAppend(event))
    {
        // Also reached when no clip is open, so an append without StartPartialClip fails here.
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return false;
    }
    m_copiedAnything = true;
    return true;
}

void CClipboardWriter::PlaceTick(CEvent& event) const
{
    event.SetTime(event.GetTime() - m_from);
}

void CClipboardWriter::PlaceSample(CEvent& event, long startSample) const
{
    event.SetStartSample(clipboardSong(), startSample - m_fromSample);
}

// May be called with no clip open. Clearing m_lastSource makes the next event visited count as the
// start of a new clip, even if it comes from the same source clip.
void CClipboardWriter::EndClip()
{
    if (m_target)
    {
        m_target->EndBulkAppend();
        m_target->SetAutoShrink(CStream::AutoShrinkOn);
        m_target->TemporalSort();
    }
    m_target = nullptr;
    m_lastSource = nullptr;
}
