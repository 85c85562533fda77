// Fit to time: makes the selection's span end at a new time, either by
// scaling the tempos inside it or by moving the events. No menu offers it
// yet.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

struct DialogField;

class CCmdFitToTime : public CCommand, public IForEachEvent, public IForEachStream
{
public:
    enum Mode
    {
        ModeTempoMap = 0,
        ModeEventTimes = 1
    };

    UINT GetCommandId() override { return 0; }
    const char* GetName() override { return "Fit to Time"; }
    const char* GetScriptName() override { return "EditFitToTime"; }
    bool Prompt(CSelection* selection) override;
    // (new thru, mode) or (new thru, mode, stretch audio).
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

    static DialogField* GetFields();

    long m_newThru = 0;
    int m_mode = ModeTempoMap;
    bool m_stretch = false;
    long m_from = 0;
    long m_thru = 0;
    long m_oldLength = 0;
    long m_newLength = 0;

private:
    bool fitTempoMap(CSelection* mirror);
    bool fitEventTimes(CSelection* mirror);

    // Set by Visit when an event would move outside the times an event can
    // hold: the whole fit is then refused.
    bool m_outOfRange = false;
};
