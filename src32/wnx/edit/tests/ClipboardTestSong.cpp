/*
 * Builds the songs that the clipboard tests copy, paste and compare. The fill function works on a
 * song the caller made, adding the tracks with their notes first and then the tempo, meter and
 * marker entries. The lookup gives the tests a track's first clip, and the audio helper adds a
 * track to a song on request.
 */
#include "src32/wnx/edit/tests/ClipboardTestSong.h"

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

CEvent ClipboardTestNote(long time, int key)
{
    // The two-value constructor leaves a note's key and velocity at their
    // defaults: both are set here.
    CEvent note(CEvent::Note);
    note.SetKey(key);
    note.SetVel(100);
    note.SetTime(time);
    note.SetDur(120);
    return note;
}

void FillClipboardTestSong(CSeq* song)
{
    song->SetPPQ(480);
    CTrack* lead = CTrack::Create(song, 1);
    lead->SetName("Lead");
    CStream* clip = CStream::Create(lead, 16, CStream::RecordInTrack);
    for (int i = 0; i < 16; ++i)
        clip->Append(ClipboardTestNote(i * 480, 60 + i));
    CTrack* bass = CTrack::Create(song, 2);
    bass->SetName("Bass");
    clip = CStream::Create(bass, 4, CStream::RecordInTrack);
    for (int i = 0; i < 4; ++i)
        clip->Append(ClipboardTestNote(i * 960, 40 + i));
    song->GetTempoMap()->Add(CTempo(3840, 9000));
    song->GetMeterMap()->Add(CMeterKey(3, 3, CMeterKey::Quarter, 0));
    song->GetMarkerMap()->Add(CMarker(0, 0, "Start"));
    song->GetMarkerMap()->Add(CMarker(960, 0, "Intro"));
}

CStream* ClipOfTrack(CSeq* song, int number)
{
    CTrack* track = nullptr;
    // The tests run left to right, so a null song or a missing track is never dereferenced, and a
    // track without clips gives null.
    if (!song || !song->GetTracks()->Lookup(number, &track) || !track || track->GetStreams()->GetCount() == 0)
        return nullptr;
    return track->GetStreams()->GetAt(0);
}

bool AddAudioTrack(CSeq* song, int number, long samples)
{
    CTrack* track = CTrack::Create(song, number);
    CStream* clip = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
    CAudEvent* audio = CAudEvent::Create();
    if (!clip || !audio)
        return false;
    // The event's audio data must be allocated before silence can be inserted. Until the event is
    // wrapped and appended below, a failure has to destroy it here.
    if (!CAudEventImp::AllocImp(audio->GetImpRef()) || !audio->InsertSilence(0, samples))
    {
        CAudEvent::Destroy(audio);
        return false;
    }
    CEvent event(audio);
    event.SetTime(0);
    return clip->Append(event) != 0;
}
