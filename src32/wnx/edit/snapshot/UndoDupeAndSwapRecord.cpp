// Recording a dupe-and-swap action in the undo history, kept apart so that
// the action can be used without the history.
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"

#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/undo/UndoHistory.h"

bool CUndoDupeAndSwap::CommitAndRecord()
{
    if (m_state != 0 || !m_snapshot)
        return false;
    if (!AddUndoAction(this))
        return false;
    SwapDuperSwapper(m_snapshot, false);
    m_state = 1;
    return true;
}
