// Reverse times: mirrors the selected events in time within the
// selection's range. No menu offers it yet.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdReverseTimes : public CCommand, public IForEachEvent, public IForEachStream
{
public:
    UINT GetCommandId() override { return 0; }
    const char* GetName() override { return "Reverse Times"; }
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

    long m_from = 0;
    long m_thru = 0;
};
