// Lyrics typed syllable by syllable under the notes of one track: an edit
// box under the note, whose closing key moves the entry to the next note
// (Tab, space, hyphen, Right at the end of the text) or the previous one
// (Shift+Tab, Left at the start), or ends it. Each syllable is stored at
// once as an undo step.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStaffView;
struct StaffHit;

// Runs the entry from a hit: on an existing lyric to edit it (existing
// true), or under the note of the hit for a new lyric. Returns when the
// entry ends.
void EditLyric(HWND pane, CStaffView* view, const StaffHit& hit, bool existing);
// The roof-shaped mark that points from an edit box to its element, in XOR:
// drawn twice it is gone.
void DrawEntryMark(HWND pane, CStaffView* view, int x, int y);
// Where an entry box of width by height stands: centred on x, its top
// spacesBelow staff spaces under the staff's lower mark, kept inside the
// pane (pane coordinates).
POINT EntryBoxAt(HWND pane, CStaffView* view, int staff, int x, int width, int height, int spacesBelow);

enum
{
    LyricTextMax = 31,
};
