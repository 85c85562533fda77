// The shell's test sandbox with an empty undo history at the start and end
// of each test, and a log that outlives the actions the history still
// holds when a test ends.
#pragma once

#include "src32/wnx/edit/tests/undocore/FakeUndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"

class UndoSandbox : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ClearUndoHistory();
    }
    void TearDown() override
    {
        SetUndoAppendRefused(false);
        ClearUndoHistory();
        ShellSandbox::TearDown();
    }

    FakeLog log;
};
