// Edit > Length: start times and note durations scaled by a percentage,
// measured from the start of the selection; a percentage that would take
// an event outside the times an event can hold is refused.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/Selection.h"

struct DialogField;

// A note duration scaled by percent, rounded to the nearest tick (halves
// away from zero); a result past the 16-bit field is its largest value.
unsigned short ScaleNoteDuration(unsigned short duration, long percent);

class CCmdLength : public CCommand, public IForEachEvent, public IForEachStream
{
public:
    UINT GetCommandId() override { return 260; }
    const char* GetScriptName() override { return "EditLength40"; }
    bool Prompt(CSelection* selection) override;
    // 3 values (percent, start times, durations) or 4 (and stretch audio).
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

    static DialogField* GetFields();

    long m_percent = 100;
    bool m_starts = true;
    bool m_durations = true;
    bool m_stretch = false;

private:
    // From + (time - From) x percent / 100, in 64 bits.
    long long scaledTime(long time) const;

    long m_from = 0;
    // A visited event or clip would have left the times an event can hold.
    bool m_outOfRange = false;
};
