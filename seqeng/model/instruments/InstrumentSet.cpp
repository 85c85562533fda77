/*
 * Keeps instrument pointers in one array and answers by scanning it from the front. Add goes
 * through Find first, which is what keeps names unique, while questions and notices about a name
 * list are handed on to the instruments themselves. Removing or destroying touches the pointers
 * alone.
 */
#include "seqeng/model/instruments/InstrumentSet.h"

#include <cstring>

#include "seqeng/model/instruments/Instrument.h"

CInstrumentSet::CInstrumentSet() : m_instruments(16, 0) {}

CInstrumentSet::~CInstrumentSet()
{
    m_instruments.RemoveAll();
}

int CInstrumentSet::Find(const char* name, CInstrument** instrument) const
{
    for (int i = 0; i < m_instruments.GetCount(); ++i)
    {
        CInstrument* candidate = m_instruments.GetAt(i);
        // A null name is compared as an empty one, so it matches just an instrument whose name is
        // empty.
        if (std::strcmp(candidate->GetName(), name ? name : "") == 0)
        {
            *instrument = candidate;
            return 1;
        }
    }
    *instrument = nullptr;
    return 0;
}

int CInstrumentSet::Add(CInstrument* instrument)
{
    CInstrument* present;
    // Find runs for its answer alone here; a taken name leaves the array unchanged.
    if (Find(instrument->GetName(), &present))
        return 0;
    return m_instruments.InsertAt(-1, instrument);
}

int CInstrumentSet::Remove(CInstrument* instrument)
{
    if (m_instruments.IsEmpty())
        return 0;
    return m_instruments.Remove(instrument);
}

void CInstrumentSet::OnInstrumentDeleted(CInstrument* instrument)
{
    Remove(instrument);
}

int CInstrumentSet::IsNameListInUse(CNameList* list) const
{
    for (int i = 0; i < m_instruments.GetCount(); ++i)
        if (m_instruments.GetAt(i)->IsNameListInUse(list))
            return 1;
    return 0;
}

void CInstrumentSet::OnNameListDeleted(CNameList* list)
{
    for (int i = 0; i < m_instruments.GetCount(); ++i)
        m_instruments.GetAt(i)->OnNameListDeleted(list);
}
