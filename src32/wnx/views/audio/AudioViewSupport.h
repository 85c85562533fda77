// What the audio view's source files share: the module its resources come
// from and the song's PPQ.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

// The window classes of the view and its three panes.
const char kViewClass[] = "AV.1";
const char kWaveClass[] = "AV.2";
const char kRulerClass[] = "AV.3";
const char kHeaderClass[] = "AV.4";
// Row units: row r spans r x 0x8000 up to (r + 1) x 0x8000.
const int kRowUnits = 0x8000;

inline HINSTANCE AudioViewResources()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

inline const char* AudioViewString(int id)
{
    const char* text = LoadStringPtr(AudioViewResources(), id);
    return text ? text : "";
}

inline long AudioViewSongPpq()
{
    return CurrentSeq ? CurrentSeq->GetPPQ() : 480;
}

// Shows a cursor of the program's resources by name; nothing when missing.
inline void ShowNamedCursor(const char* name)
{
    if (HCURSOR cursor = ::LoadCursorA(AudioViewResources(), name))
        ::SetCursor(cursor);
}
