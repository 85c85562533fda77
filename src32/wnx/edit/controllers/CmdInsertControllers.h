// Insert > Series of Controllers: a linear ramp of pitch-wheel, controller,
// RPN or NRPN values over a time range, written into the selected tracks
// (or the current track) after the events of the same kind, number and
// channel in that range are removed.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

struct DialogField;

enum ControllerFillKind
{
    FillWheel = 0,
    FillController = 1,
    FillRpn = 2,
    FillNrpn = 3
};

class CCmdInsertControllers : public CCommand, public IForEachTrack
{
public:
    UINT GetCommandId() override { return 355; }
    const char* GetScriptName() override { return "EditControlFill"; }
    bool Prompt(CSelection* selection) override;
    // (from, thru, number, channel 1..16, begin, end) for a controller, or
    // the same and the kind. The channel is clamped to 1..16 and the values
    // to the kind's limits.
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CTrack* track) override;

    static DialogField* GetFields();

    long m_from = 0;
    long m_thru = 0;
    int m_begin = 0;
    int m_end = 0;
    int m_kind = FillController;
    int m_number = 0;
    int m_channel = 0;

private:
    void takeFields();
};

// The values a kind takes: pitch wheel -8192..8191, controller 0..127,
// RPN and NRPN 0..16383.
void ControllerFillLimits(int kind, int* min, int* max);

class CTrkEvtSelection;
// The catalogue's prompter: the command built, prompted and given back when
// done.
CUndoAction* PromptInsertControllersCommand(CTrkEvtSelection* selection);
