/*
 * Hands a performed action to the history, or undoes and deletes it, so the caller's pointer is no
 * longer valid after false.
 */
#include "src32/wnx/edit/actions/StatedUndoAction.h"

#include "src32/wnx/edit/undo/UndoHistory.h"

bool RecordOrTakeBack(CUndoAction* action)
{
    if (AddUndoAction(action))
        return true;
    action->Undo();
    delete action;
    return false;
}
