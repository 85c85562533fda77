// The undo history's bookkeeping without any window code: the owned actions
// in the order they were done and the position between the done and the
// undone ones. The program's one history (UndoHistory.h) wraps an object of
// this class with the setting, the wait cursor and the dialog.
#pragma once

#include "src32/wnx/edit/undo/UndoAction.h"

class CUndoHistory
{
public:
    CUndoHistory() = default;
    ~CUndoHistory();
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // Cuts the redo tail, drops the oldest action once when count + 1 reaches
    // maxSteps, then appends. False when the array cannot grow: the action
    // stays with the caller; what was cut or dropped stays deleted.
    bool Add(CUndoAction* action, int maxSteps);
    bool DropOldest();
    void Clear();

    bool GetUndoIndex(int* index) const;
    bool GetRedoIndex(int* index) const;
    bool CanUndo() const;
    bool CanRedo() const;
    // One step; the position moves only when the action's Undo (Redo)
    // succeeds.
    bool UndoOneStep();
    bool RedoOneStep();

    // While set, appending fails as it does when memory runs out (for the
    // tests of what callers do then).
    void SetAppendRefused(bool refused) { m_bAppendRefused = refused; }

    int GetCount() const { return m_actions.GetCount(); }
    int GetPosition() const { return m_position; }
    CUndoAction* GetAt(int index) const { return m_actions.GetAt(index); }

private:
    CUndoActionPtrArray m_actions;
    int m_position = 0;
    bool m_bAppendRefused = false;
};
