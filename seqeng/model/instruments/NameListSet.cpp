/*
 * Keeps name-list pointers sorted by title through the place Add picks for a newcomer. Find scans
 * the whole array and so does not depend on that order. A deletion notice reaches the remaining
 * lists as well, since they may be based on the deleted one.
 */
#include "seqeng/model/instruments/NameListSet.h"

#include "seqeng/model/instruments/InstrText.h"
#include "seqeng/model/instruments/NameList.h"

CNameListSet::CNameListSet() : m_lists(16, 0) {}

CNameListSet::~CNameListSet()
{
    m_lists.RemoveAll();
}

int CNameListSet::Find(const char* title, CNameList** list) const
{
    for (int i = 0; i < m_lists.GetCount(); ++i)
    {
        CNameList* candidate = m_lists.GetAt(i);
        if (InstrText::CompareTitles(title, candidate->GetTitle()) == 0)
        {
            *list = candidate;
            return 1;
        }
    }
    *list = nullptr;
    return 0;
}

int CNameListSet::Add(CNameList* list)
{
    int at = m_lists.GetCount();
    for (int i = 0; i < m_lists.GetCount(); ++i)
    {
        const int order = InstrText::CompareTitles(list->GetTitle(), m_lists.GetAt(i)->GetTitle());
        if (order == 0)
            return 0;
        // Remembers the first larger title: adding "Drums" to "Bass", "Piano" gives place 1. The
        // scan goes on, because a list retitled after it was added is not moved and an equal title
        // may still follow.
        if (order < 0 && at == m_lists.GetCount())
            at = i;
    }
    return m_lists.InsertAt(at, list);
}

int CNameListSet::Remove(CNameList* list)
{
    if (m_lists.IsEmpty())
        return 0;
    return m_lists.Remove(list);
}

void CNameListSet::OnNameListDeleted(CNameList* deleted)
{
    m_lists.Remove(deleted);
    for (int i = 0; i < m_lists.GetCount(); ++i)
        m_lists.GetAt(i)->OnNameListDeleted(deleted);
}
