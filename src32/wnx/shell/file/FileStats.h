// The song's statistics record "FILESTATS" (creation time, editing time,
// number of saves with changes), kept in a bag that is saved with the song,
// and the step that prepares the current song for saving.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

class CSeq;

extern const char kFileStatsBag[]; // "FILESTATS"

struct FileStatsRecord
{
    uint32_t size; // 16
    int32_t created; // seconds since 1970-01-01 00:00 UTC
    uint32_t editingSeconds;
    uint32_t revision;
};

// The record of song; false when it has none.
bool ReadFileStats(CSeq* song, FileStatsRecord* record);
// Adds the time since the last update to the editing time and, with
// countRevision and unsaved changes, one revision; a song without a record
// gets a new one (created now, revision 1).
void UpdateFileStats(CSeq* song, bool countRevision);
// A record with a negative creation time (written by a pre-release) gets the
// current time, and the user is told to save again.
void CheckFileCreationDate(CSeq* song);
// Before Save and Save As: the statistics of the current song are brought up
// to date.
void PrepareSongForSave();
// The statistics of the current song in a box over owner.
void ShowFileStats(HWND owner);
// Events of every stream of every track of the current song.
unsigned long CountSongEvents();
// The clock the editing time is taken from; a test sets its own.
extern DWORD (*FileStatsClock)();
