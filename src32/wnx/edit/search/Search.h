// GoTo > Search and Search Next: the next event at or after Now that passes
// the Search filter, on the tracks the active view (else the track view)
// names, becomes Now.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/edit/script/ScriptArgs.h"

// Searches from Now (next 1: past the events at the time found last, when
// Now is still there); offers to search again from the song's start. 1
// when Now moved to a match.
int SearchFromNow(int next);
// The time of the first event of the views' tracks at or after from and
// before thru that passes the Search filter; 0 when there is none.
int FindMatchingEvent(long from, long thru, long* pFound);

// (GotoSearch): edits the Search filter first; (GotoSearch x) does not.
// Answers whether an event was found.
ScriptValue QslGotoSearch(const IScriptArgs& args);
// (GotoSearchNext).
ScriptValue QslGotoSearchNext(const IScriptArgs& args);

// The GoTo menu's Search (208) and Search Next (209).
void RunGotoSearch(HWND frame, UINT id);
void RunGotoSearchNext(HWND frame, UINT id);
