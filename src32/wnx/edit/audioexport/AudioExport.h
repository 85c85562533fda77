// Rendering a song's audio tracks into a file without changing the song:
// gathering the tracks, writing them as a wave file or as RealAudio
// through the streaming encoder, and removing an earlier output.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/transport/AudTransport.h" // CAudTrackDict

class CSeq;
class CSelection;
class CGatherAudEvents;

enum AudioExportKind
{
    AudioExportWave = 1,
    AudioExportRealAudio = 2
};

// Every audio track of song (its port is negative) under its track number,
// the song's own live tracks; *thru becomes the longest one's duration,
// *from stays. Nonzero when there is audio to render; otherwise *message
// (when given) is the reason: IDS_NO_AUDIO_SELECTED when the song has no
// audio (not shown), else out of memory (shown).
int GatherAudioTracks(CSeq* song, CAudTrackDict* tracks, long* from, long* thru, UINT* message);

// The audio of selection when it holds any (an audio event overlapping its
// sample range): its clips gathered track by track into gatherer over the
// selection's sample range.
enum SelectedAudio
{
    SelectionWithoutAudio, // nothing gathered: the caller may take the song
    SelectedAudioGathered,
    SelectedAudioFailed    // shown: memory, or no range to render
};
SelectedAudio GatherSelectedAudio(CSelection* selection, CGatherAudEvents* gatherer, long* from, long* thru);

// The kind a chosen export name gives under the dialog's filter (1 wave, 2
// RealAudio): a name ending in ".ra" is RealAudio under either filter.
AudioExportKind AudioExportKindOf(const char* path, int filterIndex);
// The export's save dialog (Wave or RealAudio) in its last folder; 0 when
// cancelled, else 1 with the chosen path and kind.
int ChooseAudioExportFile(char* path, int size, AudioExportKind* kind);

// Renders tracks over [from, thru) into path. The RealAudio kind asks for
// its settings first; the user's Cancel there gives 1 with nothing written.
// Nonzero on success; failures are shown.
int WriteAudioExport(const char* path, AudioExportKind kind, CAudTrackDict* tracks, long from, long thru);

// Deletes a file, or a folder with the plain files in it and then the
// folder. Nonzero when everything went (also when path is not there); a
// hidden, system or compressed file or a subfolder is left and gives 0.
int DeleteFileOrFolder(const char* path);

// Shows message after a failed render unless the audio engine reports no
// error or the user's abort (reading the error clears it).
void ReportAudioExportFailure(UINT message);
