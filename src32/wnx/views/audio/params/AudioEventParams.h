// The "AudEvtParams" dialog on one audio clip of a stream: its time (as a
// musical time or a sample), velocity and name, changed as one undoable
// edit. The Time and Sample fields follow each other while typed.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStream;

enum AudioEventParamsResult
{
    AudioEventUnchanged = 0,
    // Velocity, name or material changed; the clip stayed where it was and
    // the view (the change notice's sender, which the notice skips)
    // repaints it itself.
    AudioEventChangedInPlace = 1,
    // The clip moved; every view heard of it.
    AudioEventMoved = 2
};

// focus: the control that gets the focus (the Time field for the view).
AudioEventParamsResult DoAudioEventParams(HWND owner, HWND view, CStream* stream, int index, int focus);
