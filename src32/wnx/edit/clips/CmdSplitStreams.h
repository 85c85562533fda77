// Split Clips: cuts the selected clips at a time, repeatedly every so many
// measures, at every marker, or where they fall silent for so many
// measures; the part before each point stays the clip, the rest becomes a
// new clip with events of its own.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

struct DialogField;

class CCmdSplitStreams : public CCommand, public IForEachStream
{
public:
    enum Mode
    {
        AtTime = 0,
        ByMeasures = 1,
        AtMarkers = 2,
        WhereSilent = 3
    };

    UINT GetCommandId() override { return 872; }
    const char* GetName() override;
    bool Prompt(CSelection* selection) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream) override;

    static DialogField* GetFields();

    int m_mode = AtTime;
    // The split point; in ByMeasures the start of the starting measure.
    long m_time = 0;
    // The interval of ByMeasures, the least silence of WhereSilent.
    int m_measures = 1;

private:
    bool splitBefore(CStream* clip, int index);
    int splitAtTime(CSelection* sel, CStream* clip);
    int splitWhereSilent(CSelection* sel, CStream* clip);
};
