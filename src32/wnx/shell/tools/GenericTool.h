// A Tools entry of the type "Generic": a program started with arguments in
// which the current song's path ($(FILE)) and file name ($(FILEBASE)) are
// filled in.
#pragma once

#include "src32/wnx/shell/tools/ExtTool.h"

class CGenericTool : public CExtTool
{
public:
    bool IsEnabled(CSelection* selection, bool playing) override;
    // The result is whether the program started; nothing is shown.
    bool Run(CSelection* selection) override;

    std::string Args;
};
