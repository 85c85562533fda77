// Fit to reference: a tempo map from the beats of a reference clip (one
// event a beat), with every other event moved onto that beat grid. No
// menu offers it yet.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdFitToReference : public CCommand, public IForEachStream
{
public:
    UINT GetCommandId() override { return 0; }
    const char* GetName() override { return "Fit to Reference"; }
    // The first selected clip is the reference; the command runs on every
    // other clip of the song.
    bool Prompt(CSelection* selection) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream) override;

    CStream* m_reference = nullptr;

private:
    long m_beat = 0;
    CStream* m_shadowReference = nullptr;
};
