/*
 * Runs a list of performed actions backwards for Undo and forwards for Redo, and deletes them with
 * itself.
 */
#include "src32/wnx/edit/actions/UndoComposite.h"

#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CUndoComposite::CUndoComposite(int nameId) : m_nNameId(nameId) {}

CUndoComposite::~CUndoComposite()
{
    deleteChildren();
}

bool CUndoComposite::Add(CUndoAction* child)
{
    return m_children.InsertAt(-1, child) != 0;
}

void CUndoComposite::deleteChildren()
{
    for (int i = 0; i < m_children.GetCount(); ++i)
        delete m_children.GetAt(i);
    // The list is emptied after the deletes, so that the destructor finds nothing to delete twice
    // after UndoAndClear.
    m_children.RemoveAll();
}

void CUndoComposite::UndoAndClear()
{
    for (int i = m_children.GetCount() - 1; i >= 0; --i)
        m_children.GetAt(i)->Undo();
    deleteChildren();
}

const char* CUndoComposite::GetName()
{
    return LoadStringPtr(g_hInstance, m_nNameId);
}

bool CUndoComposite::Undo()
{
    m_bUndone = 1;
    // Backwards, since the index stored in a later child may count on what earlier children did:
    // children 0, 1, 2 are undone as 2, 1, 0.
    for (int i = m_children.GetCount() - 1; i >= 0; --i)
        m_children.GetAt(i)->Undo();
    return true;
}

bool CUndoComposite::Redo()
{
    m_bUndone = 0;
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.GetAt(i)->Redo();
    return true;
}
