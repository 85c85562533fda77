/*
 * Binds the two menu handlers to their command classes; the shared template runs each one on the
 * active selection.
 */
#include "src32/wnx/edit/tracks/TrackKillWipeMenu.h"

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CmdTrackKill.h"
#include "src32/wnx/edit/tracks/CmdTrackWipe.h"

void RunTrackKillCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdTrackKill>();
}

void RunTrackWipeCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdTrackWipe>();
}
