/*
 * Owns the undo actions and keeps a position that counts the done ones, so the next undo is at
 * position - 1 and the next redo at the position itself. Add first cuts the undone tail, which
 * puts the position at the end, then appends and moves it on. A step asks the action whether it
 * can run, runs it, and moves the position only on success.
 */
#include "src32/wnx/edit/undo/UndoHistoryCore.h"

CUndoHistory::~CUndoHistory()
{
    Clear();
}

bool CUndoHistory::Add(CUndoAction* action, int maxSteps)
{
    // What was undone cannot be redone once something new is done.
    while (m_actions.GetCount() > m_position)
    {
        // The index does not advance: each removal brings the next undone action to this same
        // place.
        delete m_actions.GetAt(m_position);
        m_actions.RemoveAt(m_position);
    }
    // One action makes room per call, even when a lowered setting leaves
    // the history above the bound: it then stays at its size.
    if (m_actions.GetCount() + 1 >= maxSteps)
        DropOldest();
    // With maxSteps 128, 127 held actions become 126 above and 127 again here.
    if (m_bAppendRefused || !m_actions.InsertAt(-1, action))
        return false;
    ++m_position;
    return true;
}

bool CUndoHistory::DropOldest()
{
    if (m_actions.GetCount() <= 0)
        return false;
    delete m_actions.GetAt(0);
    m_actions.RemoveAt(0);
    // With every action undone the position is already 0 and stays there.
    if (m_position > 0)
        --m_position;
    return true;
}

void CUndoHistory::Clear()
{
    while (DropOldest())
    {
    }
}

bool CUndoHistory::GetUndoIndex(int* index) const
{
    if (m_position <= 0)
        return false;
    *index = m_position - 1;
    return true;
}

bool CUndoHistory::GetRedoIndex(int* index) const
{
    if (m_position >= m_actions.GetCount())
        return false;
    *index = m_position;
    return true;
}

bool CUndoHistory::CanUndo() const
{
    int index;
    CUndoAction* action = GetUndoIndex(&index) ? m_actions.GetAt(index) : nullptr;
    return action && action->CanUndo();
}

bool CUndoHistory::CanRedo() const
{
    int index;
    CUndoAction* action = GetRedoIndex(&index) ? m_actions.GetAt(index) : nullptr;
    return action && action->CanRedo();
}

bool CUndoHistory::UndoOneStep()
{
    if (!CanUndo())
        return false;
    int index = 0;
    GetUndoIndex(&index);
    if (!m_actions.GetAt(index)->Undo())
        return false;
    --m_position;
    return true;
}

bool CUndoHistory::RedoOneStep()
{
    if (!CanRedo())
        return false;
    int index = 0;
    GetRedoIndex(&index);
    if (!m_actions.GetAt(index)->Redo())
        return false;
    ++m_position;
    return true;
}
