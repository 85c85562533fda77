/*
 * Gathers the selection's clips and sorts the outcome into three cases. Only a selection without
 * audio stays silent, so that the caller can turn to the whole song.
 */
#include "src32/wnx/edit/audioexport/AudioExport.h"

#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audio/AudEventSniffer.h"
#include "src32/wnx/edit/audioexport/GatherAudEvents.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"

SelectedAudio GatherSelectedAudio(CSelection* selection, CGatherAudEvents* gatherer, long* from, long* thru)
{
    if (!selection || !SelectionHasAudioEvents(selection, nullptr))
        return SelectionWithoutAudio;
    *from = selection->GetFromSample();
    *thru = selection->GetThruSample();
    // Every linked copy of a clip counts, as the song plays each one.
    if (!selection->ForEachEvent(gatherer, 1))
    {
        // The gatherer stops the walk only when a track cannot be made or added to, hence the
        // memory message.
        ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
        return SelectedAudioFailed;
    }
    if (gatherer->GetTracks()->GetCount() == 0 || *from == *thru)
    {
        ErrorBoxId(IDS_NO_AUDIO_SELECTED);
        return SelectedAudioFailed;
    }
    return SelectedAudioGathered;
}
