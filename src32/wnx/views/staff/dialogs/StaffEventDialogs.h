// The property dialogs of the staff view's elements: notes, lyrics,
// expressions, hairpins and pedal events. Each edits a copy of the event
// and answers 1 for OK; EditStaffEvent puts the edited event in place of
// the old one as one undo step.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CEvent;
class CStaffView;
class CStream;
class CTrack;

int DoNoteParamsDialog(HWND pane, CEvent& event, int keySignature);
int DoLyricParamsDialog(HWND pane, CEvent& event);
int DoExpressionParamsDialog(HWND pane, CEvent& event);
int DoHairpinParamsDialog(HWND pane, CEvent& event);
int DoPedalParamsDialog(HWND pane, CEvent& event);

// Replaces the event at oldIndex of oldStream by event in newStream as one
// undoable change; a selected event stays selected. 1, or 0 on failure.
int ReplaceStaffEvent(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& event);

enum StaffEventEditResult
{
    StaffEventCancelled = 0,
    StaffEventChanged = 1,
    StaffEventNotEditable = 2, // a kind without a dialog here
    StaffEventFailed = 3,      // "Out of memory." shown, the view closes
};

// Runs the dialog of the event's kind (a chord's is the chord dialog) over a
// copy of the event and, on OK, replaces it in the track's stream nearest
// its new time; *edited (may be null) then holds the new event. The key
// signature names a note's pitch.
int EditStaffEvent(CStaffView* view, HWND pane, CTrack* track, CStream* stream, int index, int keySignature,
                   CEvent* edited = nullptr);
