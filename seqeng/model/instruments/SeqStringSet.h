// CSeqStringSet: texts in the order of adding, duplicates allowed, compared
// with letter case counting. The host passes instrument titles through it.
// The set owns its strings.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/instruments/InstrContainers.h"

class SEQENG_API CSeqStringSet
{
public:
    CSeqStringSet();
    ~CSeqStringSet();

    int GetCount() const { return m_strings.GetCount(); }
    int IsEmpty() const { return m_strings.IsEmpty(); }
    // "" for a position outside the set.
    const char* ElementAt(int index) const;
    const char* operator[](int index) const { return ElementAt(index); }

    int Contains(const char* text) const;
    // Appends a copy; 0 and nothing kept when it cannot be made or stored.
    int Add(const char* text);
    void Remove(const char* text);
    void RemoveAt(int index);
    void RemoveAll();

private:
    CSeqStringSet(const CSeqStringSet&) = delete;
    CSeqStringSet& operator=(const CSeqStringSet&) = delete;

    CSeqStringPtrArray m_strings;
};
