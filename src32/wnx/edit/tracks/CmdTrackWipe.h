// Track > Wipe: removes every clip of the selected tracks (or of the
// current track) and keeps the tracks, as one undo step.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdTrackWipe : public CCommand, public IForEachTrack
{
public:
    UINT GetCommandId() override { return 387; }
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CTrack* track) override;
};
