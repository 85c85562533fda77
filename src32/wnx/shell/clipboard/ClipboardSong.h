// The clipboard song: Cut, Copy and Paste of the program go through this one
// private song. It is announced to the Windows clipboard in three formats
// rendered only when another program asks, and what another program left on
// the Windows clipboard is read back into it before a paste.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSeq;

struct ClipboardSongRecord
{
    CSeq* song = nullptr; // null while the clipboard is empty
    long lastEventTime = 0; // ticks
    long lastMeasure = 0;
    bool hasTempoChanges = false;
    bool hasMeterChanges = false;
};
extern ClipboardSongRecord ClipboardSong;

enum ClipboardFormatIndex
{
    ClipWorkFile = 0,  // "CF_NORVANTA_40"
    ClipOldWorkFile = 1, // "CF_VLWSEQ"
    ClipMidiFile = 2,  // "Standard MIDI File"
    ClipFormatCount = 3
};
// The program's clipboard formats, registered at start-up.
extern unsigned int ClipboardFormats[4];
// The registered format of index (registered on first use when start-up
// has not done so).
UINT ClipboardFormatId(int index);

// Empties the Windows clipboard and frees the clipboard song.
void ClearClipboardSong();
// An empty clipboard song with the current song's resolution; "Out of
// memory." and false when it cannot be made.
bool CreateClipboardSong();
// Sets lastEventTime and lastMeasure from the clipboard song.
void NoteClipboardSongEnd();
// Announces the three formats, without data, with the frame as owner.
void OfferClipboardFormats();
// Reads what another program left on the Windows clipboard into the
// clipboard song; the program's own copy stays as it is.
bool PasteFromClipboard();
bool IsClipboardSongAvailable();
// Some stream of some track of song holds an audio clip.
bool ClipboardSongHasAudio(CSeq* song);
// The answer to WM_RENDERFORMAT: puts the clipboard song in format on the
// clipboard (no data when that fails).
void RenderClipboardFormat(UINT format);
