// CNameListSet: the name lists of one kind (patch, note, controller, RPN or
// NRPN names) in ascending order of title, compared without regard to case;
// titles are unique in a set. The set does not own its lists.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/instruments/InstrContainers.h"

class CNameList;

class SEQENG_API CNameListSet
{
public:
    CNameListSet();
    // The lists stay alive.
    ~CNameListSet();

    int GetCount() const { return m_lists.GetCount(); }
    int IsEmpty() const { return m_lists.IsEmpty(); }
    CNameList* GetAt(int index) const { return m_lists.GetAt(index); }
    CNameList* operator[](int index) const { return m_lists.GetAt(index); }
    CNameList*& ElementAt(int index) { return m_lists.ElementAt(index); }
    CNameList*& operator[](int index) { return m_lists.ElementAt(index); }

    // The first list of that title (case ignored); *list null when none.
    int Find(const char* title, CNameList** list) const;
    // In title order; 0 (the list stays outside) when a list of an equal
    // title is present.
    int Add(CNameList* list);
    int Remove(CNameList* list);
    // Drops the deleted list, then clears it as a base of the lists left.
    void OnNameListDeleted(CNameList* deleted);

private:
    CNameListSet(const CNameListSet&) = delete;
    CNameListSet& operator=(const CNameListSet&) = delete;

    CNameListPtrArray m_lists;
};
