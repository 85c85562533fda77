// A Tools entry of the type "WaveEditor": for each selected audio clip a
// temporary wave file of the clip, the editor started on it (with the
// selected region), and a watcher that offers to read the file back.
#pragma once

#include "src32/wnx/edit/selection/SelectionVisitors.h"
#include "src32/wnx/shell/tools/ExtTool.h"

class CWaveTool : public CExtTool, public IForEachEvent
{
public:
    // Not while playing, and only over selected audio.
    bool IsEnabled(CSelection* selection, bool playing) override;
    bool Run(CSelection* selection) override;
    int Visit(CSelection* selection, CStream* stream, int index) override;

    // Short temporary names (not quoted on the command line).
    bool ShortFileName = false;
    // Pass the selected region.
    bool RegionFlag = true;

private:
    bool m_started = false;
};

// The clip description as a file name: ASCII letters and digits, the
// blank and @ ! # $ % & ( ) - ^ _ ` { } ~ stay, anything else becomes '_'.
std::string ToolFileNameForm(const std::string& description);
