#include "src32/wnx/edit/audioexport/ExportAudioCommand.h"

#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audioexport/AudioExport.h"
#include "src32/wnx/edit/audioexport/GatherAudEvents.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"

int ExportSelectedAudio()
{
    return ExportAudio(GetActiveSelection(), CurrentSeq);
}

int ExportAudio(CSelection* selection, CSeq* song)
{
    // The gatherer deletes the tracks it made on every path; the song's own
    // tracks of the whole-song case are only referred to.
    CGatherAudEvents gatherer;
    CAudTrackDict wholeSong;
    CAudTrackDict* tracks = gatherer.GetTracks();
    long from = 0, thru = -1;
    const SelectedAudio selected = GatherSelectedAudio(selection, &gatherer, &from, &thru);
    if (selected == SelectedAudioFailed)
        return 0;
    if (selected == SelectionWithoutAudio)
    {
        UINT message = 0;
        if (!GatherAudioTracks(song, &wholeSong, &from, &thru, &message))
        {
            // Out of memory was shown; a song without audio is said here.
            if (message == IDS_NO_AUDIO_SELECTED)
                ErrorBoxId(message);
            return 0;
        }
        tracks = &wholeSong;
    }
    char path[MAX_PATH] = "";
    AudioExportKind kind = AudioExportWave;
    if (!ChooseAudioExportFile(path, sizeof path, &kind))
        return 1;
    return WriteAudioExport(path, kind, tracks, from, thru);
}
