// The colour of a note or mark: black on paper, grey for the event being
// dragged, "Note that is on" while it sounds during playback or scrubbing,
// "Values" when selected, else black.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSelection;
class CStream;

// What the colour depends on besides the element; the view fills it.
struct StaffHighlightState
{
    bool printing = false;
    bool playing = false;   // the transport plays
    bool scrubbing = false;
    // Every element in the playing colour, whatever the time (a picture of
    // the page lit throughout).
    bool allSounding = false;
    CStream* hiliteStream = nullptr; // the event drawn grey
    int hiliteIndex = -1;
    long nowTime = 0;
    int minHiliteTicks = 0; // "StaffViewMinHiliteDur"; 0: half a quantum + 1
    int ppq = 480;
    int resolution = 2;
    CSelection* selection = nullptr;
    COLORREF soundingColour = RGB(255, 0, 0); // colour element 15
    COLORREF selectedColour = RGB(0, 0, 255); // colour element 4
};

// The colour at time T of an element starting at S; a note lasts its
// duration (at least the minimum highlight), another element until E.
COLORREF EventHiliteColor(const StaffHighlightState& h, CStream* stream, int index, long S, bool isNote, long duration,
                          long E, long T);
