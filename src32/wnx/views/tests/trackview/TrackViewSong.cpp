/*
 * Fills a song with sixteen named tracks, giving each one except the audio track a single clip of
 * four evenly spaced notes.
 */
#include "src32/wnx/views/tests/trackview/TrackViewSong.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

void FillSixteenTrackSong(CSeq* song)
{
    static const char* const names[16] = {"Piano", "Strings", "Bass", "Drums", "Pad",   "Lead",  "Brass", "Organ",
                                          "Choir", "Guitar",  "Vocal", "Flute", "Harp", "Synth", "Bells", "FX"};
    song->SetPPQ(480);
    for (int t = 0; t < 16; ++t)
    {
        CTrack* track = CTrack::Create(song, t);
        track->SetName(names[t]);
        if (t == kAudioTrackNumber)
        {
            // A negative port makes this an audio track, and it is left without a clip.
            track->SetPort(-1);
            continue;
        }
        CStream* clip = CStream::Create(track, 4, CStream::RecordInTrack);
        for (int i = 0; i < 4; ++i)
        {
            CEvent note(CEvent::Note);
            note.SetKey(40 + t);
            note.SetVel(100);
            // With 480 ticks per quarter note the notes start at 0, 480, 960 and 1440, and each
            // lasts a quarter of that spacing.
            note.SetTime(i * 480);
            note.SetDur(120);
            clip->Append(note);
        }
    }
}
