/*
 * Carries out, undoes and redoes an overwrite with one and the same swap of snapshot and song, so
 * m_nState has to admit each call only in its turn: new to done, done to undone, undone to done.
 */
#include "src32/wnx/shell/transport/UndoWipe.h"

#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CUndoWipe::~CUndoWipe()
{
    DeleteDuperSwapper(m_snapshot);
}

bool CUndoWipe::Commit()
{
    if (m_nState != StateNew || !m_snapshot)
        return false;
    SwapDuperSwapper(m_snapshot, false);
    m_nState = StateDone;
    return true;
}

const char* CUndoWipe::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_OVERWRITE);
}

bool CUndoWipe::Undo()
{
    // Needs no null test, as Commit refuses to reach StateDone without a snapshot.
    if (m_nState != StateDone)
        return false;
    SwapDuperSwapper(m_snapshot, false);
    m_nState = StateUndone;
    return true;
}

bool CUndoWipe::Redo()
{
    if (m_nState != StateUndone)
        return false;
    SwapDuperSwapper(m_snapshot, false);
    m_nState = StateDone;
    return true;
}
