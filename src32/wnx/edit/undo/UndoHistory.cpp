// The program's one undo history: the bookkeeping of CUndoHistory with the
// "MaxUndoSteps" setting and the wait cursor around a step.
#include "src32/wnx/edit/undo/UndoHistory.h"

#include "src32/wnx/edit/undo/UndoHistoryCore.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/settings/IniSettings.h"

namespace {

const int kDefaultMaxUndoSteps = 128;

// Built before the entry function runs, destroyed after it returns.
CUndoHistory TheHistory;

} // namespace

bool AddUndoAction(CUndoAction* action)
{
    // Read at every call, so that a changed setting counts from the next
    // recorded action on.
    const int maxSteps = GetIniInt(nullptr, "MaxUndoSteps", kDefaultMaxUndoSteps);
    return TheHistory.Add(action, maxSteps);
}

bool DropOldestUndoAction()
{
    return TheHistory.DropOldest();
}

void ClearUndoHistory()
{
    TheHistory.Clear();
}

bool GetUndoIndex(int* index)
{
    return TheHistory.GetUndoIndex(index);
}

bool GetRedoIndex(int* index)
{
    return TheHistory.GetRedoIndex(index);
}

bool CanUndo()
{
    return TheHistory.CanUndo();
}

bool CanRedo()
{
    return TheHistory.CanRedo();
}

bool UndoOneStep()
{
    if (!TheHistory.CanUndo())
        return false;
    CWaitCursor wait;
    return TheHistory.UndoOneStep();
}

bool RedoOneStep()
{
    if (!TheHistory.CanRedo())
        return false;
    CWaitCursor wait;
    return TheHistory.RedoOneStep();
}

int GetUndoActionCount()
{
    return TheHistory.GetCount();
}

int GetUndoPosition()
{
    return TheHistory.GetPosition();
}

CUndoAction* GetUndoActionAt(int index)
{
    return TheHistory.GetAt(index);
}

void SetUndoAppendRefused(bool refused)
{
    TheHistory.SetAppendRefused(refused);
}
