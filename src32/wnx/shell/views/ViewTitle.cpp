/*
 * Builds a view window's caption from the view's name and the track it shows, then sets it on the
 * window.
 */
#include <cstdio>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"

void SetViewTitle(HWND window, const char* name, int track)
{
    std::string title;
    if (track == -1)
        title = std::string(name) + LoadProgramString(IDS_VIEW_TITLE_MULTIPLE);
    else
    {
        char text[300];
        // Tracks count from 0 in the code and from 1 on screen, so track 0 is shown as 1; snprintf
        // cuts the text at 299 characters.
        std::snprintf(text, sizeof text, LoadProgramString(IDS_VIEW_TITLE_TRACK).c_str(), name, track + 1);
        title = text;
        CTrack* songTrack = nullptr;
        if (CurrentSeq && CurrentSeq->GetTracks()->Lookup(track, &songTrack) && songTrack && songTrack->GetName() &&
            songTrack->GetName()[0])
            title += std::string(": ") + songTrack->GetName();
    }
    ::SetWindowTextA(window, title.c_str());
}
