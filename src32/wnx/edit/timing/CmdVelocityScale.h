// Velocity scale: sets or ramps the velocities of the selected notes and
// audio events from a begin to an end value over the selection's range,
// as values or as percentages of each velocity. No menu offers it yet.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

struct DialogField;

class CCmdVelocityScale : public CCommand, public IForEachEvent
{
public:
    UINT GetCommandId() override { return 0; }
    const char* GetName() override { return "Velocity Scale"; }
    const char* GetScriptName() override { return "EditVelocityScale"; }
    bool Prompt(CSelection* selection) override;
    // (begin, end, percentages)
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;

    static DialogField* GetFields();

    long m_begin = 100;
    long m_end = 100;
    bool m_percentages = false;
    long m_from = 0;
    long m_thru = 0;
};
