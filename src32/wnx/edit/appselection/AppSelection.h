// The application selection: the one selection over the current song that
// every view shares. It is made on first use, thrown away with the song,
// follows removed, inserted and renumbered tracks (the hint broadcast hands
// it every hint before any view), and every change of it is broadcast as
// HINT_SELECTION with a record of the selection before and after.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/containers/TypedSet.h"

class CTrkEvtSelection;

// What HINT_SELECTION carries (its value points to it): the selection
// before the latest change, then the selection after it. The tracks of a
// half are those CheckTrackSelected(track, 0) found selected at the time.
struct SelectionChangeRecord
{
    struct Half
    {
        CSet<int> tracks;
        long from = 0;
        long thru = 0;
    };
    Half previous;
    Half current;
};

// The selection, made when missing; null when there is no song or memory
// runs out.
CTrkEvtSelection* GetAppSelection();
// The selection when there is one; never makes it.
CTrkEvtSelection* FindAppSelection();
// Makes the selection over the current song with all its tracks in scope
// when there is none; 1 when one exists afterwards.
int CreateAppSelection();
// Deletes the selection and empties both track sets of the change record.
void DestroyAppSelection();
// After a view, command or script changed the selection: records the
// change and broadcasts it to every view but the sender's window.
void NotifySelectionChanged(HWND hwndSender);
// The view of that window puts its selected track numbers into the
// application's selected-track set.
void LoadSelectedTracksFromView(HWND hwndView);
// The hint broadcast's first stop: the selection follows the song.
void AppSelectionOnHint(unsigned code, LPARAM value);

// The track numbers the active view last reported as selected.
const CSet<int>& GetAppSelectedTracks();
const SelectionChangeRecord& GetSelectionChangeRecord();
