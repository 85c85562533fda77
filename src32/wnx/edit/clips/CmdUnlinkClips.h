// Unlink: the selected clips leave their link groups, either together as a
// new group of their own or each with events of its own.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

struct DialogField;

class CCmdUnlinkClips : public CCommand, public IForEachStream
{
public:
    enum Mode
    {
        NewGroup = 0,
        Independent = 1
    };

    UINT GetCommandId() override { return 877; }
    const char* GetName() override;
    bool Prompt(CSelection* selection) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream) override;

    static DialogField* GetFields();

    int m_mode = NewGroup;
};

// Some clip of the selection shares its events with another clip.
int SelectionHasLinkedClips(CSelection* selection);
