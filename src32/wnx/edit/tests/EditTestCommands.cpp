/*
 * Builds a small fixed song and carries out test commands on a shadow of it, reached through the
 * mirror selection. Commands that edit events pass themselves to ForEachEvent, which calls back
 * Visit with a stream and an index. Commands that delete a track or clip need Prepare first, which
 * puts a copy into the snapshot; DoIt then removes that copy, not the live object.
 */
#include "src32/wnx/edit/tests/EditTestCommands.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"

namespace {

CEvent Note(long time, int key)
{
    CEvent note(CEvent::Note, key, 100);
    note.SetTime(time);
    note.SetDur(120);
    return note;
}

CTrack* TrackOf(CSeq* song, int number)
{
    CTrack* track = nullptr;
    song->GetTracks()->Lookup(number, &track);
    return track;
}

} // namespace

void FillTestSong(CSeq* song)
{
    for (int number = 1; number <= 2; ++number)
    {
        CTrack* track = CTrack::Create(song, number);
        track->SetName(number == 1 ? "Piano" : "Bass");
        CStream* stream = CStream::Create(track, 4, CStream::RecordInTrack);
        // Notes fall at 0, 480, 960 and 1440. Track 1 gets keys 62 to 65 and track 2 gets 64 to
        // 67.
        for (int i = 0; i < 4; ++i)
            stream->Append(Note(i * 480, 60 + number * 2 + i));
    }
    song->GetTempoMap()->Add(CTempo(1920, 9000));
    song->GetMeterMap()->Add(CMeterKey(2, 3, CMeterKey::Quarter, 1));
    song->GetMarkerMap()->Add(CMarker(960, 0, "Intro"));
}

// Null when the track is not found or has no clip, so callers can test one result for both.
CStream* FirstStreamOf(CSeq* song, int track)
{
    CTrack* t = TrackOf(song, track);
    return t && t->GetStreams()->GetCount() ? t->GetStreams()->GetAt(0) : nullptr;
}

int CTestTransposeCommand::Visit(CSelection*, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    if (event.GetType() == CEvent::Note)
    {
        event.SetKey(event.GetKey() + 1);
        // The event was changed in a local variable, so it has to be written back to take effect.
        stream->SetAt(index, event);
    }
    return VisitNext;
}

bool CTestCreateTrackCommand::DoIt(CSelection* mirror)
{
    CTrack* track = CTrack::Create(mirror->GetSeq(), m_number);
    if (!track)
        return false;
    track->SetName("New");
    CStream* stream = CStream::Create(track, 2, CStream::RecordInTrack);
    stream->Append(Note(0, 40));
    stream->Append(Note(240, 41));
    // Registers the new track with the command base, the counterpart of ForgetShadowTrack in the
    // delete command.
    AddCreatedTrack(track);
    return true;
}

bool CTestDeleteTrackCommand::Prepare(CSelection*, CDuperSwapper* snapshot)
{
    return snapshot->DupeTrack(m_number, nullptr);
}

bool CTestDeleteTrackCommand::DoIt(CSelection* mirror)
{
    CTrack* copy = TrackOf(mirror->GetSeq(), m_number);
    if (!copy)
        return false;
    // The base has to drop the copy before it is destroyed, or it would be left holding a pointer
    // to a dead track.
    ForgetShadowTrack(copy);
    CTrack::Destroy(copy);
    return true;
}

bool CTestDeleteClipCommand::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    CStream* live = FirstStreamOf(selection->GetSeq(), m_number);
    // Fails when there is no clip to delete. On success m_copy is the shadow's copy of the live
    // clip, which DoIt depends on.
    return live && snapshot->DupeStream(live, &m_copy);
}

bool CTestDeleteClipCommand::DoIt(CSelection*)
{
    ForgetShadowStream(m_copy);
    CStream::Destroy(m_copy);
    m_copy = nullptr;
    return true;
}

bool CTestMapCommand::DoIt(CSelection* mirror)
{
    CSeq* shadow = mirror->GetSeq();
    switch (m_map)
    {
    case Tempo:
        return shadow->GetTempoMap()->Add(CTempo(960, 14000)) != 0;
    case Meter:
        return shadow->GetMeterMap()->Add(CMeterKey(4, 6, CMeterKey::Eighth, -2)) != 0;
    case Markers:
        return shadow->GetMarkerMap()->Add(CMarker(1440, 0, "Verse")) != 0;
    }
    // Reached only if m_map holds none of the three enum values.
    return false;
}

int CTestDeleteEventsCommand::Visit(CSelection*, CStream* stream, int index)
{
    stream->RemoveAt(index, 1);
    // After the removal the following event sits at this same index, so the result differs from
    // VisitNext; stepping on would skip that event.
    return VisitRemoved;
}
