// Combine: merges every selected clip, from whatever track, into one new
// clip on the track of the first clip visited, which every view then
// selects.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdMergeStreams : public CCommand, public IForEachStream
{
public:
    UINT GetCommandId() override { return 873; }
    const char* GetName() override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream) override;

private:
    CStream* m_combined = nullptr;
};
