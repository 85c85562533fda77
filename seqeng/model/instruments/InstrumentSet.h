// CInstrumentSet: instruments in the order of adding, names unique with
// letter case counting. The set does not own its instruments. The engine's
// set always holds the default instrument "<default>".
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/instruments/InstrContainers.h"

class CInstrument;
class CNameList;

class SEQENG_API CInstrumentSet
{
public:
    CInstrumentSet();
    // The instruments stay alive.
    ~CInstrumentSet();

    int GetCount() const { return m_instruments.GetCount(); }
    int IsEmpty() const { return m_instruments.IsEmpty(); }
    CInstrument* GetAt(int index) const { return m_instruments.GetAt(index); }
    CInstrument* operator[](int index) const { return m_instruments.GetAt(index); }
    CInstrument*& ElementAt(int index) { return m_instruments.ElementAt(index); }
    CInstrument*& operator[](int index) { return m_instruments.ElementAt(index); }

    // The first instrument of exactly that name; *instrument null when none.
    int Find(const char* name, CInstrument** instrument) const;
    // 0 when an instrument of exactly the same name is present.
    int Add(CInstrument* instrument);
    int Remove(CInstrument* instrument);
    void OnInstrumentDeleted(CInstrument* instrument);
    int IsNameListInUse(CNameList* list) const;
    void OnNameListDeleted(CNameList* list);

private:
    CInstrumentSet(const CInstrumentSet&) = delete;
    CInstrumentSet& operator=(const CInstrumentSet&) = delete;

    CInstrumentPtrArray m_instruments;
};
