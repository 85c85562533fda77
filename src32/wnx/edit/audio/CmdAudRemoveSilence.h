// Remove Silence: a noise gate over the selected clips. The quiet
// stretches it finds become digital silence of the same length, or, with
// "Split Events", the clips are cut into their sounding stretches. Not on a
// menu yet.
#pragma once

#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"

struct DialogField;

class CCmdAudRemoveSilence : public CCmdAudBase, public IForEachEvent, public IForEachStream, public IHasPresetUI
{
public:
    enum Field
    {
        FieldOpenPercent,
        FieldClosePercent,
        FieldAttackMs,
        FieldHoldMs,
        FieldReleaseMs,
        FieldGranularityMs,
        FieldSplit,
        FieldCount
    };

    UINT GetCommandId() override { return 0; }
    const char* GetName() override;
    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;

    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

    const char* GetPresetClassId() override { return ""; }
    int BeforeSave() override { return 1; }
    // The loaded table becomes the gate's parameters.
    int AfterLoad() override;

    // The table, with the stock gate's values on first use.
    static DialogField* GetFields();
    // The table's values as the gate's parameters.
    void TakeFields();

private:
    int split(CStream* stream, int index, long start, long end, const CAudLongArray& points, long a, long b);

    AudGateParams m_gate = {};
    bool m_split = false;
    int m_pass = 0;
};
