// The record options: replace (overwrite) mode, auto punch and its range.
// The record mode dialog sets them; the control bar's record mode button
// shows them.
#pragma once

// A take replaces what its tracks held in the recorded time range.
extern int g_bReplaceMode;
// Record only between the punch times, replacing what lies there; off
// whenever another song becomes current.
extern int g_bAutoPunch;
// The punch range in ticks, both ends included.
extern long g_tPunchFrom;
extern long g_tPunchThru;

// Start-up, once the start settings are read: overwrite mode when
// "SoundOnSound" (default 1) is 0.
void LoadRecordOptions();
// Another song became current: auto punch and its range are cleared.
void ResetAutoPunch();
