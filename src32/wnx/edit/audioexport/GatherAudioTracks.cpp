/*
 * Collects the song's own audio tracks for a render of the whole song and measures the longest
 * one. The dictionary only refers to these tracks, so the caller must not delete them.
 */
#include "src32/wnx/edit/audioexport/AudioExport.h"

#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"

int GatherAudioTracks(CSeq* song, CAudTrackDict* tracks, long* from, long* thru, UINT* message)
{
    UINT reason = 0;
    long longest = 0;
    CIntToTrackPtrDict* songTracks = song ? song->GetTracks() : nullptr;
    // The first failed Add sets reason and ends the loop; a null song gives no tracks at all.
    for (int i = 0; songTracks && i < songTracks->GetCount() && !reason; ++i)
    {
        CTrack* track = songTracks->GetAt(i);
        if (!track || track->GetPort() >= 0)
            continue;
        CAudTrack* audio = track->GetAudTrack();
        if (!audio)
            continue;
        if (!tracks->Add(track->GetTrackNumber(), audio))
            reason = IDS_EDIT_OUT_OF_MEMORY;
        else if (audio->GetDuration() > longest)
            longest = audio->GetDuration();
    }
    if (!reason)
    {
        *thru = longest;
        // Tracks without length count as no audio too: with *from 0 and a longest duration of 0
        // the range is empty.
        if (tracks->GetCount() == 0 || *from == *thru)
            reason = IDS_NO_AUDIO_SELECTED;
    }
    if (message)
        *message = reason;
    // The song without audio is only passed back: its caller goes on
    // without an audio file.
    if (reason && reason != IDS_NO_AUDIO_SELECTED)
        ErrorBoxId(reason);
    return reason == 0;
}
