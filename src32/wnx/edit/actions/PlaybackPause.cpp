/*
 * Leaves the optional empty when no pause is needed, so that playback then runs on.
 */
#include "src32/wnx/edit/actions/PlaybackPause.h"

#include "src32/wnx/shell/program/ProgramGlobals.h"

CPlaybackPause::CPlaybackPause(bool needed)
{
    if (needed)
        m_pauser.emplace(CurrentSeq);
}
