// Edit > Slide: the selected events and/or markers move earlier or later
// by an amount in measures, ticks, seconds or SMPTE frames, never before
// time 0; a slide that would move an event outside the times an event can
// hold is refused.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/Selection.h"

struct DialogField;

class CCmdSlide : public CCommand, public IForEachEvent, public IForEachMarker, public IForEachStream
{
public:
    enum Unit
    {
        Measures = 0,
        Ticks = 1,
        Seconds = 2,
        Frames = 3
    };

    UINT GetCommandId() override { return 261; }
    const char* GetScriptName() override { return "EditSlide40"; }
    bool Prompt(CSelection* selection) override;
    // 2 values (amount; 0 measures, else ticks) slide events only; 4 values
    // (amount, unit, events, markers) fill the dialog's table.
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;

    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, int marker) override;
    int Visit(CSelection* sel, CStream* stream) override;

    // The dialog's table (amount, unit, events, markers), kept for the run.
    static DialogField* GetFields();

    long m_amount = 0;
    int m_unit = Ticks;
    bool m_events = true;
    bool m_markers = false;
    bool m_lockedMarkers = false;

private:
    enum ShiftResult
    {
        ShiftOk,
        ShiftBadUnit,
        // Past the last tick an event can have, whatever is selected.
        ShiftTooFar
    };
    // The shift in ticks of m_amount units at From.
    ShiftResult computeShift(CSeq* song, long from, long long* shift) const;

    long long m_shift = 0;
    long m_from = 0;
    // A visited event would have left the times an event can hold.
    bool m_outOfRange = false;
};
