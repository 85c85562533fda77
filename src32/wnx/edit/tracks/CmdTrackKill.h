// Track > Kill: removes the selected tracks (or the current track) with
// their clips, as one undo step.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdTrackKill : public CCommand, public IForEachTrack
{
public:
    UINT GetCommandId() override { return 386; }
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CTrack* track) override;
};
