// The common ground of the small undo actions: a state (0 new, never done
// or doing it failed; 1 done; 2 undone) that CanUndo and CanRedo test.
#pragma once

#include "src32/wnx/edit/undo/UndoAction.h"

class CStatedUndoAction : public CUndoAction
{
public:
    enum State
    {
        StateNew = 0,
        StateDone = 1,
        StateUndone = 2
    };

    bool CanUndo() override { return m_nState == StateDone; }
    bool CanRedo() override { return m_nState == StateUndone; }
    int GetState() const { return m_nState; }

protected:
    int m_nState = StateNew;
};

// Hands a performed action to the undo history. When the history refuses
// it, the change is taken back and the action deleted, so that the song
// never keeps a change without an entry; the result says whether the
// change stands.
bool RecordOrTakeBack(CUndoAction* action);

// Performs a new action with perform (its Do) and records it; an action
// whose change fails is deleted at once: nothing was changed.
template <class Action, class Perform>
bool DoAndRecordAction(Action* action, Perform perform)
{
    if (!perform(action))
    {
        delete action;
        return false;
    }
    return RecordOrTakeBack(action);
}

// Performs a new action for a composite: the action, or null (deleted)
// when its change failed.
template <class Action, class Perform>
Action* PerformedOrNull(Action* action, Perform perform)
{
    if (perform(action))
        return action;
    delete action;
    return nullptr;
}
